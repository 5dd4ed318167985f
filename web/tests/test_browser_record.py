"""What the browser itself records: no request beyond the page, nothing on the console, no
accessibility rule broken, and each result read out once."""

import json
import os
import pathlib

import pytest

from conftest import PAGE, chromium, open_page, text_of, wait_for
from test_window import press, typical_use

# axe-core as npm publishes it, fetched for the tests by scripts/test (it is not ours to keep).
AXE = pathlib.Path(os.environ["KALVESTRO_AXE"])


def requests_sent(driver):
    """Every request the browser's network layer saw, from its performance log."""
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls


@pytest.fixture(scope="module")
def fresh():
    driver = chromium()
    yield driver
    driver.quit()


@pytest.mark.parametrize("where", ["file", "server"])
def test_the_page_asks_for_nothing_and_says_nothing(fresh, server, where):
    url = PAGE.as_uri() if where == "file" else server.url
    del server.asked[:]
    fresh.get_log("performance")
    fresh.get_log("browser")
    open_page(fresh, url + "#Text1=10&Text3=1000&Text4=10&Text6=-20")
    assert wait_for(lambda: text_of(fresh, "Label27") == "   54.95", 3)
    typical_use(fresh)
    press(fresh, "Command4")
    press(fresh, "Command2")
    # The document itself, and its own pictures (the submarine, the icon) decoded in place.
    sent = requests_sent(fresh)
    assert sent[0] == url
    assert all(other.startswith("data:image/") for other in sent[1:])
    assert server.asked == ([] if where == "file" else ["/" + PAGE.name])
    assert fresh.execute_script("return performance.getEntriesByType('resource').length") == 0
    assert fresh.get_log("browser") == []


def axe_violations(driver):
    driver.execute_script(AXE.read_text(encoding="utf-8"))
    return driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        axe.run(document).then((results) => done(results.violations.map(
            (v) => ({id: v.id, nodes: v.nodes.map((n) => n.target.join(' '))}))));""")


def test_axe_finds_no_violation(page):
    assert axe_violations(page) == []
    typical_use(page)
    press(page, "Command4")
    assert wait_for(lambda: text_of(page, "Label27") == "   54.95", 3)
    assert axe_violations(page) == []


def luminance(channels):
    linear = [c / 255 / 12.92 if c / 255 <= 0.03928 else ((c / 255 + 0.055) / 1.055) ** 2.4
              for c in channels]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def contrast(a, b):
    lighter, darker = sorted((luminance(a), luminance(b)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def test_the_windows_red_hint_is_the_brightest_red_readable_on_its_grey(page, layout):
    """The window draws "valido per d < 40" in pure red on its grey (3.47:1); the page in the
    brightest red that reaches WCAG AA's 4.5:1 there."""
    (hint,) = [row for row in layout["controls"] if row["name"] == "Label2"]
    assert hint["foreColour"] == "#ff0000"
    ground = [int(layout["palette"]["window"][i:i + 2], 16) for i in (1, 3, 5)]
    assert 3.47 < contrast((255, 0, 0), ground) < 3.48
    drawn = page.execute_script(
        "return getComputedStyle(document.getElementById('Label2')).color")
    red = int(drawn.removeprefix("rgb(").split(",")[0])
    assert drawn == f"rgb({red}, 0, 0)"
    assert contrast((red, 0, 0), ground) >= 4.5 > contrast((red + 1, 0, 0), ground)


def test_each_result_is_announced_once(page):
    page.execute_script("""
        const region = document.getElementById('announcer');
        window.heard = [];
        new MutationObserver(() => { if (region.textContent !== '') heard.push(region.textContent); })
            .observe(region, {childList: true, characterData: true, subtree: true});""")
    typical_use(page)
    press(page, "Command4")
    assert wait_for(lambda: text_of(page, "Label27") == "   54.95", 3)
    press(page, "Command1")
    assert page.execute_script("return window.heard") == [
        "q = 1.29", "d = 2.", "p(Riv.) = 54.95", "q = 1.29"]
    live = page.find_element("id", "announcer")
    assert live.get_attribute("aria-live") == "polite"


def test_every_control_is_named_with_the_windows_caption(page, layout):
    for row in layout["controls"]:
        element = page.find_element("id", row["name"])
        name = page.execute_cdp_cmd("Accessibility.getPartialAXTree", {
            "backendNodeId": page.execute_cdp_cmd("DOM.describeNode", {
                "objectId": page.execute_cdp_cmd("Runtime.evaluate", {
                    "expression": f"document.getElementById({json.dumps(row['name'])})"})
                ["result"]["objectId"]})["node"]["backendNodeId"],
            "fetchRelatives": False})["nodes"][0].get("name", {}).get("value", "")
        if row["kind"] in ("entry", "pictureBox", "picture"):
            assert name == row["accessibleName"], row["name"]
        elif row["kind"] in ("graphicalButton", "button"):
            assert " ".join(name.split()) == " ".join(row["caption"].split()), row["name"]
        assert element is not None
