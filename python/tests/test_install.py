"""pip and python3 -m build make the module from the project's CMake build, as a user installs it:
in a fresh venv that takes numpy from Debian, imported and run from outside the source tree."""

from __future__ import annotations

import os
import shutil
import subprocess
import sys
import tarfile
import zipfile
from pathlib import Path

import pytest

SOURCE = Path(os.environ["KALVESTRO_SOURCE_DIR"])
TESTS = Path(__file__).parent
ORACLE = Path(os.environ["KALVESTRO_ORACLE_DIR"])


def run(*command: str | Path, cwd: Path, env: dict[str, str] | None = None) -> str:
    result = subprocess.run(
        [str(part) for part in command], cwd=cwd, env=env, capture_output=True, text=True
    )
    assert result.returncode == 0, f"{command}:\n{result.stdout}\n{result.stderr}"
    return result.stdout


@pytest.fixture
def clone(tmp_path: Path) -> Path:
    """The project's files as a fresh clone holds them, without anyone's build folders (and with
    the files not committed yet, which git does not ignore), in a git repository of its own that
    tells what a build leaves behind."""
    folder = tmp_path / "source"
    tracked = subprocess.run(
        ["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        cwd=SOURCE,
        capture_output=True,
        text=True,
        check=True,
    ).stdout.split("\0")
    for name in filter(None, tracked):
        if (SOURCE / name).is_file():
            (folder / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(SOURCE / name, folder / name)
    run("git", "init", "-q", cwd=folder)
    run("git", "add", "-A", cwd=folder)
    return folder


def left_behind(clone: Path) -> list[str]:
    """What the clone holds that git neither tracks nor ignores."""
    return run("git", "ls-files", "--others", "--exclude-standard", cwd=clone).splitlines()


def user_environment(home: Path) -> dict[str, str]:
    """A user's: no PYTHONPATH of the build's, nothing of the tests'."""
    return {"PATH": os.environ["PATH"], "HOME": str(home), "PYTHONDONTWRITEBYTECODE": "1"}


def test_pip_installs_it_into_a_venv(clone: Path, tmp_path: Path) -> None:
    venv = tmp_path / "venv"
    run("/usr/bin/python3", "-m", "venv", "--system-site-packages", venv, cwd=tmp_path)
    python = venv / "bin" / "python"
    env = user_environment(tmp_path)
    run(python, "-m", "pip", "install", "--no-build-isolation", "--no-index", ".", cwd=clone, env=env)

    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    shown = run(
        python,
        "-c",
        "import kalvestro; print(kalvestro.__file__); print(kalvestro.threshold(10), "
        "kalvestro.required_snr_db(1, 90, 1000, 10), kalvestro.__version__)",
        cwd=elsewhere,
        env=env,
    ).splitlines()
    site = venv / "lib" / f"python3.{sys.version_info.minor}" / "site-packages"
    assert shown == [str(site / "kalvestro" / "__init__.py"), "1.290000000000001 -15.92 1.1.0"]
    assert (site / "kalvestro" / "py.typed").exists()

    # The installed module gives the one-point functions' numbers, bit for bit, as the build's does.
    tests = run(
        python,
        "-m",
        "pytest",
        "-p",
        "no:cacheprovider",
        "-q",
        TESTS / "test_points.py",
        cwd=elsewhere,
        env=dict(env, PYTHONPATH=f"{ORACLE}:{TESTS}"),
    )
    assert " passed" in tests

    run(python, "-m", "pip", "uninstall", "-y", "kalvestro", cwd=elsewhere, env=env)
    assert not (site / "kalvestro").exists()
    assert left_behind(clone) == []


def test_python3_build_makes_a_source_package_and_a_wheel_from_it(
    clone: Path, tmp_path: Path
) -> None:
    # Beside the CMake build's folder build/, which python3 -m build must not take for the package.
    (clone / "build").mkdir()
    env = user_environment(tmp_path)
    run("/usr/bin/python3", "-m", "build", "--no-isolation", cwd=clone, env=env)

    dist = clone / "dist"
    with tarfile.open(dist / "kalvestro-1.1.0.tar.gz") as archive:
        source = {name.partition("/")[2] for name in archive.getnames()}
    assert {"CMakeLists.txt", "setup.py", "pyproject.toml", "python/module.cpp"} <= source
    wheel = next(dist.glob("kalvestro-1.1.0-cp3*-linux_*.whl"))
    names = set(zipfile.ZipFile(wheel).namelist())
    package = {name.partition("/")[2] for name in names if name.startswith("kalvestro/")}
    assert {"__init__.py", "exact.py", "__init__.pyi", "py.typed", "_built_for.py"} <= package
    assert any(name.startswith("_core.cpython-3") for name in package)
    assert left_behind(clone) == []


def test_an_editable_install_is_refused_in_one_sentence(clone: Path, tmp_path: Path) -> None:
    venv = tmp_path / "venv"
    run("/usr/bin/python3", "-m", "venv", "--system-site-packages", venv, cwd=tmp_path)
    result = subprocess.run(
        [venv / "bin" / "python", "-m", "pip", "install", "--no-build-isolation", "--no-index"]
        + ["-e", "."],
        cwd=clone,
        env=user_environment(tmp_path),
        capture_output=True,
        text=True,
    )
    assert result.returncode != 0
    refusal = "error: kalvestro has no editable install: install it with "
    assert refusal in result.stdout + result.stderr
    assert not list((venv / "lib").glob("python3*/site-packages/*kalvestro*"))
