"""The README's kalvestro-table examples: each command shown after a "$ " prints what follows it."""

import os
import re
import shlex
import subprocess
from pathlib import Path

import pytest

TABLE = os.environ["KALVESTRO_TABLE"]
README = Path(__file__).resolve().parent.parent / "README.md"


def examples():
    blocks = re.findall(r"```console\n\$ (kalvestro-table .*?)\n(.*?)```", README.read_text(), re.S)
    assert len(blocks) >= 5, "the README shows fewer kalvestro-table examples than it did"
    return blocks


EXAMPLES = examples()


@pytest.mark.parametrize("command, shown", EXAMPLES, ids=[command for command, _ in EXAMPLES])
def test_prints_what_the_readme_shows(command, shown):
    done = subprocess.run([TABLE, *shlex.split(command)[1:]], capture_output=True, text=True,
                          env={**os.environ, "LC_ALL": "C.UTF-8"})
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout == shown
