"""The window's view as a user meets it: typed key by key, pressed, read and waited for."""

import io
import time

import numpy
import pytest
from PIL import Image
from selenium.webdriver.common.keys import Keys

from conftest import (PAGE, back_colour, open_page, text_of, type_into, value_of,
                      wait_for)

GREEN = "#00ff00"
RED = "#ff0000"


def press(driver, name):
    driver.find_element("id", name).click()


def typical_use(driver):
    type_into(driver, "Text1", "10")
    press(driver, "Command1")
    type_into(driver, "Text3", "1000")
    type_into(driver, "Text4", "10")
    type_into(driver, "Text6", "-20")
    press(driver, "Command3")


# The window's timer as the page runs it, its ticks counted: what a tick serves is told by the
# count, which no load of the machine changes, not by the clock.
COUNT_TICKS = """
    window.ticks = 0;
    const setIntervalAsGiven = window.setInterval;
    window.setInterval = (tick, ms) => setIntervalAsGiven(() => { ++window.ticks; tick(); }, ms);"""


# Clicks a button and says, in the same task, its back colour and what p(Riv.) shows.
CLICK_AND_LOOK = """
    const button = document.getElementById(arguments[0]);
    button.click();
    return [button.style.getPropertyValue('--back'),
            document.getElementById('Label27').textContent];"""


def test_the_typical_use_gives_the_windows_numbers(browser):
    counting = browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": COUNT_TICKS})
    try:
        open_page(browser, PAGE.as_uri())
    finally:
        browser.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", counting)
    page = browser
    typical_use(page)
    assert text_of(page, "Label11") == "1.29"
    assert text_of(page, "Label20") == "2."
    assert back_colour(page, "Command1") == GREEN
    page.execute_script("""
        const button = document.getElementById('Command4');
        const display = document.getElementById('Label27');
        button.addEventListener('click', () => { window.pressedAt = window.ticks; });
        new MutationObserver(() => {
          if (display.textContent !== '') window.shownAt = window.ticks;
        }).observe(display, {childList: true, characterData: true, subtree: true});""")
    # Pressed and looked at in one task: the timer cannot tick between, however loaded the
    # machine, as it could between two commands of the driver.
    assert page.execute_script(CLICK_AND_LOOK, "Command4") == [RED, ""]
    assert wait_for(lambda: back_colour(page, "Command4") == GREEN, 3)
    assert text_of(page, "Label27") == "   54.95"
    # Served by the next tick of the one-second timer, however late a loaded machine makes it.
    assert page.execute_script("return window.shownAt - window.pressedAt") == 1


def test_an_italian_browser_shows_the_decimal_comma(italian_browser):
    open_page(italian_browser, PAGE.as_uri())
    typical_use(italian_browser)
    assert text_of(italian_browser, "Label11") == "1,29"
    assert text_of(italian_browser, "Label20") == "2,"
    # What is typed is read with the point whatever the language.
    type_into(italian_browser, "Text4", "\b\b2.5")
    press(italian_browser, "Command3")
    assert text_of(italian_browser, "Label20") == ",5"


@pytest.mark.parametrize("keys, shown", [
    ("0123456789.-", "0123456789.-"),
    ("1a2", "12"),
    ("3,5", "35"),
    ("4 5", "45"),
    ("x9é€", "9"),
    ("12" + Keys.BACKSPACE + "3", "13"),
    ("7" + Keys.ENTER + Keys.ESCAPE, "7"),
    ("8" + Keys.LEFT + "9" + Keys.DELETE, "9"),
])
def test_the_key_filter_admits_what_a_number_needs(page, keys, shown):
    element = type_into(page, "Text1", keys)
    assert element.get_attribute("value") == shown


def test_control_letters_are_discarded_and_ctrl_h_deletes(page):
    element = type_into(page, "Text3", "123")
    for letter in "acvx":
        element.send_keys(Keys.CONTROL, letter)
    assert value_of(page, "Text3") == "123"
    element.send_keys(Keys.CONTROL, "h")
    assert value_of(page, "Text3") == "12"


def test_a_paste_is_not_typed_and_reads_leniently(page):
    # Text an input method commits passes the filter character by character.
    page.find_element("id", "Text1").click()
    page.execute_cdp_cmd("Input.insertText", {"text": "1x0,"})
    assert value_of(page, "Text1") == "10"
    page.execute_cdp_cmd("Input.insertText", {"text": "5"})
    assert value_of(page, "Text1") == "105"
    page.execute_script("""
        const entry = document.getElementById('Text1');
        entry.value = '  1 0,5x';
        entry.dispatchEvent(new Event('input'));""")
    press(page, "Command1")
    assert text_of(page, "Label11") == "1.29"


def test_a_pfa_above_the_limit_empties_the_entry_and_shows_the_last_q(page):
    press(page, "Command1")
    assert text_of(page, "Label11") == "."
    type_into(page, "Text1", "5")
    press(page, "Command1")
    assert text_of(page, "Label11") == "1.65"
    type_into(page, "Text1", "0")
    press(page, "Command1")
    assert value_of(page, "Text1") == ""
    assert text_of(page, "Label11") == "1.65"


def test_an_empty_bw_leaves_d_as_it_was(page):
    typical_use(page)
    page.find_element("id", "Text3").clear()
    press(page, "Command3")
    assert text_of(page, "Label20") == ""
    press(page, "Command4")
    assert wait_for(lambda: text_of(page, "Label27") == "   54.95", 3)


def test_a_d_beyond_40_leaves_the_display_blank_and_the_button_green(page):
    type_into(page, "Text1", "10")
    press(page, "Command1")
    type_into(page, "Text3", "100000")
    type_into(page, "Text4", "10")
    type_into(page, "Text6", "-15")
    press(page, "Command3")
    assert text_of(page, "Label20") == "2000."
    press(page, "Command4")
    assert wait_for(lambda: back_colour(page, "Command4") == GREEN, 3)
    assert text_of(page, "Label27") == ""


def test_two_clicks_within_a_second_give_one_calculation(page):
    typical_use(page)
    page.execute_script("""
        const display = document.getElementById('Label27');
        window.writes = 0;
        new MutationObserver(() => { if (display.textContent !== '') ++window.writes; })
            .observe(display, {childList: true, characterData: true, subtree: true});""")
    # Both in one task, so that no tick can fall between them however loaded the machine.
    page.execute_script("const button = document.getElementById('Command4');"
                        "button.click(); button.click();")
    assert wait_for(lambda: back_colour(page, "Command4") == GREEN, 3)
    time.sleep(1.2)
    assert page.execute_script("return window.writes") == 1


def test_reset_clears_the_window_but_not_the_stored_values(page):
    typical_use(page)
    press(page, "Command4")
    assert wait_for(lambda: text_of(page, "Label27") == "   54.95", 3)
    press(page, "Command2")
    for name in ("Label11", "Label20", "Label27"):
        assert text_of(page, name) == ""
    for name in ("Text1", "Text3", "Text4", "Text6"):
        assert value_of(page, name) == ""
    # Reset between the click and the tick does not cancel the request: both in one task, so
    # that no tick falls between them.
    page.execute_script("document.getElementById('Command4').click();"
                        "document.getElementById('Command2').click();")
    assert wait_for(lambda: text_of(page, "Label27") == "   54.95", 3)


def test_the_window_opens_with_the_focus_on_the_q_button_and_tabs_in_its_order(page, layout):
    order = [row["name"] for row in sorted(layout["controls"], key=lambda row: row["focusOrder"])
             if row["focusOrder"] >= 0]
    assert page.switch_to.active_element.get_attribute("id") == order[0]
    seen = [order[0]]
    for _ in order[1:]:
        page.switch_to.active_element.send_keys(Keys.TAB)
        seen.append(page.switch_to.active_element.get_attribute("id"))
    assert seen == order


def test_return_and_space_press_the_buttons(page):
    type_into(page, "Text1", "10")
    button = page.find_element("id", "Command1")
    page.execute_script("arguments[0].focus()", button)
    button.send_keys(Keys.RETURN)
    assert text_of(page, "Label11") == "1.29"
    page.execute_script("document.getElementById('Label11').textContent = ''")
    button.send_keys(Keys.SPACE)
    assert text_of(page, "Label11") == "1.29"


def test_the_link_keeps_the_inputs_and_opening_it_shows_the_results(browser):
    open_page(browser, PAGE.as_uri())
    typical_use(browser)
    link = browser.current_url
    assert link.endswith("#Text1=10&Text3=1000&Text4=10&Text6=-20")
    browser.get("about:blank")
    open_page(browser, link)
    assert text_of(browser, "Label11") == "1.29"
    assert text_of(browser, "Label20") == "2."
    assert wait_for(lambda: text_of(browser, "Label27") == "   54.95", 3)
    assert value_of(browser, "Text6") == "-20"


def test_a_typed_comma_says_why_it_did_not_land(page, layout):
    element = type_into(page, "Text1", "10,")
    assert value_of(page, "Text1") == "10"
    hint = page.find_element("id", "DecimalPointHint")
    assert hint.is_displayed()
    assert hint.text == layout["decimalPointHint"]
    assert hint.get_attribute("role") == "alert"
    assert element.get_attribute("aria-describedby") == "DecimalPointHint"
    # Just below the entry.
    assert 0 < hint.rect["y"] - (element.rect["y"] + element.rect["height"]) <= 4
    element.send_keys("5")
    assert not hint.is_displayed()
    assert element.get_attribute("aria-describedby") is None
    element.send_keys(",")
    assert hint.is_displayed()
    page.find_element("id", "Text3").click()
    assert not hint.is_displayed()


def test_hostile_entries_are_answered_as_the_window_answers_them(page):
    # A pasted million digits reads as a number far above the limit: the entry is emptied.
    page.execute_script("""
        const entry = document.getElementById('Text1');
        entry.value = '1' + '0'.repeat(1000000);
        entry.dispatchEvent(new Event('input'));""")
    press(page, "Command1")
    assert value_of(page, "Text1") == ""
    assert text_of(page, "Label11") == "."
    # A d beyond the range of a double is no d: the display stays blank and d keeps its value.
    type_into(page, "Text3", "1000")
    type_into(page, "Text4", "10")
    type_into(page, "Text6", "5000")
    press(page, "Command3")
    assert text_of(page, "Label20") == ""
    assert page.execute_script("return kalvestro.State().d") == 0
    assert page.get_log("browser") == []


def test_the_link_holds_every_key_of_fast_typing_while_the_entry_keeps_the_focus(page):
    # Chromium ignores a page's URL changes past 200 in 10 s: one key, one change would lose the
    # last ones. 400 keys at once, far quicker than that.
    digits = "1234567890" * 40
    entry = page.find_element("id", "Text3")
    entry.click()
    entry.send_keys(digits)
    assert value_of(page, "Text3") == digits
    assert wait_for(lambda: page.current_url.endswith("#Text3=" + digits))
    assert page.switch_to.active_element == entry
    # Opened again, the link gives the same entry.
    link = page.current_url
    page.get("about:blank")
    open_page(page, link)
    assert value_of(page, "Text3") == digits


def screenshot_of(driver, element, margin=6):
    """The element as shown, with what is drawn just around it (an outline), without the caret,
    which blinks."""
    driver.execute_script("document.documentElement.style.caretColor = 'transparent'")
    whole = Image.open(io.BytesIO(driver.get_screenshot_as_png())).convert("RGB")
    rect = driver.execute_script("return arguments[0].getBoundingClientRect().toJSON()", element)
    return whole.crop((round(rect["left"]) - margin, round(rect["top"]) - margin,
                       round(rect["right"]) + margin, round(rect["bottom"]) + margin))


def looks_different(before, after):
    """Whether the two pictures of one element differ in enough pixels for an eye to see it."""
    changed = numpy.any(numpy.asarray(before) != numpy.asarray(after), axis=2)
    return changed.sum() >= 20


def tab_to(driver, layout, kind):
    """Tabs from the first control to the first one of this kind, as a keyboard user gets there."""
    order = sorted((row for row in layout["controls"] if row["focusOrder"] >= 0),
                   key=lambda row: row["focusOrder"])
    name = next(row["name"] for row in order if row["kind"] == kind)
    while driver.switch_to.active_element.get_attribute("id") != name:
        driver.switch_to.active_element.send_keys(Keys.TAB)
    return driver.find_element("id", name)


def test_the_picture_frame_shows_its_focus(page, layout):
    frame = page.find_element("id", next(row["name"] for row in layout["controls"]
                                         if row["kind"] == "pictureBox"))
    unfocused = screenshot_of(page, frame)
    focused = tab_to(page, layout, "pictureBox")
    assert focused == frame
    assert looks_different(unfocused, screenshot_of(page, frame))


@pytest.fixture()
def forced_colours(page):
    """The page in forced colours, as a high-contrast theme shows it."""
    page.execute_cdp_cmd("Emulation.setEmulatedMedia",
                         {"features": [{"name": "forced-colors", "value": "active"}]})
    assert page.execute_script("return matchMedia('(forced-colors: active)').matches")
    yield page
    page.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


def test_in_forced_colours_a_busy_button_and_a_focused_entry_still_show(forced_colours):
    page = forced_colours
    button = page.find_element("id", "Command4")
    idle = screenshot_of(page, button)
    # Busy until the timer's next tick: a picture taken while it is busy before and after.
    busy = None
    while busy is None:
        assert wait_for(lambda: back_colour(page, "Command4") == GREEN, 3)
        page.execute_script("arguments[0].click(); arguments[0].blur()", button)
        picture = screenshot_of(page, button)
        busy = picture if back_colour(page, "Command4") == RED else None
    assert looks_different(idle, busy)
    entry = page.find_element("id", "Text3")
    unfocused = screenshot_of(page, entry)
    entry.click()
    assert looks_different(unfocused, screenshot_of(page, entry))
