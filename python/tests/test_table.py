"""kalvestro.table's frames are what pandas reads from kalvestro-table's csv for the same values,
and roc_series holds the numbers and words of its chart."""

from __future__ import annotations

import io
import os
import re
import subprocess
import warnings
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import kalvestro
from kalvestro import exact, table

TABLE = Path(os.environ["KALVESTRO_BUILD_DIR"]) / "cli" / "kalvestro-table"


def cli_frame(*arguments: str) -> pd.DataFrame:
    done = subprocess.run(
        [str(TABLE), *arguments, "--format", "csv"], capture_output=True, text=True, check=True
    )
    return pd.read_csv(io.StringIO(done.stdout), float_precision="round_trip")


def listed(values: list[float]) -> str:
    # repr gives the shortest text of each double, which reads back to it.
    return ",".join(repr(v) for v in values)


PFA = [10.0, 1.0, 0.1, 0.013, 49.5]
SNR = [-40.0, -22.5, -20.0, -15.92, -3.0, 0.0]
D = [0.0, 0.5, 2.0000000000000004, 13.5, 40.0]
PD = [5.0, 50.0, 90.0, 99.9, 100.0]

# The same request to both, each with kalvestro-table's words and the module's values.
CASES = {
    "sweep": (
        ["sweep", "--pfa", listed(PFA), "--bw", "1000,3", "--rc", "10", "--snr", listed(SNR)],
        lambda: table.sweep(PFA, [1000, 3], 10, SNR),
    ),
    "sweep-by-d": (
        ["sweep", "--pfa", listed(PFA), "-d", listed(D)],
        lambda: table.sweep(PFA, d=np.array(D)),
    ),
    "sweep-one-point": (
        ["sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "-20"],
        lambda: table.sweep(10, 1000, 10, -20),
    ),
    "required": (
        ["required", "--pfa", listed(PFA), "--pd", listed(PD), "--bw", "1000,1e61", "--rc", "10"],
        lambda: table.required(PFA, PD, [1000, 1e61], 10),
    ),
    "accuracy": (["accuracy"], table.accuracy),
}


@pytest.mark.parametrize("name", CASES)
def test_the_frame_is_the_csv_pandas_reads(name):
    arguments, frame = CASES[name]
    pd.testing.assert_frame_equal(frame(), cli_frame(*arguments))


def test_the_rows_say_why_a_number_is_blank():
    rows = table.required(10, [5, 90, 100], 1000, 10)
    assert np.isnan(rows.snr_db[0]) and rows.note[0] == "no signal needed"
    assert rows.snr_db[1] == kalvestro.required_snr_db(10, 90, 1000, 10) and pd.isna(rows.note[1])


def test_a_long_table_with_notes_far_apart_gives_no_warning():
    # A million rows whose notes are blank for long runs: pandas' csv reader, reading in chunks,
    # found the note column of mixed types and warned (the tests turn a warning into a failure).
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        rows = table.required([10, 1, 0.1, 20], np.arange(0.5, 99.5, 0.0004), 1000, 10)
    assert len(rows) == 990_000


@pytest.mark.parametrize(
    ("call", "error"),
    [
        (lambda: table.sweep(10, 1000, 10, -20, d=4), ValueError),
        (lambda: table.sweep(10, 1000), ValueError),
        (lambda: table.sweep("10", d=4), TypeError),
        (lambda: table.required(10, 90, [[1000]], 10), ValueError),
        (lambda: kalvestro.roc_series(10, d=4, x="q"), ValueError),
    ],
)
def test_what_is_not_values_is_refused(call, error):
    with pytest.raises(error):
        call()


def test_roc_series_along_snr_holds_the_charts_curves():
    pfa, snr = [10.0, 1.0], [-30.0, -20.0, -12.5, -10.0]
    series = kalvestro.roc_series(pfa, 1000, 10, snr)
    assert [(c.label, c.exact, c.colour) for c in series.curves] == [
        ("p(FA) 10 %", False, 0),
        ("p(FA) 10 %", True, 0),
        ("p(FA) 1 %", False, 1),
        ("p(FA) 1 %", True, 1),
    ]
    d = kalvestro.detection_index(1000, 10, np.array(snr))
    for curve, p in zip(series.curves[::2], pfa):
        assert curve.x.tolist() == snr
        assert np.array_equal(
            curve.y, kalvestro.detection_percent(kalvestro.threshold(p), d), equal_nan=True
        )
    for curve, p in zip(series.curves[1::2], pfa):
        assert np.array_equal(curve.y, exact.detection_percent(exact.threshold(p), d))

    # The chart kalvestro-table draws for the same values shows the same words.
    svg = Path(os.environ.get("TMPDIR", "/tmp")) / f"roc-{os.getpid()}.svg"
    subprocess.run(
        [str(TABLE), "roc", "--pfa", "10,1", "--bw", "1000", "--rc", "10", "--snr",
         listed(snr), "--out", str(svg)],
        check=True,
    )
    texts = re.findall(r">([^<>]+)</text>", svg.read_text())
    svg.unlink()
    assert {series.title, series.x_title, series.y_title, "p(FA) 10 %", "p(FA) 1 %"} <= set(texts)


def test_roc_series_along_pfa_has_a_curve_per_d():
    pfa = [0.1, 1.0, 10.0, 49.5]
    series = kalvestro.roc_series(pfa, d=[1.0, 4.0], x="pfa")
    assert len(series.curves) == 4
    window = series.curves[2]
    assert window.x.tolist() == pfa and not window.exact
    assert np.array_equal(window.y, kalvestro.detection_percent(kalvestro.threshold(pfa), 4.0))
