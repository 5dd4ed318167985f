"""The package as users get it: layout, version, documentation, installation, README example."""

from __future__ import annotations

import doctest
import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

import kalvestro
import kalvestro_oracle as oracle
from kalvestro import exact

SOURCE = Path(os.environ["KALVESTRO_SOURCE_DIR"])
BUILD = Path(os.environ["KALVESTRO_BUILD_DIR"])
PACKAGE_FILES = {
    "__init__.py",
    "__init__.pyi",
    "exact.py",
    "exact.pyi",
    "_loading.py",
    "_built_for.py",
    "_values.py",
    "_core.pyi",
    "table.py",
    "roc.py",
    "_typing.pyi",
    "py.typed",
}
# Each function by the name users call it.
FUNCTIONS = {
    "kalvestro.threshold": kalvestro.threshold,
    "kalvestro.tail_percent": kalvestro.tail_percent,
    "kalvestro.detection_index": kalvestro.detection_index,
    "kalvestro.detection_percent": kalvestro.detection_percent,
    "kalvestro.required_snr_db": kalvestro.required_snr_db,
    "kalvestro.exact.tail_percent": exact.tail_percent,
    "kalvestro.exact.threshold": exact.threshold,
    "kalvestro.exact.detection_percent": exact.detection_percent,
    "kalvestro.exact.required_snr_db": exact.required_snr_db,
}


def python_alone(
    code: str, path: Path, cwd: Path | None = None
) -> subprocess.CompletedProcess[str]:
    """Debian's python3 with path as its only PYTHONPATH, as a user runs it."""
    environment = {
        "PATH": os.environ["PATH"],
        "PYTHONPATH": str(path),
        "MPLBACKEND": "Agg",
        "HOME": str(cwd or path),
    }
    # The sanitizers' runtimes, which a module built with them needs first.
    for name in ("LD_PRELOAD", "ASAN_OPTIONS"):
        if name in os.environ:
            environment[name] = os.environ[name]
    # Warnings are errors, but for one that numba's llvmlite gives when xarray loads it.
    return subprocess.run(
        [
            "/usr/bin/python3",
            "-W",
            "error",
            "-W",
            "ignore::DeprecationWarning:llvmlite.binding.ffi",
            "-c",
            code,
        ],
        capture_output=True,
        text=True,
        env=environment,
        cwd=cwd,
    )


def package_files(folder: Path) -> set[str]:
    return {path.name for path in folder.iterdir() if path.name != "__pycache__"}


def test_the_version_is_the_projects():
    assert kalvestro.__version__ == os.environ["KALVESTRO_VERSION"]


def test_the_build_folder_holds_the_package_and_nothing_for_the_tests():
    folder = BUILD / "python" / "kalvestro"
    core = f"_core{sysconfig_suffix()}"
    assert package_files(folder) == PACKAGE_FILES | {core}
    result = python_alone(
        "import kalvestro; print(kalvestro.__file__, kalvestro.threshold(10))", BUILD / "python"
    )
    assert result.returncode == 0, result.stderr
    assert result.stdout == f"{folder / '__init__.py'} 1.290000000000001\n"


def sysconfig_suffix() -> str:
    import sysconfig

    return sysconfig.get_config_var("EXT_SUFFIX")


@pytest.mark.parametrize(
    ("prefix", "site"),
    [
        ("/usr", "lib/python3/dist-packages"),
        ("/usr/local", f"lib/python3.{sys.version_info.minor}/dist-packages"),
    ],
)
def test_cmake_install_puts_it_where_debians_python3_looks(tmp_path, prefix, site):
    installed = subprocess.run(
        [
            os.environ["KALVESTRO_CMAKE"],
            "--install",
            str(BUILD),
            "--component",
            "python",
            "--prefix",
            prefix,
        ],
        capture_output=True,
        text=True,
        env=dict(os.environ, DESTDIR=str(tmp_path)),
    )
    assert installed.returncode == 0, installed.stdout + installed.stderr
    site_dir = tmp_path / prefix.lstrip("/") / site
    assert package_files(site_dir / "kalvestro") == PACKAGE_FILES | {f"_core{sysconfig_suffix()}"}
    # Besides the package, at most its copyright and changelog (when the build makes packages).
    docs = tmp_path / prefix.lstrip("/") / "share/doc/python3-kalvestro"
    others = {
        path for path in tmp_path.rglob("*") if path.is_file() and site_dir not in path.parents
    }
    assert {path.relative_to(docs).as_posix() for path in others if docs in path.parents} <= {
        "copyright",
        "changelog.gz",
    }
    assert {path for path in others if docs not in path.parents} == set()
    result = python_alone(
        "import kalvestro; print(kalvestro.required_snr_db(1, 90, 1000, 10))", site_dir
    )
    assert result.returncode == 0, result.stderr
    assert result.stdout == "-15.92\n"
    # Where the installed python3 looks under that prefix.
    assert (
        f"{prefix}/{site}"
        in subprocess.run(
            ["/usr/bin/python3", "-c", "import sys; print(sys.path)"],
            capture_output=True,
            text=True,
            env={},
        ).stdout
    )


@pytest.mark.parametrize("name", FUNCTIONS)
def test_every_function_has_a_numpydoc_docstring(name):
    function = FUNCTIONS[name]
    # The exact theory's names are their own, so that numpy's messages tell them apart.
    module, _, attribute = name.rpartition(".")
    assert function.__name__ == ("exact_" if module == "kalvestro.exact" else "") + attribute
    # numpy's first line gives the call; numpy's own ufuncs' sections follow, unindented.
    assert function.__doc__.startswith(f"{function.__name__}(x")
    sections = re.findall(r"^(\w[\w ]*)\n-+$", function.__doc__, re.MULTILINE)
    assert sections[:2] == ["Parameters", "Returns"] and sections[-1] == "Examples"
    parameters = re.findall(r"^(\w+) : array_like$", function.__doc__, re.MULTILINE)
    assert len(parameters) == function.nin
    assert "NaN" in function.__doc__


@pytest.mark.parametrize("name", FUNCTIONS)
def test_the_docstrings_read_as_numpys_own_do(name):
    # After numpy's first line, the call: lines of 100 columns at most.
    lines = FUNCTIONS[name].__doc__.splitlines()[1:]
    assert [line for line in lines if len(line) > 100] == []
    # The result's name and kind, then its description, indented, in sentences each of its own.
    returns = re.search(r"^Returns\n-+\n(.*?)\n\n", FUNCTIONS[name].__doc__, re.S | re.M)[1]
    first, *description = returns.splitlines()
    assert first == "y : ndarray or numpy.float64"
    assert all(line.startswith("    ") and line[4] != " " for line in description)
    text = " ".join(line.strip() for line in description)
    assert re.findall(r"\. [^A-Z]", text) == [] and text[0] in "ABCDEFGHIJKLMNOPQRSTUVWXYZp"


def test_the_exact_theorys_functions_are_told_apart_from_the_windows_in_numpys_words():
    names = {function.__name__ for function in FUNCTIONS.values()}
    assert len(names) == len(FUNCTIONS)
    assert repr(exact.threshold) == "<ufunc 'exact_threshold'>"
    assert repr(kalvestro.threshold) == "<ufunc 'threshold'>"
    with pytest.raises(TypeError, match="^ufunc 'exact_detection_percent' not supported"):
        exact.detection_percent("1", 2)


# The window's tail and p(Riv.) where its estimate passes 0 or 100, with the core's one-point
# function for each, and the words the docstring says it in.
PAST_THE_ENDS = [
    (kalvestro.tail_percent, oracle.searched_tail, (5.0,), "below 0"),
    (kalvestro.detection_percent, oracle.detection_percent, (4.03, 0.0), "below 0"),
    (kalvestro.detection_percent, oracle.detection_percent, (0.0, 40.0), "above 100"),
]


@pytest.mark.parametrize("function, one_point, arguments, said", PAST_THE_ENDS)
def test_percentages_past_0_and_100_are_the_windows_and_documented(
    function, one_point, arguments, said
):
    value = function(*arguments)
    assert value == one_point(*arguments)
    assert not 0 <= value <= 100
    assert said in " ".join(function.__doc__.split())


@pytest.mark.parametrize("name", FUNCTIONS)
def test_the_docstrings_examples_give_what_they_show(name):
    # doctest finds no ufunc in a module by itself: each docstring is run as its own test.
    test = doctest.DocTestParser().get_doctest(FUNCTIONS[name].__doc__, {}, name, None, 0)
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    runner.run(test)
    failed, attempted = runner.summarize(verbose=False)
    assert attempted > 0
    assert failed == 0


def readme_examples() -> list[tuple[str, str]]:
    """The Python examples of the README and the guides, each with the output it shows after it."""
    pages = [SOURCE / "README.md", *sorted((SOURCE / "docs").glob("*.md"))]
    text = "\n".join(page.read_text() for page in pages)
    found = re.findall(r"```python\n(.*?)```\n\n```console\n(.*?)```", text, re.DOTALL)
    assert len(found) >= 2, "the guides show fewer Python examples with their output"
    return found


@pytest.mark.parametrize("index", range(len(readme_examples())))
def test_the_readme_examples_run_as_written(tmp_path, index):
    code, shown = readme_examples()[index]
    result = python_alone(code, BUILD / "python", cwd=tmp_path)
    assert result.returncode == 0, result.stderr
    assert result.stdout == shown
    if "roc.png" in code:
        chart = tmp_path / "roc.png"
        assert chart.read_bytes().startswith(b"\x89PNG\r\n\x1a\n")
        assert chart.stat().st_size > 20_000


def test_dir_shows_the_public_names_only():
    assert dir(kalvestro) == sorted(kalvestro.__all__)
    assert dir(exact) == sorted(exact.__all__)
    for name in kalvestro.__all__:
        assert getattr(kalvestro, name) is not None


def import_error(code: str, path: Path, *options: str) -> str:
    """The last line python3 prints when code fails with path as its PYTHONPATH."""
    result = subprocess.run(
        ["/usr/bin/python3", *options, "-c", code],
        capture_output=True,
        text=True,
        env={"PATH": os.environ["PATH"], "PYTHONPATH": str(path)},
        cwd="/",
    )
    assert result.returncode == 1
    return result.stderr.strip().splitlines()[-1]


def test_an_interpreter_without_numpy_is_told_how_to_get_it():
    # -S: no site packages, where Debian's numpy is.
    shown = import_error("import kalvestro", BUILD / "python", "-S")
    assert shown == (
        f"ImportError: kalvestro needs numpy, which /usr/bin/python3 (Python 3."
        f"{sys.version_info.minor}) cannot import: install it with `apt-get install "
        f"python3-numpy` for Debian's python3, or `/usr/bin/python3 -m pip install numpy` for "
        f"this one"
    )


def test_an_interpreter_of_another_version_is_told_which_one_it_is_built_for(tmp_path):
    # The package as a build for Python 3.9 lays it out.
    package = tmp_path / "kalvestro"
    package.mkdir()
    for path in (BUILD / "python" / "kalvestro").iterdir():
        if path.name.startswith("_core."):
            (package / "_core.cpython-39-x86_64-linux-gnu.so").write_bytes(path.read_bytes())
        elif path.is_file():
            (package / path.name).write_bytes(path.read_bytes())
    (package / "_built_for.py").write_text(
        'BUILT_FOR_EXECUTABLE = "/usr/bin/python3.9"\nBUILT_FOR_VERSION = "3.9"\n'
    )
    shown = import_error("import kalvestro", tmp_path)
    assert shown == (
        f"ImportError: kalvestro is built for /usr/bin/python3.9 (Python 3.9) and does not load "
        f"in /usr/bin/python3 (Python 3.{sys.version_info.minor}): run it with "
        f"/usr/bin/python3.9, or build it for this interpreter with `/usr/bin/python3 -m pip "
        f"install --no-build-isolation .` in kalvestro's source folder"
    )


def test_the_source_folder_is_not_importable_by_mistake():
    shown = import_error("import kalvestro", SOURCE / "python")
    assert shown.startswith(f"ImportError: {SOURCE / 'python' / 'kalvestro'} holds kalvestro's sources")
    assert "install it with `/usr/bin/python3 -m pip install --no-build-isolation .`" in shown
