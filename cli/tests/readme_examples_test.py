"""The kalvestro-table examples of the README and the guides in docs/: each command shown after a
"$ " prints what follows it."""

import os
import re
import shlex
import subprocess
from pathlib import Path

import pytest

TABLE = os.environ["KALVESTRO_TABLE"]
README = Path(__file__).resolve().parents[2] / "README.md"
GUIDES = [README, README.parent / "HACKING.md", *sorted((README.parent / "docs").glob("*.md"))]


def documentation():
    """The README and every guide, as one text."""
    return "\n".join(page.read_text() for page in GUIDES)


def examples():
    blocks = re.findall(r"```console\n\$ (kalvestro-table .*?)\n(.*?)```", documentation(), re.S)
    assert len(blocks) >= 5, "the guides show fewer kalvestro-table examples than they did"
    return blocks


EXAMPLES = examples()


@pytest.mark.parametrize("command, shown", EXAMPLES, ids=[command for command, _ in EXAMPLES])
def test_prints_what_the_readme_shows(command, shown):
    done = subprocess.run([TABLE, *shlex.split(command)[1:]], capture_output=True, text=True,
                          env={**os.environ, "LC_ALL": "C.UTF-8"})
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout == shown


BUILD = Path(TABLE).resolve().parent.parent
ROOT = README.parent
WINDOW = BUILD / "window" / "kalvestro"
needs_the_window = pytest.mark.skipif(not WINDOW.exists(), reason="built without the window")


def path_steps():
    """The folders of every `export PATH=...` the README gives, in this build."""
    steps = re.findall(r'export PATH="([^"]*)"', README.read_text())
    assert steps, "the README gives no PATH step"
    return [[Path(folder.replace("$PWD/build", str(BUILD)).replace("$PWD", str(ROOT)))
             for folder in step.split(":") if folder != "$PATH"] for step in steps]


@needs_the_window
def test_every_path_step_reaches_every_program_the_examples_call():
    called = set(re.findall(r"^\$ (?:\S+=\S+ )*(kalvestro\S*)", documentation(), re.M))
    assert called == {"kalvestro", "kalvestro-table"}
    for folders in path_steps():
        for program in called:
            assert any(os.access(folder / program, os.X_OK) for folder in folders), (program,
                                                                                      folders)


@needs_the_window
def test_the_window_without_a_display_says_what_the_readme_shows():
    command, shown = re.search(r"```console\n\$ (QT_QPA_PLATFORM=\S+) kalvestro\n(.*?)```",
                               documentation(), re.S).groups()
    name, value = command.split("=")
    done = subprocess.run([str(WINDOW)], capture_output=True, text=True,
                          env={**os.environ, name: value, "LC_ALL": "C.UTF-8"})
    assert (done.returncode, done.stdout) == (1, "")
    # The platforms listed are those this machine's Qt has; a sanitizer's report may follow.
    listed = r"Available platform plugins are: [^;]*;"
    first = done.stderr.splitlines(keepends=True)[0]
    assert re.sub(listed, "", first) == re.sub(listed, "", shown)


def test_the_pandas_example_reads_every_number_exactly(tmp_path):
    code, shown = re.search(r"```py\n(.*?)```\n\n```console\n(.*?)```", documentation(),
                            re.S).groups()
    path = ":".join(str(folder) for folder in path_steps()[0])
    done = subprocess.run(["/usr/bin/python3", "-c", code], capture_output=True, text=True,
                          cwd=tmp_path, env={**os.environ, "PATH": f"{path}:{os.environ['PATH']}"})
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout == shown
    exact, default = (float(text) for text in shown.split())
    assert exact != default


def test_the_install_commands_need_sudo_only_where_one_is_not_root():
    text = documentation()
    commands = re.findall(r"```sh\n(.*?)```", text, re.S)
    assert not [line for block in commands for line in block.splitlines()
                if line.startswith("sudo ")], "a command calls sudo as it stands"
    choice = re.search(r"^(sudo=\$\(.*\)) +#", text, re.M).group(1)
    script = f'{choice}; printf "%s" "$sudo"'
    as_root = subprocess.run(["/usr/bin/setpriv", "--reuid=0", "--regid=0", "--clear-groups",
                              "bash", "-c", script], capture_output=True, text=True)
    as_nobody = subprocess.run(["/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                "--clear-groups", "bash", "-c", script], capture_output=True,
                               text=True)
    if os.geteuid() == 0:
        assert (as_root.stdout, as_nobody.stdout) == ("", "sudo")
    else:
        mine = subprocess.run(["bash", "-c", script], capture_output=True, text=True)
        assert mine.stdout == "sudo"


def shell_examples():
    """The kalvestro-table lines of the guides' shell blocks, which print nothing to compare."""
    blocks = re.findall(r"```sh\n(.*?)```", documentation(), re.S)
    return [line for block in blocks for line in block.splitlines()
            if line.startswith("kalvestro-table ")]


def manual_examples():
    """The examples of the manual page the build writes, unescaped from roff."""
    page = BUILD / "packaging" / "kalvestro-table.1"
    if not page.exists():
        return []
    examples = page.read_text().split(".SH EXAMPLES", 1)[-1].split("\n.SH ", 1)[0]
    return [line[3:].replace("\\-", "-") for line in examples.splitlines()
            if line.startswith(".B kalvestro-table ")]


@pytest.mark.parametrize("command", shell_examples() + manual_examples())
def test_every_example_runs_as_written(tmp_path, command):
    # Charts go where the example says, moved into a folder of the test's own.
    words = [word.replace("/tmp/", f"{tmp_path}/").replace("docs/", f"{tmp_path}/")
             for word in shlex.split(command)[1:]]
    done = subprocess.run([TABLE, *words], capture_output=True, cwd=tmp_path,
                          env={**os.environ, "LC_ALL": "C.UTF-8"})
    assert (done.returncode, done.stderr) == (0, b"")
