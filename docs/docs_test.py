"""The documentation as a newcomer follows it: every link leads to a file and a heading that are
there, and HACKING.md's map names every folder of the source tree."""

import os
import re
import subprocess
from pathlib import Path

import pytest

ROOT = Path(os.environ.get("KALVESTRO_SOURCE_DIR", Path(__file__).resolve().parents[1]))
PAGES = [ROOT / "README.md", ROOT / "HACKING.md", *sorted((ROOT / "docs").glob("*.md")),
         ROOT / "bench" / "RESULTS.md"]
LINK = re.compile(r"\]\(([^)\s]+)\)")
FENCE = re.compile(r"^```.*?^```", re.M | re.S)


def anchors(page: Path) -> set[str]:
    """The anchors a Markdown renderer gives the page's headings: lower case, punctuation gone,
    spaces as hyphens."""
    text = FENCE.sub("", page.read_text(encoding="utf-8"))
    found = set()
    for heading in re.findall(r"^#+ (.*)$", text, re.M):
        slug = re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-")
        found.add(slug)
    return found


def links(page: Path) -> list[str]:
    return LINK.findall(FENCE.sub("", page.read_text(encoding="utf-8")))


@pytest.mark.parametrize("page", PAGES, ids=[str(p.relative_to(ROOT)) for p in PAGES])
def test_every_link_leads_somewhere(page):
    broken = []
    for target in links(page):
        if re.match(r"[a-z]+:", target):
            continue
        path, _, anchor = target.partition("#")
        file = (page.parent / path).resolve() if path else page
        if not file.exists():
            broken.append(target)
        elif anchor and file.suffix == ".md" and anchor not in anchors(file):
            broken.append(target)
    assert broken == []


def source_folders() -> set[str]:
    """The top-level folders of the checkout that git tracks."""
    listed = subprocess.run(["git", "-C", str(ROOT), "ls-files"], capture_output=True, text=True)
    if listed.returncode != 0:
        pytest.skip("not a git checkout: the tracked folders are not known")
    return {name.split("/")[0] for name in listed.stdout.splitlines()
            if "/" in name and not name.startswith(".")}


def test_the_map_names_every_folder():
    text = (ROOT / "HACKING.md").read_text(encoding="utf-8")
    layout = text.split("## Layout", 1)[1].split("\n## ", 1)[0]
    named = set(re.findall(r"^- `([^`/]+)/`", layout, re.M))
    assert named == source_folders()
