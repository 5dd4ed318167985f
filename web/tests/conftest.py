"""The page in Debian's Chromium, headless, driven through chromedriver as a user drives it."""

import functools
import http.server
import json
import os
import pathlib
import threading
import time

import pytest
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PAGE = pathlib.Path(os.environ["KALVESTRO_PAGE"])
LAYOUT = pathlib.Path(os.environ["KALVESTRO_LAYOUT"])
# The window's size on the golden picture: the page is viewed in the same.
VIEWPORT = (1280, 1024)
READY_SECONDS = 30
# The page's two builds of the core, and what a test adds to the page's address for each: the page
# loads the SIMD128 one where the browser validates SIMD128, the scalar one where it does not or
# where ?core=scalar asks for it.
BUILDS = {"simd128": "", "scalar": "?core=scalar"}
# The lane set each build's kernels run in, by the core's name for it.
LANE_SETS = {"simd128": "Wasm128", "scalar": "Scalar"}


def page_uri(build):
    return PAGE.as_uri() + BUILDS[build]


def chromium(language="en-US"):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--disable-gpu", "--disable-dev-shm-usage",
                     "--hide-scrollbars", "--font-render-hinting=none", f"--lang={language}",
                     "--window-size=1400,1200"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    width, height = VIEWPORT
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1,
                            "mobile": False})
    return driver


def open_page(driver, url):
    driver.get(url)
    deadline = time.monotonic() + READY_SECONDS * load_factor()
    while driver.execute_script("return document.documentElement.dataset.readyAfterMs") is None:
        if time.monotonic() > deadline:
            raise AssertionError(f"the page did not get ready: {driver.get_log('browser')}")
        time.sleep(0.02)


@pytest.fixture(scope="session")
def layout():
    return json.loads(LAYOUT.read_text(encoding="utf-8"))


@pytest.fixture(scope="session")
def browser():
    driver = chromium()
    yield driver
    driver.quit()


@pytest.fixture(scope="session")
def italian_browser():
    driver = chromium("it-IT")
    yield driver
    driver.quit()


@pytest.fixture()
def page(browser):
    """The page opened afresh from its file."""
    open_page(browser, PAGE.as_uri())
    browser.get_log("browser")
    return browser


class RecordingHandler(http.server.SimpleHTTPRequestHandler):
    """Serves files, and keeps the path of every request the server gets."""

    asked = []

    def log_message(self, *args):
        RecordingHandler.asked.append(self.path)


class Server:
    def __init__(self, url):
        self.url = url

    @property
    def asked(self):
        return RecordingHandler.asked


@pytest.fixture(scope="session")
def server():
    """A static web server for the page's folder, as the page is put on one."""
    handler = functools.partial(RecordingHandler, directory=str(PAGE.parent))
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=httpd.serve_forever, daemon=True)
    thread.start()
    yield Server(f"http://127.0.0.1:{httpd.server_address[1]}/{PAGE.name}")
    httpd.shutdown()


def text_of(driver, name):
    return driver.execute_script("return document.getElementById(arguments[0]).textContent", name)


def value_of(driver, name):
    return driver.execute_script("return document.getElementById(arguments[0]).value", name)


def back_colour(driver, name):
    return driver.execute_script(
        "return document.getElementById(arguments[0]).style.getPropertyValue('--back')", name)


def type_into(driver, name, text):
    """Clicks into the entry and types the text key by key."""
    element = driver.find_element("id", name)
    element.click()
    for key in text:
        element.send_keys(key)
    return element


def load_factor():
    """Runnable tasks per processor, when above one: deadlines grow with it, so that a busy
    machine is not taken for a broken page."""
    return max(1.0, os.getloadavg()[0] / os.cpu_count())


def wait_for(condition, seconds=5.0):
    deadline = time.monotonic() + seconds * load_factor()
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.01)
    return True
