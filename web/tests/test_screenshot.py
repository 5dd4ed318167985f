"""The page's picture beside the window's golden one: each control where the window puts it."""

import io
import os
import pathlib

import numpy
from PIL import Image

from conftest import PAGE, open_page, text_of, wait_for

GOLDEN = pathlib.Path(os.environ["KALVESTRO_WINDOW_PICTURE"])
# How far a control may stand from its place on the window's picture, in pixels.
MOST_OFFSET = 3
SEARCH = 8
MARGIN = 3


def grey(image):
    return numpy.asarray(image.convert("L"), dtype=numpy.float64)


def best_offset(page, golden, box):
    """The shift of the page's picture that best lays this box of the window's picture over it."""
    left, top, right, bottom = box
    patch = golden[top:bottom, left:right]
    best = None
    for dy in range(-SEARCH, SEARCH + 1):
        for dx in range(-SEARCH, SEARCH + 1):
            if top + dy < 0 or left + dx < 0:
                continue
            moved = page[top + dy:bottom + dy, left + dx:right + dx]
            if moved.shape != patch.shape:
                continue
            difference = numpy.abs(moved - patch).mean()
            if best is None or difference < best[0]:
                best = (difference, dx, dy)
    return best


def test_every_control_is_within_a_few_pixels_of_the_window(browser, layout):
    open_page(browser, PAGE.as_uri() + "#Text1=10&Text3=1000&Text4=10&Text6=-20")
    assert wait_for(lambda: text_of(browser, "Label27") == "   54.95", 3)
    browser.execute_script("document.activeElement.blur()")
    shot = Image.open(io.BytesIO(browser.get_screenshot_as_png()))
    if "KALVESTRO_SCREENSHOT" in os.environ:
        shot.save(os.environ["KALVESTRO_SCREENSHOT"])
    page = grey(shot)
    golden = grey(Image.open(GOLDEN))
    offsets = {}
    for row in layout["controls"]:
        rect = browser.execute_script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [r.left, r.top, r.right, r.bottom];", row["name"])
        if rect[2] - rect[0] < 1:
            continue
        box = (int(rect[0]) - MARGIN, int(rect[1]) - MARGIN, int(rect[2]) + MARGIN,
               int(rect[3]) + MARGIN)
        _, dx, dy = best_offset(page, golden, box)
        offsets[row["name"]] = (dx, dy)
    far = {name: shift for name, shift in offsets.items()
           if max(abs(shift[0]), abs(shift[1])) > MOST_OFFSET}
    assert far == {}, offsets
