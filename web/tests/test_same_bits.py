"""The page's core against the native one, in each of its two builds: the same entry texts give
the same bits of q, d, p(Riv.) and pRaw, and the same displays with the point and with the
comma."""

import os
import random
import subprocess

import pytest

from conftest import BUILDS, LANE_SETS, PAGE, chromium, open_page, page_uri

POINTS = 3000

# What the page computes for each line, as the native oracle does: q, d, then p(Riv.), one
# CalcState carried from line to line.
PAGE_ANSWERS = """
const core = globalThis.kalvestro;
const view = new DataView(new ArrayBuffer(8));
const bits = (value) => { view.setFloat64(0, value); return view.getBigUint64(0).toString(16).padStart(16, '0'); };
const shown = (value, pattern) => core.FormatPattern(value, pattern, '.') + '\\t' + core.FormatPattern(value, pattern, ',');
return arguments[0].map((texts) => {
  const fields = [];
  const search = core.SearchThreshold(core.ReadNumber(texts[0]));
  const q = core.State().q;
  fields.push(search, bits(q), shown(q, 0));
  const index = core.DetectionIndex(core.ReadNumber(texts[1]), core.ReadNumber(texts[2]), core.ReadNumber(texts[3]));
  fields.push(index.outcome);
  if (index.outcome === 0) {
    core.StoreD(index.value);
    fields.push(bits(index.value), shown(index.value, 1));
  }
  const percent = core.DetectionPercent();
  fields.push(percent.outcome, bits(core.State().pRaw));
  if (percent.outcome === 0) {
    fields.push(bits(percent.value), shown(percent.value, 2));
  }
  return fields.join('\\t');
});
"""


def number_text(rng, low, high):
    value = rng.uniform(low, high)
    return f"{value:.{rng.randint(0, 6)}f}"


def odd_text(rng):
    return rng.choice(["", "-", ".", "1.2.3", "5-3", "&H1F", "&O17", " 1 0", "1e3", "2D-1",
                       "0", "-0", "49.5", "49.50001", "0.135", "0.1321502670479", "1e400",
                       "-1e400", "4e-320", "12,5"])


def entry_texts(rng):
    """p(FA), BW, RC and Si/Ni as people type them, now and then as nobody would."""
    pfa = odd_text(rng) if rng.random() < 0.1 else number_text(rng, -1, 55)
    bw = odd_text(rng) if rng.random() < 0.1 else number_text(rng, -10, 5000)
    rc = odd_text(rng) if rng.random() < 0.1 else number_text(rng, -1, 100)
    snr = odd_text(rng) if rng.random() < 0.1 else number_text(rng, -60, 20)
    return [pfa, bw, rc, snr]


def open_build(browser, build):
    open_page(browser, page_uri(build))
    assert browser.execute_script("return globalThis.kalvestro.LaneSet()") == LANE_SETS[build]


def test_a_browser_that_validates_no_simd128_runs_the_scalar_build():
    driver = chromium()
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                               {"source": "WebAssembly.validate = () => false;"})
        open_page(driver, PAGE.as_uri())
        assert driver.execute_script("return globalThis.kalvestro.LaneSet()") == LANE_SETS["scalar"]
    finally:
        driver.quit()


@pytest.mark.parametrize("build", BUILDS)
def test_random_points_give_the_native_bits(browser, build):
    rng = random.Random(20261226)
    points = [entry_texts(rng) for _ in range(POINTS)]
    native = subprocess.run([os.environ["KALVESTRO_WEB_ORACLE"]], check=True, capture_output=True,
                            text=True, input="".join("\t".join(p) + "\n" for p in points))
    open_build(browser, build)
    answers = browser.execute_script(PAGE_ANSWERS, points)
    expected = native.stdout.splitlines()
    assert len(answers) == len(expected) == POINTS
    differing = [(p, a, e) for p, a, e in zip(points, answers, expected) if a != e]
    assert differing == []


SWEEP_ANSWERS = """
const core = globalThis.kalvestro;
const view = new DataView(new ArrayBuffer(8));
const bits = (value) => { view.setFloat64(0, value); return view.getBigUint64(0).toString(16).padStart(16, '0'); };
core.SearchThreshold(core.ReadNumber(arguments[0]));
const d = Float64Array.from(arguments[1], (text) => core.ReadNumber(text));
const swept = core.SweepDetectionPercent(core.State().q, d);
return Array.from(swept.outcomes, (outcome, i) => outcome + '\\t' + (outcome === 0 ? bits(swept.values[i]) : ''));
"""


@pytest.mark.parametrize("build", BUILDS)
def test_a_sweep_gives_the_native_bits(browser, build):
    rng = random.Random(7)
    ds = [repr(rng.uniform(-1, 41)) for _ in range(POINTS)] + ["0", "40", "-0", "1e-300"]
    native = subprocess.run([os.environ["KALVESTRO_WEB_ORACLE"], "sweep"], check=True,
                            capture_output=True, text=True, input="5\n" + "\n".join(ds) + "\n")
    open_build(browser, build)
    answers = browser.execute_script(SWEEP_ANSWERS, "5", ds)
    assert answers == native.stdout.splitlines()
