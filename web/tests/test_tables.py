"""kalvestro-table's view: its downloads are what the program prints, its chart is the program's
picture, its refusals are the program's words, every row of a long table is reachable while the
page stays responsive, and memory running out is said as the program says it."""

import json
import os
import pathlib
import subprocess
import time

import pytest
from selenium.webdriver.common.keys import Keys

from conftest import PAGE, chromium, load_factor, open_page, text_of, wait_for
from test_browser_record import AXE, requests_sent
from test_window import press, typical_use

TABLE = os.environ["KALVESTRO_TABLE"]
ORACLE = os.environ["KALVESTRO_WEB_ORACLE"]
SECONDS = 60


def kalvestro_table(*arguments):
    return subprocess.run([TABLE, *arguments], capture_output=True, check=False)


@pytest.fixture(scope="module")
def downloads(tmp_path_factory):
    return tmp_path_factory.mktemp("downloads")


@pytest.fixture(scope="module")
def tables_browser(downloads):
    driver = chromium()
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": str(downloads)})
    yield driver
    driver.quit()


def fields_of(arguments):
    """--name value pairs of a command line as the view's fields."""
    return {arguments[i][2:]: arguments[i + 1] for i in range(0, len(arguments), 2)}


def open_view(driver):
    # A fresh page: from the same page, a new fragment alone would not load it again.
    driver.get("about:blank")
    open_page(driver, PAGE.as_uri() + "#view=tables")
    driver.get_log("browser")


def open_tables(driver, command, fields):
    """The view opened as a user types it: the command chosen, each field typed, then Compute."""
    open_view(driver)
    ask(driver, command, fields)


def ask(driver, command, fields):
    driver.find_element("id", "command-" + command).click()
    for name, text in fields.items():
        element = driver.find_element("id", "option-" + name)
        if element.tag_name == "select":
            driver.execute_script("arguments[0].value = arguments[1];"
                                  "arguments[0].dispatchEvent(new Event('change', {bubbles: true}))",
                                  element, text)
        else:
            element.clear()
            element.send_keys(text)
    driver.find_element("id", "table-compute").click()


def status(driver):
    return driver.execute_script("return document.getElementById('table-status').textContent")


def finished(driver):
    return wait_for(lambda: driver.execute_script(
        "return document.getElementById('tables').getAttribute('aria-busy') === 'false'"
        " && document.getElementById('table-status').textContent !== 'Computing'"), SECONDS)


def downloaded(directory, name):
    path = directory / name
    assert wait_for(lambda: path.exists() and not any(directory.glob("*.crdownload")), SECONDS)
    data = path.read_bytes()
    path.unlink()
    return data


REQUESTS = [
    ["sweep", "--pfa", "10,1", "--bw", "1000", "--rc", "10", "--snr", "-40:0:0.1"],
    ["sweep", "--pfa", "1", "--d", "0:40:0.5"],
    ["sweep", "--pfa", "0.5,2", "--bw", "1e3,2000", "--rc", "0.5,10", "--snr", "-25:-15:0.25"],
    ["sweep", "--pfa", "49.5", "--bw", "1", "--rc", "1", "--snr", "-30,0,12.5,300"],
    ["required", "--pfa", "1,10", "--pd", "50,90,99", "--bw", "1000", "--rc", "10"],
    ["required", "--pfa", "1", "--pd", "90", "--bw", "1000", "--rc", "10"],
    ["required", "--pfa", "0.01,49.5", "--pd", "0.5,1,99.99,100", "--bw", "1,1e4", "--rc", "0.1"],
]
FORMATS = [("csv", "csv"), ("json", "json"), ("markdown", "md")]


@pytest.mark.parametrize("request_line", REQUESTS, ids=[" ".join(r) for r in REQUESTS])
def test_each_download_is_what_kalvestro_table_prints(tables_browser, downloads, request_line):
    command, *arguments = request_line
    open_tables(tables_browser, command, fields_of(arguments))
    assert finished(tables_browser), status(tables_browser)
    for format_name, extension in FORMATS:
        tables_browser.find_element("id", "download-" + format_name).click()
        printed = kalvestro_table(command, *arguments, "--format", format_name)
        assert printed.returncode == 0
        assert downloaded(downloads, f"kalvestro-{command}.{extension}") == printed.stdout, \
            format_name
    # The table shown is the markdown's, cell for cell, row after row as PageDown brings them.
    rows = markdown_rows(kalvestro_table(command, *arguments, "--format", "markdown").stdout)
    assert every_row_by_keys(tables_browser) == [rows[place] for place in sorted(rows)]
    assert tables_browser.get_log("browser") == []


def markdown_rows(markdown):
    """The cells of each row of a markdown table by its place as assistive technology counts it:
    the heading is row 1, the first row of numbers row 2."""
    lines = [line for line in markdown.decode().splitlines() if line.startswith("|")]
    del lines[1]
    return {place: [cell.strip() for cell in line.split("|")[1:-1]]
            for place, line in enumerate(lines, start=1)}


def shown_rows(driver):
    """The rows in the document, by their aria-rowindex, and the table's aria-rowcount."""
    return driver.execute_script("""
        const table = document.getElementById('table-rows');
        return [Number(table.getAttribute('aria-rowcount')), [...table.querySelectorAll('tr')].map(
            (row) => [Number(row.getAttribute('aria-rowindex')),
                      [...row.children].map((cell) => cell.textContent)])];""")


def every_row_by_keys(driver):
    box = driver.find_element("id", "table-box")
    box.send_keys(Keys.HOME)
    count, shown = shown_rows(driver)
    seen = dict(shown)
    while max(seen) < count:
        before = max(seen)
        box.send_keys(Keys.PAGE_DOWN)
        seen.update(shown_rows(driver)[1])
        assert max(seen) > before, "PageDown moved no further"
    assert sorted(seen) == list(range(1, count + 1))
    return [seen[place] for place in sorted(seen)]


# 800,004 rows: more than the box's scroll length has pixels for at one a row.
LONG = ["--pfa", "1,2,5,10", "--d", "0:40:0.0002"]


def test_every_row_of_a_long_table_is_reachable_and_the_page_stays_light(tables_browser):
    open_tables(tables_browser, "sweep", fields_of(LONG))
    assert finished(tables_browser)
    assert status(tables_browser) == "sweep: 800004 rows"
    rows = markdown_rows(kalvestro_table("sweep", *LONG, "--format", "markdown").stdout)
    box = tables_browser.find_element("id", "table-box")

    def check(first=None, last=None):
        count, shown = shown_rows(tables_browser)
        assert count == 800005 == len(rows)
        heading, *body = shown
        assert heading == [1, rows[1]]
        places = [place for place, _ in body]
        assert places == list(range(places[0], places[0] + len(body)))
        assert first is None or places[0] == first
        assert last is None or places[-1] == last
        for place, cells in body:
            assert cells == rows[place], place
        # A screenful of elements, whatever the length.
        assert 10 <= len(body) <= 100
        assert tables_browser.execute_script(
            "return document.getElementsByTagName('*').length") < 1500
        return places

    places = check(first=2)
    shown = len(places)
    assert text_of(tables_browser, "table-position") == f"rows 1 to {shown} of 800004"
    box.send_keys(Keys.END)
    check(last=800005)
    assert text_of(tables_browser, "table-position") == \
        f"rows {800004 - shown + 1} to 800004 of 800004"
    box.send_keys(Keys.PAGE_UP)
    check(last=800005 - shown + 1)
    box.send_keys(Keys.ARROW_UP)
    check(last=800005 - shown)
    # The scroll bar's middle is the table's.
    tables_browser.execute_script(
        "const box = arguments[0]; box.scrollTop = (box.scrollHeight - box.clientHeight) / 2",
        box)
    assert wait_for(lambda: shown_rows(tables_browser)[1][1][0] != 800005 - 2 * shown + 1)
    middle = check()[0]
    assert abs(middle - 400003) < shown
    box.send_keys(Keys.PAGE_DOWN)
    check(first=middle + shown - 1)
    box.send_keys(Keys.ARROW_DOWN)
    check(first=middle + shown)
    box.send_keys(Keys.HOME)
    check(first=2)
    # Scrolled a frame at a time from end to end, the page's timers keep their pace.
    gaps = tables_browser.execute_async_script("""
        const [box, done] = arguments; const gaps = []; let last = performance.now();
        const ticker = setInterval(() => { const now = performance.now();
            gaps.push(now - last); last = now; }, 20);
        let frame = 0;
        const step = () => {
            box.scrollTop = (box.scrollHeight - box.clientHeight) * frame / 200;
            if (++frame <= 200) requestAnimationFrame(step);
            else { clearInterval(ticker); done(gaps); } };
        requestAnimationFrame(step);""", box)
    assert len(gaps) > 10
    assert max(gaps) < 500 * load_factor()
    assert wait_for(lambda: shown_rows(tables_browser)[1][-1][0] == 800005)
    check(last=800005)
    assert tables_browser.get_log("browser") == []


def test_a_download_is_of_the_table_shown_whatever_is_typed_since(tables_browser, downloads):
    arguments = ["--pfa", "10", "--d", "0:40:0.5"]
    open_tables(tables_browser, "sweep", fields_of(arguments))
    assert finished(tables_browser), status(tables_browser)
    tables_browser.find_element("id", "option-pfa").send_keys(",1")
    tables_browser.find_element("id", "command-required").click()
    tables_browser.find_element("id", "download-csv").click()
    printed = kalvestro_table("sweep", *arguments, "--format", "csv")
    assert downloaded(downloads, "kalvestro-sweep.csv") == printed.stdout


REFUSED = [
    ["sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "-22:-20:0"],
    ["sweep", "--pfa", "60", "--d", "1"],
    ["sweep", "--pfa", "10", "--bw", "1000", "--rc", "10"],
    ["sweep", "--pfa", "10", "--d", "1", "--bw", "1000"],
    ["sweep", "--pfa", "0.001:49:0.001", "--bw", "1000", "--rc", "10", "--snr", "-30:0:0.1"],
    ["sweep", "--pfa", "1", "--bw", "1e300", "--rc", "1e300", "--snr", "0"],
    ["required", "--pfa", "1", "--pd", "101", "--bw", "1000", "--rc", "ten"],
    ["roc", "--pfa", "1", "--bw", "1000", "--rc", "10", "--snr", "-20"],
    ["roc", "--x", "pfa", "--d", "1:13:1"],
    ["roc", "--x", "pfa", "--d", "1", "--size", "10x10"],
]


@pytest.mark.parametrize("request_line", REFUSED, ids=[" ".join(r) for r in REFUSED])
def test_refusals_are_the_programs_beside_the_field(tables_browser, request_line):
    command, *arguments = request_line
    fields = fields_of(arguments)
    open_tables(tables_browser, command, fields)
    assert finished(tables_browser), status(tables_browser)
    printed = kalvestro_table(command, *arguments, *(["--out", "kalvestro-roc.svg"]
                                                     if command == "roc" else []))
    assert printed.returncode == 2
    reason = printed.stderr.decode().removeprefix("kalvestro-table: ").removesuffix("\n")
    # Beside the first field the reason names.
    named = reason.split(":")[0].split(", ")[0].removeprefix("--")
    assert tables_browser.execute_script(
        "return document.getElementById(arguments[0]).textContent",
        f"option-{named}-refusal") == reason
    assert tables_browser.find_element("id", f"option-{named}").get_attribute(
        "aria-invalid") == "true"
    assert status(tables_browser) == "Refused: " + reason
    assert tables_browser.get_log("browser") == []


def test_more_than_a_million_rows_are_refused_as_by_the_program(tables_browser):
    arguments = ["--pfa", "1,2", "--d", "0:40:0.00008"]
    open_tables(tables_browser, "sweep", fields_of(arguments))
    assert finished(tables_browser)
    printed = kalvestro_table("sweep", *arguments).stderr.decode()
    assert "more than 1000000 rows" in printed
    assert status(tables_browser) == "Refused: " + printed.removeprefix(
        "kalvestro-table: ").removesuffix("\n")


def picture_of_the_program(arguments):
    lines = "\n".join(f"{arguments[i][2:]}={arguments[i + 1]}" for i in range(0, len(arguments), 2))
    answer = subprocess.run([ORACLE, "picture"], input=lines + "\nout=kalvestro-roc.svg\n",
                            capture_output=True, text=True, check=True)
    return json.loads(answer.stdout)


CHARTS = [
    ["--pfa", "0.1,1,10", "--bw", "1000", "--rc", "10", "--snr", "-30:-10:0.05"],
    ["--x", "pfa", "--d", "1,4,9,16,25"],
    ["--x", "pfa", "--bw", "1000", "--rc", "10,20", "--snr", "-20,-15", "--pfa", "0.01:49:0.01"],
    ["--pfa", "1", "--bw", "1000", "--rc", "10", "--snr", "-30:-10:0.5", "--y-scale", "normal",
     "--title", "Sonar «ROC» & co", "--size", "1600x1000"],
]


@pytest.mark.parametrize("arguments", CHARTS, ids=[" ".join(c) for c in CHARTS])
def test_the_chart_draws_the_programs_series(tables_browser, downloads, arguments):
    open_tables(tables_browser, "roc", fields_of(arguments))
    assert finished(tables_browser), status(tables_browser)
    picture = tables_browser.execute_script("return kalvestroTables.picture")
    assert picture == picture_of_the_program(arguments)
    # Every line of the picture is a path of the SVG, in the palette's colour, dashed for the
    # exact theory; the palette is the program's colour-blind-safe twelve.
    paths = tables_browser.execute_script("""
        return [...document.querySelectorAll('#chart path')].map((p) => ({
            colour: Number(p.dataset.colour), stroke: p.getAttribute('stroke'),
            dashed: p.hasAttribute('stroke-dasharray'),
            moves: (p.getAttribute('d').match(/[ML]/g) || []).length}));""")
    palette = tables_browser.execute_script("return kalvestro.ProgramOptions().palette")
    assert len(palette) == 12 and palette[0] == 0x332288
    assert len(paths) == len(picture["lines"])
    for path, line in zip(paths, picture["lines"]):
        assert path["colour"] == line["colour"]
        assert path["stroke"] == "#%06x" % palette[line["colour"]]
        assert path["dashed"] == line["dashed"]
        drawn = sum(1 for y in line["points"][1::2] if y is not None)
        assert path["moves"] == drawn
    tables_browser.find_element("id", "download-svg").click()
    svg = downloaded(downloads, "kalvestro-roc.svg")
    assert svg.startswith(b'<?xml version="1.0" encoding="UTF-8"?>\n<svg')
    assert picture["title"].replace("&", "&amp;").encode() in svg
    tables_browser.find_element("id", "download-png").click()
    png = downloaded(downloads, "kalvestro-roc.png")
    assert png.startswith(b"\x89PNG\r\n\x1a\n")
    width, height = int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")
    assert (width, height) == (picture["width"], picture["height"])
    assert tables_browser.get_log("browser") == []


def chart_texts(driver):
    """Each text of the chart: what it says and its box on the picture, transforms applied."""
    return driver.execute_script("""
        const chart = document.getElementById('chart').getBoundingClientRect();
        return [...document.querySelectorAll('#chart text')].map((t) => {
          const box = t.getBoundingClientRect();
          return {text: t.textContent, bold: t.getAttribute('font-weight') === 'bold',
                  left: box.left - chart.left, top: box.top - chart.top,
                  right: box.right - chart.left, bottom: box.bottom - chart.top};
        });""")


def plot_frame(driver):
    return driver.execute_script("""
        const chart = document.getElementById('chart').getBoundingClientRect();
        const box = document.querySelector('#chart rect[stroke]').getBoundingClientRect();
        return {left: box.left - chart.left, top: box.top - chart.top,
                right: box.right - chart.left, bottom: box.bottom - chart.top};""")


LAYOUTS = [
    ["--x", "pfa", "--d", "1,4,9,16,25"],
    ["--x", "pfa", "--d", "1:12:1", "--size", "300x600"],
    ["--pfa", "0.1,1,10", "--bw", "1000", "--rc", "10", "--snr", "-30:-10:0.05",
     "--size", "400x500", "--title", "p(Riv.) of a receiver integrating over RC 10 s, BW 1000 Hz"],
]


@pytest.mark.parametrize("arguments", LAYOUTS, ids=[" ".join(c) for c in LAYOUTS])
def test_the_chart_is_laid_out_as_the_programs(tables_browser, arguments):
    open_tables(tables_browser, "roc", fields_of(arguments))
    assert finished(tables_browser), status(tables_browser)
    picture = tables_browser.execute_script("return kalvestroTables.picture")
    texts = chart_texts(tables_browser)
    frame = plot_frame(tables_browser)
    # Every text whole on the picture, none over another (a text's box holds its line's room
    # above and below the letters: the axes' first labels may share a corner of a few pixels).
    for box in texts:
        assert 0 <= box["left"] and box["right"] <= picture["width"], box
        assert 0 <= box["top"] and box["bottom"] <= picture["height"], box
    corner = 4
    for i, a in enumerate(texts):
        for b in texts[i + 1:]:
            across = min(a["right"], b["right"]) - max(a["left"], b["left"])
            down = min(a["bottom"], b["bottom"]) - max(a["top"], b["top"])
            assert across <= corner or down <= corner, (a, b)
    # The title above the plot, the legend below it, as the program draws them.
    labels = {entry["label"] for entry in picture["legend"]}
    legend = [box for box in texts if box["text"] in labels | {picture["solidMeans"],
                                                              picture["dashedMeans"]}]
    assert legend and all(box["top"] >= frame["bottom"] for box in legend)
    title = [box for box in texts if box["bold"]]
    assert " ".join(box["text"] for box in title) == picture["title"]
    assert title and all(box["bottom"] <= frame["top"] for box in title)
    if arguments == LAYOUTS[0]:
        # docs/roc-pfa.png: the five curves' entries on one row, what the strokes mean above it.
        rows = {round(box["top"]) for box in legend if box["text"] in labels}
        assert len(rows) == 1
        assert max(box["top"] for box in legend if box["text"] not in labels) < min(rows)


def refusal_reason(driver):
    return status(driver).removeprefix("Refused: ")


TOO_SMALL = [
    ["--pfa", "0.01,0.02,0.05,0.1,0.2,0.5,1,2,5,10,20,49.5", "--bw", "1000", "--rc", "10",
     "--snr", "-30:-10:1", "--size", "300x300"],
    ["--x", "pfa", "--d", "1", "--size", "300x300", "--title", " ".join(["long"] * 60)],
]


@pytest.mark.parametrize("arguments", TOO_SMALL, ids=[" ".join(c)[:60] for c in TOO_SMALL])
def test_a_chart_too_small_is_refused_in_the_programs_words(tables_browser, arguments):
    open_tables(tables_browser, "roc", fields_of(arguments))
    assert finished(tables_browser), status(tables_browser)
    reason = refusal_reason(tables_browser)
    printed = kalvestro_table("roc", *arguments, "--out", "kalvestro-roc.svg")
    assert printed.returncode == 2
    program = printed.stderr.decode().removeprefix("kalvestro-table: ").removesuffix("\n")
    # The same option blamed in the same words; the size offered is measured with each one's fonts.
    assert reason.split("; ")[0] == program.split("; ")[0]
    named = reason.split(":")[0].removeprefix("--")
    assert tables_browser.find_element("id", f"option-{named}").get_attribute(
        "aria-invalid") == "true"
    offered = reason.removeprefix(reason.split("; ")[0] + "; --size ").removesuffix(" holds it")
    width, height = (int(side) for side in offered.split("x"))
    # The size offered draws, and the one a pixel lower is still refused.
    for tried, drawn in ((height, True), (height - 1, False)):
        fields = fields_of(arguments) | {"size": f"{width}x{tried}"}
        open_tables(tables_browser, "roc", fields)
        assert finished(tables_browser), status(tables_browser)
        assert status(tables_browser).startswith("roc: ") == drawn, status(tables_browser)


def test_a_long_sweep_shows_progress_and_leaves_the_page_responsive(tables_browser):
    open_tables(tables_browser, "sweep", fields_of(["--pfa", "1,2,5,10", "--d", "0:40:0.0004"]))
    # While the worker writes 400,004 rows, the page's own timers keep their pace.
    tables_browser.execute_script("""
        window.gaps = []; let last = performance.now();
        window.ticker = setInterval(() => { const now = performance.now();
            gaps.push(now - last); last = now; }, 20);""")
    assert wait_for(lambda: status(tables_browser).startswith("Writing: "), SECONDS)
    progress = tables_browser.execute_script(
        "return document.getElementById('table-progress').value")
    assert 0 < progress < 1
    # Typing goes on meanwhile.
    entry = tables_browser.find_element("id", "option-pfa")
    entry.send_keys(",20")
    assert entry.get_attribute("value") == "1,2,5,10,20"
    assert finished(tables_browser)
    assert status(tables_browser) == "sweep: 400004 rows"
    gaps = tables_browser.execute_script("clearInterval(ticker); return gaps")
    assert len(gaps) > 10
    assert max(gaps) < 500 * load_factor()
    assert tables_browser.get_log("browser") == []


def test_stop_drops_a_long_table(tables_browser):
    open_tables(tables_browser, "sweep", fields_of(["--pfa", "1,2,5,10", "--d", "0:40:0.0004"]))
    assert wait_for(lambda: status(tables_browser).startswith("Writing: "), SECONDS)
    tables_browser.find_element("id", "table-stop").click()
    assert wait_for(lambda: status(tables_browser) == "Stopped", 5)
    tables_browser.find_element("id", "option-pfa").clear()
    tables_browser.find_element("id", "option-pfa").send_keys("10")
    tables_browser.find_element("id", "option-d").clear()
    tables_browser.find_element("id", "option-d").send_keys("2")
    tables_browser.find_element("id", "table-compute").click()
    assert wait_for(lambda: status(tables_browser) == "sweep: 1 row", SECONDS)


def test_the_link_keeps_the_views_inputs(tables_browser):
    open_tables(tables_browser, "required", {"pfa": "1", "pd": "90", "bw": "1000", "rc": "10"})
    assert finished(tables_browser)
    link = tables_browser.current_url
    assert "view=tables" in link and "command=required" in link and "pd=90" in link
    tables_browser.get("about:blank")
    open_page(tables_browser, link)
    assert wait_for(lambda: status(tables_browser) == "required: 4 rows", SECONDS)
    assert tables_browser.execute_script(
        "return document.getElementById('option-pd').value") == "90"


def program_out_of_memory():
    """What kalvestro-table says when its memory runs out: given just the address space it needs to
    start, a sweep of a million points cannot be held."""
    def run(limit, *arguments):
        return subprocess.run(["prlimit", f"--as={limit}", "--", TABLE, *arguments],
                              capture_output=True, check=False)

    step = 2_000_000
    limit = 20_000_000
    while run(limit, "--version").returncode != 0:
        limit += step
        assert limit < 1_000_000_000
    printed = run(limit + step, "sweep", "--pfa", "10", "--d", "0:9.99999:0.00001",
                  "--format", "csv")
    assert printed.returncode == 1
    return printed.stderr.decode().removeprefix("kalvestro-table: ").removesuffix("\n")


# The tables' core given 32 MiB, twice what it starts with: a 200,002-row markdown table fits,
# the json of it and an 800,004-row table do not.
SMALL_MEMORY = 32 * 2**20
MIDDLING = ["--pfa", "1,2", "--d", "0:40:0.0004"]


def give_the_worker(driver, memory):
    driver.execute_script("kalvestroTables.client.memoryMaximum = arguments[0]", memory)


def nothing_shown(driver):
    return driver.execute_script("""
        return [document.getElementById('table-output').childElementCount,
                document.getElementById('table-downloads').childElementCount,
                document.getElementById('table-progress').hidden,
                document.getElementById('table-stop').disabled]""") == [0, 0, True, True]


def test_memory_running_out_is_said_in_the_programs_words_and_the_page_goes_on(
        tables_browser, downloads):
    words = program_out_of_memory()
    assert words == "out of memory"
    open_view(tables_browser)
    full = tables_browser.execute_script("return kalvestroTables.client.memoryMaximum")
    assert full == 2 * 2**30
    give_the_worker(tables_browser, SMALL_MEMORY)
    ask(tables_browser, "sweep", fields_of(LONG))
    assert finished(tables_browser)
    assert status(tables_browser) == "Failed: " + words
    assert nothing_shown(tables_browser)
    # The next question goes to a fresh worker, with as little memory: what fits is shown whole.
    ask(tables_browser, "sweep", fields_of(MIDDLING))
    assert finished(tables_browser)
    assert status(tables_browser) == "sweep: 200002 rows"
    # A download that runs out is no file at all; the table shown stays, and the next download
    # is whole.
    tables_browser.find_element("id", "download-json").click()
    assert finished(tables_browser)
    assert wait_for(lambda: status(tables_browser) == "Failed: " + words, SECONDS)
    time.sleep(1)
    assert list(downloads.iterdir()) == []
    assert shown_rows(tables_browser)[0] == 200003
    tables_browser.find_element("id", "download-markdown").click()
    markdown = kalvestro_table("sweep", *MIDDLING, "--format", "markdown").stdout
    assert downloaded(downloads, "kalvestro-sweep.md") == markdown
    # With all its memory again, the long table is shown.
    give_the_worker(tables_browser, full)
    ask(tables_browser, "sweep", fields_of(LONG))
    assert finished(tables_browser)
    assert status(tables_browser) == "sweep: 800004 rows"
    # The window goes on as ever.
    tables_browser.find_element("id", "to-window").click()
    typical_use(tables_browser)
    press(tables_browser, "Command4")
    assert wait_for(lambda: text_of(tables_browser, "Label27") == "   54.95", 3)
    assert tables_browser.get_log("browser") == []


@pytest.mark.parametrize("where", ["file", "server"])
def test_the_view_asks_for_nothing_and_axe_finds_no_violation(where, server):
    driver = chromium()
    try:
        url = PAGE.as_uri() if where == "file" else server.url
        del server.asked[:]
        driver.get_log("performance")
        open_page(driver, url + "#view=tables&command=roc&x=pfa&d=1,4")
        assert wait_for(lambda: status(driver) == "roc: 2 curves", SECONDS)
        driver.find_element("id", "command-sweep").click()
        driver.find_element("id", "option-pfa").send_keys("1")
        driver.find_element("id", "option-d").clear()
        driver.find_element("id", "option-d").send_keys("0:40:0.01")
        driver.find_element("id", "table-compute").click()
        assert wait_for(lambda: status(driver) == "sweep: 4001 rows", SECONDS)
        # The document, its own pictures, and the worker made from its own scripts: nothing from
        # a server but the page itself.
        sent = requests_sent(driver)
        assert sent[0].startswith(url)
        assert all(other.startswith(("data:image/", "blob:")) for other in sent[1:])
        assert server.asked == ([] if where == "file" else ["/" + PAGE.name])
        assert driver.execute_script(
            "return performance.getEntriesByType('resource').filter("
            "(e) => !e.name.startsWith('blob:')).length") == 0
        driver.execute_script(AXE.read_text(encoding="utf-8"))
        violations = driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document.getElementById('tables')).then((results) => done(
                results.violations.map((v) => ({id: v.id, nodes: v.nodes.map((n) => n.target)}))));""")
        assert violations == []
        assert driver.get_log("browser") == []
    finally:
        driver.quit()


def record_statuses(driver):
    """From now on, each text the status takes, in turn."""
    driver.execute_script("""
        const status = document.getElementById('table-status');
        window.statuses = [];
        new MutationObserver(() => statuses.push(status.textContent))
            .observe(status, {childList: true, characterData: true, subtree: true});""")


def statuses(driver):
    return driver.execute_script("return statuses")


def test_a_second_download_waits_for_the_first_and_each_is_said_as_it_happened(tables_browser,
                                                                             downloads):
    open_tables(tables_browser, "sweep", fields_of(LONG))
    assert finished(tables_browser), status(tables_browser)
    record_statuses(tables_browser)
    # csv, json, csv again, in one task: each later click comes while the csv is written, however
    # quick the machine.
    tables_browser.execute_script("""
        for (const format of ['csv', 'json', 'csv']) {
          document.getElementById('download-' + format).click();
        }""")
    for format_name, extension in [("csv", "csv"), ("json", "json")]:
        printed = kalvestro_table("sweep", *LONG, "--format", format_name).stdout
        assert downloaded(downloads, "kalvestro-sweep." + extension) == printed
    assert finished(tables_browser)
    said = statuses(tables_browser)
    assert not any("Stopped" in text for text in said), said
    assert "kalvestro-sweep.csv is being written already" in said
    assert "Downloaded kalvestro-sweep.csv; writing kalvestro-sweep.json" in said
    assert said[-1] == "Downloaded kalvestro-sweep.json"
    assert list(downloads.iterdir()) == []


def test_compute_again_during_a_long_table_says_only_what_happened(tables_browser, downloads):
    open_tables(tables_browser, "sweep", fields_of(LONG))
    assert wait_for(lambda: status(tables_browser).startswith("Writing: "), SECONDS)
    record_statuses(tables_browser)
    ask(tables_browser, "sweep", {"pfa": "10", "d": "2"})
    assert finished(tables_browser)
    assert statuses(tables_browser)[-1] == "sweep: 1 row"
    assert not any("Stopped" in text for text in statuses(tables_browser))
    # A download dropped for a new table is said to be.
    ask(tables_browser, "sweep", fields_of(LONG))
    assert finished(tables_browser)
    tables_browser.find_element("id", "download-json").click()
    assert wait_for(lambda: status(tables_browser).startswith("Writing kalvestro-sweep.json"),
                    SECONDS)
    record_statuses(tables_browser)
    tables_browser.find_element("id", "table-compute").click()
    assert finished(tables_browser)
    # The download's progress may be heard before the click, never after it.
    said = statuses(tables_browser)
    assert "Computing; not downloaded: kalvestro-sweep.json" in said
    after = said[said.index("Computing; not downloaded: kalvestro-sweep.json"):]
    assert not any(text.startswith(("Writing kalvestro", "Downloaded", "Stopped"))
                   for text in after), said
    assert status(tables_browser) == "sweep: 800004 rows"
    time.sleep(1)
    assert list(downloads.iterdir()) == []


def test_one_curve_is_one(tables_browser):
    open_tables(tables_browser, "roc", {"x": "pfa", "d": "2"})
    assert finished(tables_browser)
    assert status(tables_browser) == "roc: 1 curve"


@pytest.fixture()
def phone(tables_browser):
    tables_browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": 360, "height": 640, "deviceScaleFactor": 1,
                                    "mobile": True})
    yield tables_browser
    tables_browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": 1280, "height": 1024, "deviceScaleFactor": 1,
                                    "mobile": False})


@pytest.mark.parametrize("request_line", [
    ["sweep", "--pfa", "1", "--bw", "1000", "--rc", "10", "--snr", "-30:-10:1"],
    ["required", "--pfa", "1", "--pd", "90,99", "--bw", "1000", "--rc", "10"],
    ["roc", "--x", "pfa", "--d", "1,2,4"],
    ["sweep", "--pfa", "60", "--d", "1"],
], ids=["sweep", "required", "roc", "refused"])
def test_the_view_fits_a_phones_screen(phone, request_line):
    command, *arguments = request_line
    open_tables(phone, command, fields_of(arguments))
    assert finished(phone)
    assert phone.execute_script("return innerWidth") == 360
    assert phone.execute_script("return document.documentElement.scrollWidth") <= 360
    # Each field's label, entry, description and refusal one below the other.
    for field in phone.find_elements("css selector", "#tables .field:not([hidden])"):
        assert field.rect["x"] + field.rect["width"] <= 360
        parts = [part.rect for part in field.find_elements("css selector", ":scope > *")
                 if part.is_displayed()]
        assert len({round(rect["x"]) for rect in parts}) == 1, parts
        assert all(a["y"] + a["height"] <= b["y"] for a, b in zip(parts, parts[1:])), parts


def test_switching_views_takes_the_focus_to_the_new_view(tables_browser):
    tables_browser.get("about:blank")
    open_page(tables_browser, PAGE.as_uri())
    tables_browser.find_element("id", "to-tables").click()
    assert tables_browser.switch_to.active_element.get_attribute("id") == "tables-title"
    tables_browser.switch_to.active_element.send_keys(Keys.TAB)
    assert tables_browser.switch_to.active_element.get_attribute("id") == "to-window"
    tables_browser.find_element("id", "to-window").click()
    assert tables_browser.switch_to.active_element.get_attribute("id") == "Command1"


def test_the_link_holds_a_long_list_typed_fast(tables_browser):
    open_view(tables_browser)
    tables_browser.find_element("id", "command-sweep").click()
    tables_browser.find_element("id", "option-pfa").send_keys("1")
    snr = ",".join(str(-40 + i) for i in range(100))
    entry = tables_browser.find_element("id", "option-snr")
    entry.send_keys(snr)
    assert wait_for(lambda: "snr=" + snr.replace(",", "%2C") in tables_browser.current_url)
    assert "pfa=1" in tables_browser.current_url
    assert tables_browser.switch_to.active_element == entry


@pytest.mark.parametrize("fragment, field, reason", [
    ("command=sweep&pfa=10&d=1%002", "d", "--d: '1\\x002' is not a number"),
    ("command=sweep&pfa=1%00&d=1", "pfa", "--pfa: '1\\x00' is not a number"),
    ("command=roc&x=pfa&d=1&title=a%00b", "title",
     "--title: 'a\\x00b' holds a control character, which a chart cannot show"),
])
def test_a_nul_in_a_field_is_refused_naming_it(tables_browser, fragment, field, reason):
    tables_browser.get("about:blank")
    open_page(tables_browser, PAGE.as_uri() + "#view=tables&" + fragment)
    assert finished(tables_browser)
    assert status(tables_browser) == "Refused: " + reason
    assert text_of(tables_browser, f"option-{field}-refusal") == reason
    assert nothing_shown(tables_browser)


def test_one_points_caption_and_note_are_no_rows(tables_browser):
    arguments = ["--pfa", "10", "--pd", "5", "--bw", "1000", "--rc", "10"]
    open_tables(tables_browser, "required", fields_of(arguments))
    assert finished(tables_browser)
    printed = kalvestro_table("required", *arguments, "--format", "markdown").stdout.decode()
    table = [line for line in printed.splitlines() if line.startswith("|")]
    assert status(tables_browser) == f"required: {len(table) - 2} rows"
    assert shown_rows(tables_browser)[0] == len(table) - 1
    shown = [cells for _, cells in sorted(shown_rows(tables_browser)[1])]
    assert all(any(cell != "" for cell in cells) for cells in shown), shown
    assert text_of(tables_browser, "table-notes") == "note: no signal needed"
    assert "note: no signal needed" in printed
