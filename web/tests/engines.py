"""The page in each browser engine behind one small driver, so that one set of scenarios runs in
all: Chromium (chromedriver), Firefox ESR (WebDriver BiDi through puppeteer-core, by
firefox_bridge.mjs) and WebKitGTK (WebKitWebDriver and its MiniBrowser, on an X display).

A driver opens a page and waits until it is ready, clicks a control, types into one key by key,
runs a script in the page, and tells what the page wrote on the console and what the browser's
network layer was asked for, where the engine's driver gives these (None where it does not)."""

import glob
import json
import os
import pathlib
import shutil
import subprocess
import time

from selenium import webdriver
from selenium.webdriver.common.keys import Keys

import conftest

FIREFOX = "/usr/bin/firefox-esr"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "webkit2gtk-4.1/MiniBrowser"
NODE_MODULES = pathlib.Path(os.environ.get("KALVESTRO_NODE_MODULES", "/nonexistent"))
BRIDGE = pathlib.Path(__file__).with_name("firefox_bridge.mjs")
# Keys that are no character, by the names the scenarios give them.
SELENIUM_KEYS = {"Backspace": Keys.BACKSPACE, "End": Keys.END}


def minibrowser():
    found = glob.glob(f"/usr/lib/*/{MINIBROWSER}")
    return found[0] if found else None


def missing(engine):
    """Why the engine cannot run here, or None."""
    if engine == "firefox":
        if not os.access(FIREFOX, os.X_OK):
            return f"no {FIREFOX} (Debian's firefox-esr)"
        if not (NODE_MODULES / "puppeteer-core").is_dir() or shutil.which("node") is None:
            return f"no puppeteer-core in {NODE_MODULES} (scripts/test installs it) or no node"
    if engine == "webkit":
        if not os.access(WEBKIT_DRIVER, os.X_OK) or minibrowser() is None:
            return "no WebKitWebDriver and MiniBrowser (Debian's webkit2gtk-driver)"
        if "DISPLAY" not in os.environ:
            return "no X display for MiniBrowser, which has no headless mode"
    return None


def keys_of(text):
    """A text as its keys: each character, or a key's name in braces ("12{Backspace}")."""
    keys = []
    while text:
        if text.startswith("{") and "}" in text:
            name, _, text = text[1:].partition("}")
            keys.append(name)
        else:
            keys.append(text[0])
            text = text[1:]
    return keys


class Driver:
    """What every engine's driver does, over its own few primitives."""

    def open(self, url):
        self.goto(url)
        deadline = time.monotonic() + conftest.READY_SECONDS * conftest.load_factor()
        while self.script("return document.documentElement.dataset.readyAfterMs") is None:
            if time.monotonic() > deadline:
                raise AssertionError(f"the page did not get ready: {self.page_text()!r}, "
                                     f"console {self.console()}")
            time.sleep(0.02)

    def page_text(self):
        return self.script("return document.body ? document.body.innerText.slice(0, 300) : ''")

    def type(self, name, text):
        """Clicks into the entry, goes to its end and types the text key by key."""
        self.click(name)
        self.keys(["End", *keys_of(text)])

    def text(self, name):
        return self.script("return document.getElementById(arguments[0]).textContent", name)

    def value(self, name):
        return self.script("return document.getElementById(arguments[0]).value", name)


class SeleniumDriver(Driver):
    def __init__(self, driver, console_log):
        self.driver = driver
        self.console_log = console_log

    def goto(self, url):
        self.driver.get(url)

    def script(self, body, *args):
        return self.driver.execute_script(body, *args)

    def click(self, name):
        self.driver.find_element("id", name).click()

    def keys(self, keys):
        element = self.driver.switch_to.active_element
        for key in keys:
            element.send_keys(SELENIUM_KEYS.get(key, key))

    def console(self):
        if not self.console_log:
            return None
        return [entry["message"] for entry in self.driver.get_log("browser")]

    def quit(self):
        self.driver.quit()


class ChromiumDriver(SeleniumDriver):
    def __init__(self, language, navigator_language, downloads):
        driver = conftest.chromium(language)
        if navigator_language is not None:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
                "source": "Object.defineProperty(Navigator.prototype, 'language', "
                          f"{{get: () => {json.dumps(navigator_language)}}});"})
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": str(downloads)})
        driver.get_log("performance")
        super().__init__(driver, console_log=True)

    def requests(self):
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls


class WebKitDriver(SeleniumDriver):
    """MiniBrowser takes its language from the locale, as every GTK program: LANG and LC_ALL,
    which it inherits from its driver; and saves downloads in the desktop's download folder, here
    a home of the run's own whose download folder is the one given."""

    def __init__(self, locale, downloads):
        home = downloads.parent / (downloads.name + "-home")
        (home / "config").mkdir(parents=True, exist_ok=True)
        (home / "config" / "user-dirs.dirs").write_text(f'XDG_DOWNLOAD_DIR="{downloads}"\n')
        os.environ.update(LANG=locale, LC_ALL=locale, HOME=str(home),
                          XDG_CONFIG_HOME=str(home / "config"), XDG_CACHE_HOME=str(home / "cache"),
                          XDG_DATA_HOME=str(home / "data"))
        options = webdriver.WebKitGTKOptions()
        options.binary_location = minibrowser()
        options.add_argument("--automation")
        driver = webdriver.WebKitGTK(options=options)
        driver.set_window_size(*conftest.VIEWPORT)
        super().__init__(driver, console_log=False)

    def requests(self):
        return None


class FirefoxDriver(Driver):
    def __init__(self, language, navigator_language, downloads):
        command = ["node", str(BRIDGE), str(NODE_MODULES), FIREFOX, language, str(downloads)]
        if navigator_language is not None:
            command.append(navigator_language)
        self.bridge = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       text=True)

    def ask(self, op, **arguments):
        self.bridge.stdin.write(json.dumps({"op": op, **arguments}) + "\n")
        self.bridge.stdin.flush()
        line = self.bridge.stdout.readline()
        if not line:
            raise AssertionError(f"Firefox's bridge ended (status {self.bridge.wait()})")
        answer = json.loads(line)
        if "error" in answer:
            raise AssertionError(answer["error"])
        return answer.get("value")

    def goto(self, url):
        self.ask("goto", url=url)

    def script(self, body, *args):
        return self.ask("evaluate", body=body, args=list(args))

    def click(self, name):
        self.ask("click", id=name)

    def keys(self, keys):
        self.ask("keys", keys=keys)

    def console(self):
        return self.ask("console")

    def requests(self):
        return self.ask("requests")

    def quit(self):
        self.bridge.stdin.write(json.dumps({"op": "quit"}) + "\n")
        self.bridge.stdin.close()
        self.bridge.wait(timeout=60 * conftest.load_factor())


def start(engine, downloads, language="en-US", navigator_language=None, locale=None):
    """The engine's browser in the language; navigator_language, where given, is what the page
    finds as navigator.language. WebKit takes its language from the locale instead."""
    if engine == "chromium":
        return ChromiumDriver(language, navigator_language, downloads)
    if engine == "firefox":
        return FirefoxDriver(language, navigator_language, downloads)
    assert navigator_language is None, "WebKit's language is its locale's"
    return WebKitDriver(locale or "C.UTF-8", downloads)
