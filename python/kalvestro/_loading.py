"""The compiled core, loaded with one clear sentence wherever it cannot be."""

from __future__ import annotations

import importlib
import importlib.machinery
import sys
import types
from pathlib import Path

# What a user types, in the source folder, to build the module for the interpreter in use.
INSTALL = "-m pip install --no-build-isolation ."


def interpreter() -> str:
    version = sys.version_info
    return f"{sys.executable or 'python'} (Python {version.major}.{version.minor})"


def load_core(package: str, folder: str) -> types.ModuleType:
    """The package's _core: built for this interpreter, and numpy there, which it needs first."""
    built = sorted(path for path in Path(folder).glob("_core.*") if path.suffix != ".pyi")
    if not built:
        raise ImportError(
            f"{folder} holds kalvestro's sources but not its compiled core, so {interpreter()} "
            f"cannot use it: import the built package (PYTHONPATH=build/python after "
            f"`scripts/test`) or install it with `{sys.executable} {INSTALL}` in the source folder"
        )
    # The name's tag says which interpreter it loads in: _core.cpython-311-x86_64-linux-gnu.so.
    suffixes = importlib.machinery.EXTENSION_SUFFIXES
    if not any(path.name[len("_core") :] in suffixes for path in built):
        from ._built_for import BUILT_FOR_EXECUTABLE, BUILT_FOR_VERSION

        raise ImportError(
            f"kalvestro is built for {BUILT_FOR_EXECUTABLE} (Python {BUILT_FOR_VERSION}) and does "
            f"not load in {interpreter()}: run it with {BUILT_FOR_EXECUTABLE}, or build it for "
            f"this interpreter with `{sys.executable} {INSTALL}` in kalvestro's source folder"
        )
    try:
        import numpy  # noqa: F401
    except ImportError:
        raise ImportError(
            f"kalvestro needs numpy, which {interpreter()} cannot import: install it with "
            f"`apt-get install python3-numpy` for Debian's python3, or "
            f"`{sys.executable} -m pip install numpy` for this one"
        ) from None
    try:
        return importlib.import_module(f"{package}._core")
    except ImportError as error:
        raise ImportError(
            f"kalvestro's compiled core does not load in {interpreter()}: {error}"
        ) from error
