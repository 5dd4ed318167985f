"""The package's stubs, under mypy: they check, they give the types used, and they refuse misuse."""

from __future__ import annotations

import os
import subprocess
import sys
from pathlib import Path

import kalvestro

TYPING = Path(__file__).parent / "typing"
PACKAGE_ROOT = Path(kalvestro.__file__).parent.parent


def mypy(*arguments: str) -> subprocess.CompletedProcess[str]:
    # mypy finds the package through MYPYPATH; a cache under /dev/null is no cache.
    environment = dict(os.environ, MYPYPATH=str(PACKAGE_ROOT))
    return subprocess.run(
        [
            sys.executable,
            "-m",
            "mypy",
            "--strict",
            "--cache-dir=/dev/null",
            "--no-error-summary",
            *arguments,
        ],
        capture_output=True,
        text=True,
        env=environment,
    )


def test_the_package_checks_under_mypy():
    result = mypy("-p", "kalvestro")
    assert result.returncode == 0, result.stdout + result.stderr


def test_the_stubs_give_the_types_used():
    result = mypy(str(TYPING / "usage.py"))
    assert result.returncode == 0, result.stdout + result.stderr


def test_the_stubs_refuse_what_the_module_refuses():
    result = mypy("--warn-unused-ignores", str(TYPING / "misuse.py"))
    assert result.returncode == 0, result.stdout + result.stderr


def test_the_stubs_name_what_the_module_has():
    # stubtest imports the package and its modules and compares each function's parameters with
    # its stub's.
    result = subprocess.run(
        [
            sys.executable,
            "-m",
            "mypy.stubtest",
            "--allowlist",
            str(TYPING / "stubtest-allowlist.txt"),
            "kalvestro",
        ],
        capture_output=True,
        text=True,
        env=dict(os.environ, MYPYPATH=str(PACKAGE_ROOT)),
    )
    assert result.returncode == 0, result.stdout + result.stderr
