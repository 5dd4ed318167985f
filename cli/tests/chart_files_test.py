"""roc's files as their readers read them: every SVG through an XML parser (xml.etree and
xmllint), every PDF through poppler's pdfinfo, every PNG as pixels (Pillow)."""

import os
import re
import subprocess
import time
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import pytest
from PIL import Image

TABLE = os.environ["KALVESTRO_TABLE"]
SVG = "{http://www.w3.org/2000/svg}"
TWELVE = "0.01,0.05,0.1,0.5,1,2,5,10,15,20,30,49.5"
SIXTY_LINES = "\n".join(f"line {i} of a long title" for i in range(60))


def roc(out, *extra, env=None, pfa="0.1,1,10"):
    arguments = [TABLE, "roc", "--pfa", pfa, "--bw", "1000", "--rc", "10", "--snr", "-30:-10:0.5",
                 "--out", str(out), *extra]
    return subprocess.run(arguments, capture_output=True,
                          env={**os.environ, "LC_ALL": "C.UTF-8", **(env or {})})


def one_line(text):
    return text.endswith(b"\n") and text.count(b"\n") == 1


HOSTILE_TITLES = [
    "Tom & Jerry",
    'a</title><image href="x"/><title>',
    "<script>alert(1)</script>",
    "]]> <![CDATA[ x",
    "\"quoted\" and 'apostrophes' &amp; &#0; &lt;",
    "é ü 漢字 😀 ‮right to left",
    "two\nlines",
    "a\ttab",
    "(parentheses) \\ backslash ) ( \\(",
]


@pytest.mark.parametrize("title", HOSTILE_TITLES)
def test_a_hostile_title_is_text_in_the_svg_and_the_pdf(tmp_path, title):
    svg, pdf, png = tmp_path / "c.svg", tmp_path / "c.pdf", tmp_path / "c.png"
    for out in (svg, pdf, png):
        done = roc(out, "--title", title)
        assert (done.returncode, done.stderr) == (0, b""), out
    tree = ElementTree.parse(svg)
    assert tree.getroot().find(SVG + "title").text == title
    assert all(element.tag not in (SVG + "image", SVG + "script") for element in tree.iter())
    # The drawn title, in text elements that Qt splits where the script or a tab changes.
    drawn = "".join("".join(element.text or "" for element in tree.iter(SVG + "text")).split())
    assert "".join(title.split()) in drawn
    assert subprocess.run(["xmllint", "--noout", str(svg)], capture_output=True).returncode == 0
    info = subprocess.run(["pdfinfo", str(pdf)], capture_output=True, text=True)
    assert (info.returncode, info.stderr) == (0, "")
    shown = re.search(r"^Title:\s+(.*?)\nCreator:", info.stdout, re.S | re.M).group(1)
    assert shown == title
    assert Image.open(png).size == (1200, 800)


@pytest.mark.parametrize("title", ["a\x01b", "\x1b[31mred", "carriage\rreturn", "del\x7f",
                                   "next line\u0085", "\ufffe", "\uffff"])
def test_a_title_no_chart_can_hold_is_refused(tmp_path, title):
    done = roc(tmp_path / "c.svg", "--title", title)
    assert done.returncode == 2
    assert one_line(done.stderr) and done.stderr.startswith(b"kalvestro-table: --title: ")
    assert list(tmp_path.iterdir()) == []


def test_a_title_that_is_not_utf8_is_refused(tmp_path):
    done = subprocess.run([TABLE, "roc", "--pfa", "1", "--bw", "1000", "--rc", "10", "--snr",
                           "-30:-10:1", "--out", str(tmp_path / "c.svg"), "--title", b"caf\xe9"],
                          capture_output=True)
    assert done.returncode == 2
    assert done.stderr == b"kalvestro-table: --title: 'caf\\xe9' is not UTF-8 text\n"


def plot_of(svg):
    """The plot's rectangle, from its grid lines: (left, top, right, bottom)."""
    xs, ys = [], []
    for element in ElementTree.parse(svg).iter(SVG + "g"):
        if element.get("stroke") != "#dddddd":
            continue
        for line in element.iter(SVG + "polyline"):
            (x0, y0), (x1, y1) = (map(float, p.split(",")) for p in line.get("points").split())
            xs += [x0, x1]
            ys += [y0, y1]
    return min(xs), min(ys), max(xs), max(ys)


def edges_are_white(png, border):
    image = Image.open(png).convert("RGB")
    width, height = image.size
    pixels = image.load()
    edge = [(x, y) for x in range(width) for y in (*range(border), *range(height - border, height))]
    edge += [(x, y) for y in range(height) for x in (*range(border), *range(width - border, width))]
    return all(pixels[point] == (255, 255, 255) for point in edge)


SIZES = ["300x300", "300x800", "800x300", "400x400", "500x400", "1200x800", "3000x300", "300x3000"]
CURVES = {"one": "1", "three": "0.1,1,10", "twelve": TWELVE}
TITLES = {"own": None, "sixty lines": SIXTY_LINES, "one long word": "x" * 120}


@pytest.mark.parametrize("size", SIZES)
@pytest.mark.parametrize("curves", CURVES)
@pytest.mark.parametrize("title", TITLES)
def test_every_size_keeps_a_readable_plot_and_whole_labels_or_is_refused(tmp_path, size, curves,
                                                                        title):
    extra = ["--size", size] + (["--title", TITLES[title]] if TITLES[title] else [])
    svg, png = tmp_path / "c.svg", tmp_path / "c.png"
    done = roc(svg, *extra, pfa=CURVES[curves])
    if done.returncode == 2:
        # Refused, naming a size that holds the chart, and that size draws it.
        assert one_line(done.stderr), done.stderr
        holds = re.search(rb"--size (\d+x\d+) holds it\n$", done.stderr)
        assert holds, done.stderr
        assert not svg.exists()
        extra[1] = holds.group(1).decode()
        done = roc(svg, *extra, pfa=CURVES[curves])
    assert (done.returncode, done.stderr) == (0, b"")
    assert roc(png, *extra, pfa=CURVES[curves]).returncode == 0
    width, height = map(int, extra[1].split("x"))
    left, top, right, bottom = plot_of(svg)
    # At least five lines of the smallest text (11 px) high, and twice that wide.
    assert bottom - top >= 55 and right - left >= 110, (left, top, right, bottom)
    texts = [element.text for element in ElementTree.parse(svg).iter(SVG + "text")]
    for pfa in CURVES[curves].split(","):
        assert any(f"p(FA) {pfa} %" in (text or "") for text in texts) or curves == "one", pfa
    # Nothing drawn in the outer margin: no text runs past an edge.
    assert edges_are_white(png, 4)
    assert Image.open(png).size == (width, height)


EPOCH = "1700000000"  # 2023-11-14 22:13:20 UTC
# UTC, an hour east of it and three and a half hours west.
ZONES = ["UTC", "Europe/Rome", "America/St_Johns"]


@pytest.mark.parametrize("kind", ["pdf", "svg", "png"])
def test_the_same_chart_is_the_same_file(tmp_path, kind):
    files = []
    for run, zone in enumerate(ZONES):
        out = tmp_path / f"{run}.{kind}"
        done = roc(out, env={"SOURCE_DATE_EPOCH": EPOCH, "TZ": zone}, pfa=TWELVE)
        assert (done.returncode, done.stderr) == (0, b"")
        files.append(out.read_bytes())
        time.sleep(1.1)  # another second of the clock
    assert files[0] == files[1] == files[2]
    if kind == "pdf":
        info = subprocess.run(["pdfinfo", "-isodates", str(tmp_path / "0.pdf")],
                              capture_output=True, text=True)
        assert (info.returncode, info.stderr) == (0, "")
        assert re.search(r"^CreationDate:\s+2023-11-14T22:13:20Z$", info.stdout, re.M)


@pytest.mark.parametrize("epoch", ["yesterday", "-1", "1.5", "253402300800", " 1"])
def test_a_source_date_that_is_no_date_fails_in_one_line(tmp_path, epoch):
    (tmp_path / "c.pdf").write_bytes(b"old")
    done = roc(tmp_path / "c.pdf", env={"SOURCE_DATE_EPOCH": epoch})
    assert done.returncode == 1
    assert one_line(done.stderr) and b"SOURCE_DATE_EPOCH" in done.stderr
    assert (tmp_path / "c.pdf").read_bytes() == b"old"
