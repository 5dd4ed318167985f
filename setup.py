"""The module kalvestro, built by the project's CMake build for the interpreter that runs this.

setuptools takes the package from the CMake build: the compiled _core and the Python files beside
it, as CMake lays them out in its build folder. The settings are pyproject.toml's; this only adds
the build step.
"""

from __future__ import annotations

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.editable_wheel import editable_wheel

SOURCE = Path(__file__).resolve().parent
# Beside CMake's own build folders, which the rest of the project uses.
BUILD_BASE = "build-pip"


def project_version() -> str:
    found = re.search(r"project\(kalvestro VERSION (\S+)", (SOURCE / "CMakeLists.txt").read_text())
    if not found:
        raise RuntimeError("CMakeLists.txt names no project version")
    return found.group(1)


class CMakeBuild(build_ext):
    """Builds the target kalvestro_python alone, for sys.executable, and takes its package."""

    def build_extension(self, ext: Extension) -> None:
        build = Path(self.build_temp).resolve() / "cmake"
        cmake = os.environ.get("CMAKE", "cmake")
        subprocess.run(
            [
                cmake,
                "-S",
                str(SOURCE),
                "-B",
                str(build),
                "-DCMAKE_BUILD_TYPE=Release",
                f"-DPython3_EXECUTABLE={sys.executable}",
                "-DKALVESTRO_WINDOW=OFF",
                "-DKALVESTRO_TABLE=OFF",
                "-DKALVESTRO_BENCH=OFF",
                "-DKALVESTRO_WEB=OFF",
                "-DBUILD_TESTING=OFF",
            ],
            check=True,
        )
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
        subprocess.run(
            [cmake, "--build", str(build), "--target", "kalvestro_python", "-j", jobs], check=True
        )
        package = build / "python" / "kalvestro"
        if not list(package.glob("_core*")):
            raise RuntimeError(
                f"CMake built no module kalvestro for {sys.executable}: see its messages above "
                "(it needs python3-dev, python3-numpy and pybind11-dev)"
            )
        target = Path(self.build_lib) / "kalvestro"
        shutil.rmtree(target, ignore_errors=True)
        shutil.copytree(package, target, ignore=shutil.ignore_patterns("__pycache__"))


class NoEditableInstall(editable_wheel):
    """The package is laid out by the CMake build, from sources and a generated file: no folder of
    the source tree is the package an editable install could point at."""

    def run(self) -> None:
        raise SystemExit(
            "error: kalvestro has no editable install: install it with "
            "'python -m pip install --no-build-isolation .', or use the CMake build's package "
            "with PYTHONPATH=build/python"
        )


# setuptools writes its own files (egg-info) here before any command makes the folder.
(SOURCE / BUILD_BASE).mkdir(exist_ok=True)
setup(
    version=project_version(),
    packages=[],
    ext_modules=[Extension("kalvestro._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild, "editable_wheel": NoEditableInstall},
    options={"build": {"build_base": BUILD_BASE}, "egg_info": {"egg_base": BUILD_BASE}},
)
