"""The page as a user meets it, in the browser engine KALVESTRO_ENGINE names (chromium, firefox or
webkit): the typical use typed key by key, random uses and a million points' p(Riv.) against the
native core, in each of the core's two builds, the Italian separator, the point where the
browser's language is no tag, the tables' downloads against kalvestro-table, nothing on the
console and no request."""

import base64
import math
import os
import random
import struct
import subprocess
import sys

import pytest

import engines
from conftest import BUILDS, LANE_SETS, PAGE, page_uri, wait_for
from test_same_bits import PAGE_ANSWERS, entry_texts

ENGINE = os.environ.get("KALVESTRO_ENGINE", "chromium")
ITALIAN_LOCALE = os.environ.get("KALVESTRO_ITALIAN_LOCALE", "it_IT.UTF-8")
GREEN = "#00ff00"
RED = "#ff0000"
POINTS = 3000
SECONDS = 60
# Texts a browser may give as its language that are no language tag: WebKitGTK's under the C
# locale, none at all, a private-use subtag alone.
NO_TAGS = ["C", "", "x-bogus"]


@pytest.fixture(scope="session", autouse=True)
def engine_installed():
    why = engines.missing(ENGINE)
    if why:
        # ctest takes status 77 for a skipped test.
        pytest.exit(f"{ENGINE} is not tested here: {why}", returncode=77)


@pytest.fixture(scope="module")
def downloads(tmp_path_factory):
    return tmp_path_factory.mktemp("downloads")


@pytest.fixture(scope="module")
def browser(downloads):
    driver = engines.start(ENGINE, downloads)
    yield driver
    driver.quit()


@pytest.fixture(params=BUILDS)
def page(browser, request):
    """The page in the build of its core the test is run for, its kernels in that build's lanes."""
    browser.open(page_uri(request.param))
    browser.console()
    assert browser.script("return globalThis.kalvestro.LaneSet()") == LANE_SETS[request.param]
    return browser


def back_colour(driver, name):
    return driver.script(
        "return document.getElementById(arguments[0]).style.getPropertyValue('--back')", name)


def typical_use(driver):
    driver.type("Text1", "10")
    driver.click("Command1")
    driver.type("Text3", "1000")
    driver.type("Text4", "10")
    driver.type("Text6", "-20")
    driver.click("Command3")


def press_p_riv(driver):
    """Presses p(Riv.), keeping what the button and its display were as the click was handled."""
    driver.script("""
        const button = document.getElementById('Command4');
        window.atClick = null;
        button.addEventListener('click', () => {
          window.atClick = [button.style.getPropertyValue('--back'),
                            document.getElementById('Label27').textContent];
        }, {once: true});""")
    driver.click("Command4")
    return driver.script("return window.atClick")


def test_the_typical_use_typed_key_by_key(page):
    typical_use(page)
    assert page.text("Label11") == "1.29"
    assert page.text("Label20") == "2."
    assert back_colour(page, "Command1") == GREEN
    # Red while the request waits for the one-second timer's next tick, then green with p(Riv.).
    assert press_p_riv(page) == [RED, ""]
    assert wait_for(lambda: back_colour(page, "Command4") == GREEN, 3)
    assert page.text("Label27") == "   54.95"
    # A comma typed says why it did not land.
    page.type("Text4", "{Backspace}{Backspace},")
    assert page.value("Text4") == ""
    assert page.script("return getComputedStyle(document.getElementById('DecimalPointHint'))"
                       ".display") != "none"
    assert page.console() in (None, [])


def test_random_uses_give_the_native_bits(page):
    rng = random.Random(20270104)
    points = [entry_texts(rng) for _ in range(POINTS)]
    native = subprocess.run([os.environ["KALVESTRO_WEB_ORACLE"]], check=True, capture_output=True,
                            text=True, input="".join("\t".join(p) + "\n" for p in points))
    answers = page.script(PAGE_ANSWERS, points)
    expected = native.stdout.splitlines()
    assert len(answers) == len(expected) == POINTS
    assert [(p, a, e) for p, a, e in zip(points, answers, expected) if a != e] == []


def test_the_page_runs_the_simd128_build_where_the_browser_validates_it(browser):
    browser.open(PAGE.as_uri())
    assert browser.script("""
        const packed = document.getElementById('core-wasm-simd128').textContent;
        const binary = Uint8Array.from(atob(packed), (c) => c.charCodeAt(0));
        const unpacked = new Blob([binary]).stream().pipeThrough(new DecompressionStream('gzip'));
        return new Response(unpacked).arrayBuffer().then((wasm) => WebAssembly.validate(wasm));""")
    assert browser.script("return globalThis.kalvestro.LaneSet()") == LANE_SETS["simd128"]


# A sweep's d, as their bits: random ones in and around the range the kernel takes, the edges of
# that range and of the doubles, and d at q squared and its neighbours, where sqrt(d) - q is zero
# or changes sign.
def sweep_ds(rng, q, count):
    edges = [0.0, -0.0, 40.0, math.nextafter(40.0, 0), math.nextafter(40.0, math.inf), 5e-324,
             -5e-324, 2.2250738585072014e-308, -0.2, 1e300, sys.float_info.max, math.nan, -math.nan,
             math.inf, -math.inf]
    at_q = [q * q, math.nextafter(q * q, 0), math.nextafter(q * q, math.inf)]
    ds = []
    while len(ds) < count:
        pick = rng.random()
        ds.append(rng.choice(edges) if pick < 0.1 else rng.choice(at_q) if pick < 0.2
                  else rng.uniform(-1, 41))
    return struct.pack(f"<{count}d", *ds)


PAGE_SWEEP_BITS = """
const core = globalThis.kalvestro;
core.SearchThreshold(core.ReadNumber(arguments[0]));
const d = new Float64Array(Uint8Array.from(atob(arguments[1]), (c) => c.charCodeAt(0)).buffer);
const swept = core.SweepDetectionPercent(core.State().q, d);
const packed = (array) => {
  const bytes = new Uint8Array(array.buffer);
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    text += String.fromCharCode(...bytes.subarray(i, i + 8192));
  }
  return btoa(text);
};
return [packed(swept.values), packed(swept.outcomes)];
"""
# A million points, a quarter at each p(FA)'s q.
SWEEP_PFAS = ["10", "1e-4", "49.5", "0.1321502670479"]
SWEEP_POINTS = 250_000


def native_q(pfa):
    answer = subprocess.run([os.environ["KALVESTRO_WEB_ORACLE"]], check=True, capture_output=True,
                            text=True, input=f"{pfa}\t1\t1\t1\n")
    return struct.unpack("<d", bytes.fromhex(answer.stdout.split("\t")[1])[::-1])[0]


def test_a_million_points_give_the_native_bits(page):
    rng = random.Random(20270104)
    for pfa in SWEEP_PFAS:
        ds = sweep_ds(rng, native_q(pfa), SWEEP_POINTS)
        native = subprocess.run(
            [os.environ["KALVESTRO_WEB_ORACLE"], "sweep-bits"], check=True, capture_output=True,
            text=True, input=pfa + "\n" + "".join(f"{b:016x}\n" for b in
                                                   struct.unpack(f"<{SWEEP_POINTS}Q", ds)))
        values, outcomes = (base64.b64decode(packed) for packed in
                            page.script(PAGE_SWEEP_BITS, pfa, base64.b64encode(ds).decode()))
        answers = [f"{o}\t{b:016x}" if o == 0 else f"{o}\t" for o, b in
                   zip(struct.unpack(f"<{SWEEP_POINTS}i", outcomes),
                       struct.unpack(f"<{SWEEP_POINTS}Q", values))]
        assert answers == native.stdout.splitlines(), pfa


def started_in(downloads, language="en-US", locale=None, navigator_language=None):
    return engines.start(ENGINE, downloads, language=language, locale=locale,
                         navigator_language=navigator_language)


def test_an_italian_browser_shows_the_decimal_comma(downloads):
    driver = started_in(downloads, language="it-IT", locale=ITALIAN_LOCALE)
    try:
        driver.open(PAGE.as_uri())
        assert driver.script("return navigator.language").startswith("it")
        typical_use(driver)
        assert driver.text("Label11") == "1,29"
        assert driver.text("Label20") == "2,"
        # What is typed is read with the point whatever the language.
        driver.type("Text4", "{Backspace}{Backspace}2.5")
        driver.click("Command3")
        assert driver.text("Label20") == ",5"
        assert driver.console() in (None, [])
    finally:
        driver.quit()


# WebKit takes its language from the locale: Debian's default one gives "C". The others are told
# what navigator.language says.
NO_TAG_CASES = ([("C", {"locale": "C.UTF-8"})] if ENGINE == "webkit" else
                [(tag, {"navigator_language": tag}) for tag in NO_TAGS])


@pytest.mark.parametrize("tag, how", NO_TAG_CASES, ids=[repr(tag) for tag, _ in NO_TAG_CASES])
def test_a_language_that_is_no_tag_starts_with_the_point(downloads, tag, how):
    driver = started_in(downloads, **how)
    try:
        driver.open(PAGE.as_uri())
        assert driver.script("return navigator.language") == tag
        typical_use(driver)
        assert driver.text("Label11") == "1.29"
        assert driver.text("Label20") == "2."
        assert driver.console() in (None, [])
    finally:
        driver.quit()


def test_the_page_asks_for_nothing_and_says_nothing(browser, server):
    del server.asked[:]
    if browser.requests() is not None:
        browser.requests()
    browser.console()
    browser.open(server.url + "#view=tables&command=sweep&pfa=1&d=0:40:0.5")
    assert wait_for(lambda: status(browser) == "sweep: 81 rows", SECONDS), status(browser)
    browser.click("to-window")
    typical_use(browser)
    press_p_riv(browser)
    assert wait_for(lambda: browser.text("Label27") == "   54.95", 3)
    assert server.asked == ["/" + PAGE.name]
    # The tables' worker is made from the page's own script, a blob: URL.
    assert browser.script("return performance.getEntriesByType('resource')"
                          ".filter((e) => !e.name.startsWith('blob:')).length") == 0
    sent = browser.requests()
    if sent is not None:
        assert sent[0].startswith(server.url)
        assert all(url.startswith(("data:image/", "blob:")) for url in sent[1:]), sent
    assert browser.console() in (None, [])


def status(driver):
    return driver.text("table-status")


def finished(driver):
    return wait_for(lambda: driver.script(
        "return document.getElementById('tables').getAttribute('aria-busy') === 'false'"
        " && document.getElementById('table-status').textContent !== 'Computing'"), SECONDS)


def downloaded(directory, name):
    """The file once the browser has saved it whole: alone in the folder, its size settled."""
    path = directory / name
    sizes = []

    def saved():
        if [p.name for p in directory.iterdir()] != [name]:
            return False
        sizes.append(path.stat().st_size)
        return len(sizes) > 2 and sizes[-1] == sizes[-3]

    assert wait_for(saved, SECONDS), list(directory.iterdir())
    data = path.read_bytes()
    path.unlink()
    return data


REQUESTS = [
    ["sweep", "--pfa", "10,1", "--bw", "1000", "--rc", "10", "--snr", "-40:0:0.1"],
    ["required", "--pfa", "1,10", "--pd", "50,90,99", "--bw", "1000", "--rc", "10"],
]
FORMATS = [("csv", "csv"), ("json", "json"), ("markdown", "md")]


@pytest.mark.parametrize("build", BUILDS)
@pytest.mark.parametrize("request_line", REQUESTS, ids=[r[0] for r in REQUESTS])
def test_the_tables_downloads_are_what_kalvestro_table_prints(browser, downloads, request_line,
                                                              build):
    command, *arguments = request_line
    browser.open(page_uri(build) + "#view=tables")
    browser.click("command-" + command)
    for name, text in zip(arguments[0::2], arguments[1::2]):
        field = "option-" + name[2:]
        browser.script("document.getElementById(arguments[0]).value = ''", field)
        browser.type(field, text)
    browser.click("table-compute")
    assert finished(browser), status(browser)
    for format_name, extension in FORMATS:
        browser.click("download-" + format_name)
        printed = subprocess.run([os.environ["KALVESTRO_TABLE"], command, *arguments,
                                  "--format", format_name], capture_output=True, check=True)
        assert downloaded(downloads, f"kalvestro-{command}.{extension}") == printed.stdout, \
            format_name
    assert browser.console() in (None, [])
