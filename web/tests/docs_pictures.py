#!/usr/bin/python3
"""The page's two pictures in docs/, as Chromium draws them: the window view after the typical use,
and the tables view with the ROC along p(FA) for d = 1, 4, 9, 16 and 25.

Usage: KALVESTRO_PAGE="$PWD/build-web/kalvestro.html" KALVESTRO_LAYOUT="$PWD/build-web/web/layout.json" \
         /usr/bin/python3 web/tests/docs_pictures.py docs
writes page.png and page-tables.png into the folder given; the page's tests compare the committed
ones with what the page draws now.
"""
import io
import pathlib
import sys

from PIL import Image

from conftest import PAGE, VIEWPORT, chromium, open_page, text_of, wait_for

WINDOW_VIEW = "#Text1=10&Text3=1000&Text4=10&Text6=-20"
TABLES_VIEW = "#view=tables&command=roc&x=pfa&d=1,4,9,16,25"
TABLES_HEIGHT = 1400
SECONDS = 60


def screenshot(driver):
    driver.execute_script("document.activeElement.blur()")
    return Image.open(io.BytesIO(driver.get_screenshot_as_png())).convert("RGB")


def open_at_height(driver, fragment, height):
    """The page opened afresh from its file on a screen of the window's width and this height."""
    width, _ = VIEWPORT
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1,
                            "mobile": False})
    driver.get("about:blank")
    open_page(driver, PAGE.as_uri() + fragment)


def window_view(driver):
    """The window view as the README shows it: the typical use done, its results shown."""
    open_at_height(driver, WINDOW_VIEW, VIEWPORT[1])
    if not wait_for(lambda: text_of(driver, "Label27") == "   54.95", SECONDS):
        raise AssertionError("the typical use gave no p(Riv.)")
    return screenshot(driver)


def tables_view(driver):
    """The tables view with its ROC chart drawn, on a screen tall enough for the whole chart."""
    open_at_height(driver, TABLES_VIEW, TABLES_HEIGHT)
    driver.find_element("id", "table-compute").click()
    drawn = "return document.querySelector('#tables svg path') !== null" \
            " && document.getElementById('tables').getAttribute('aria-busy') === 'false'"
    if not wait_for(lambda: driver.execute_script(drawn), SECONDS):
        raise AssertionError("the tables view drew no chart")
    return screenshot(driver)


PICTURES = {"page.png": window_view, "page-tables.png": tables_view}


def main(folder):
    driver = chromium()
    try:
        for name, draw in PICTURES.items():
            draw(driver).save(pathlib.Path(folder) / name, optimize=True)
    finally:
        driver.quit()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    main(sys.argv[1])
