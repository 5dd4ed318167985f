"""The page's pictures in docs/ are what the page draws now (web/tests/docs_pictures.py writes them)."""

import os
import pathlib

import numpy
import pytest
from PIL import Image

from docs_pictures import PICTURES

DOCS = pathlib.Path(os.environ["KALVESTRO_DOCS"])
# Antialiasing may move by a shade between runs; a stale picture differs in whole controls.
MOST_PIXELS_CHANGED = 0.002


@pytest.mark.parametrize("name", sorted(PICTURES))
def test_the_picture_is_the_page_as_it_draws_itself(browser, name):
    drawn = numpy.asarray(PICTURES[name](browser), dtype=numpy.int16)
    committed = numpy.asarray(Image.open(DOCS / name).convert("RGB"), dtype=numpy.int16)
    assert committed.shape == drawn.shape, "rewrite it: web/tests/docs_pictures.py docs"
    changed = (numpy.abs(drawn - committed).max(axis=2) > 8).mean()
    assert changed <= MOST_PIXELS_CHANGED, (
        f"docs/{name} is stale ({changed:.2%} of its pixels changed): rewrite it with "
        "web/tests/docs_pictures.py docs")
