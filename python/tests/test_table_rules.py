"""The module asks the program's questions: for any values, empty lists included, kalvestro.table
and roc_series give what kalvestro-table gives (its rows, bit for bit) or refuse with its words
(status 2, a ValueError); never a crash. A long table stops at Ctrl-C, and memory running out is a
MemoryError."""

from __future__ import annotations

import io
import os
import re
import subprocess
import sys
import textwrap
from decimal import Decimal
from pathlib import Path

import numpy as np
import pandas as pd
import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import kalvestro
from kalvestro import table

BUILD = Path(os.environ["KALVESTRO_BUILD_DIR"])
TABLE = BUILD / "cli" / "kalvestro-table"
# The module's name of each option.
ARGUMENT = {"snr": "snr_db"}


def program_text(x: float) -> str:
    """x as the program writes a number in a refusal, the shortest text that reads back to it,
    fixed or with an exponent, whichever is shorter; a whole number in fixed form with all its
    exact digits, as C++'s to_chars writes it."""
    if x == 0:
        return "0"
    t = Decimal(repr(abs(x))).as_tuple()
    digits = "".join(map(str, t.digits)).rstrip("0") or "0"
    exponent = len(t.digits) + int(t.exponent) - 1
    sign = "-" if x < 0 else ""
    scientific = (
        digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
        + ("e+" if exponent >= 0 else "e-") + f"{abs(exponent):02d}"
    )
    if exponent >= 0:
        fraction = digits[exponent + 1 :]
        whole = digits.ljust(exponent + 1, "0") if fraction else str(int(abs(x)))
        fixed = whole[: exponent + 1] + ("." + fraction if fraction else "")
    else:
        fixed = "0." + "0" * (-exponent - 1) + digits
    return sign + (fixed if len(fixed) <= len(scientific) else scientific)


def run(
    command: str, options: dict[str, list[float]], *extra: str
) -> subprocess.CompletedProcess[str]:
    words = [str(TABLE), command, *extra]
    for name, values in options.items():
        if values:
            words += [f"--{name}", ",".join(program_text(v) for v in values)]
    return subprocess.run(words, capture_output=True, text=True)


def module_words(reason: str) -> str:
    """The program's refusal as the module words it: the options by their arguments' names, and
    no hint on typing a decimal comma, which the module's lists never have."""
    reason = reason.removeprefix("kalvestro-table: ").rstrip("\n")
    hint = r" \(in '[^']*', ',' separates values; the decimal point is '\.'\)$"
    reason = re.sub(hint, "", reason)
    return re.sub(r"--([a-z][a-z-]*)", lambda m: ARGUMENT.get(m[1], m[1]), reason)


def same_bits(frame: pd.DataFrame, expected: pd.DataFrame) -> None:
    assert list(frame.columns) == list(expected.columns)
    for key in expected.columns:
        ours, theirs = frame[key], expected[key]
        if theirs.dtype == object and ours.dtype.kind == "f":
            # Whole numbers past 2^64, written with all their digits, are text to pandas; the
            # module gives the doubles they are, which Python reads back correctly rounded.
            theirs = theirs.map(float)
        assert ours.dtype == theirs.dtype, key
        if ours.dtype.kind == "f":
            bits = ours.to_numpy().view(np.int64), theirs.to_numpy().view(np.int64)
            assert np.array_equal(*bits), key
        else:
            assert ours.isna().equals(theirs.isna()), key
            assert ours.dropna().tolist() == theirs.dropna().tolist(), key


def program_frame(done: subprocess.CompletedProcess[str]) -> pd.DataFrame:
    return pd.read_csv(io.StringIO(done.stdout), float_precision="round_trip")


# Values at and past every bound, and any finite number; -0 is 0 as the program reads it.
EDGES = [0.0, -1.0, 1e-300, 0.013, 0.5, 1.0, 10.0, 40.0, 40.5, 49.5, 49.6, 60.0, 90.0, 100.0,
         100.5, 1000.0, 1e61, 1e300, -20.0, -30.0, -10.0, 400.0]


def unsigned_zero(x: float) -> float:
    """-0 as 0, as the program reads it. A function, not a lambda: hypothesis cannot always find a
    lambda's source when it describes a failing example."""
    return x + 0.0


number = st.one_of(st.sampled_from(EDGES),
                   st.floats(allow_nan=False, allow_infinity=False)).map(unsigned_zero)
values = st.lists(number, max_size=3)


def inputs(low: float, high: float, edges: list[float]) -> st.SearchStrategy[list[float]]:
    """Lists mostly of values the program takes, now and then of any number or none."""
    taken = st.one_of(st.sampled_from(edges), st.floats(low, high)).map(unsigned_zero)
    good = st.lists(taken, min_size=1, max_size=3)
    return st.one_of(good, good, good, values)


PFA = inputs(1e-3, 49.5, [0.013, 0.1, 1.0, 10.0, 49.5])
PD = inputs(1e-3, 100, [5.0, 50.0, 90.0, 99.9, 100.0])
BW = inputs(1e-3, 1e7, [1.0, 3.0, 1000.0, 1e61])
RC = inputs(1e-3, 1e3, [0.1, 1.0, 10.0])
SNR = inputs(-60, 30, [-40.0, -20.0, -15.92, 0.0])
D = inputs(0, 40, [0.0, 0.5, 2.0000000000000004, 40.0])


@st.composite
def sweep_inputs(draw):
    """p(FA) with d, or with BW, RC and Si/Ni, or any lists at all."""
    pfa = draw(PFA)
    kind = draw(st.sampled_from(["points", "index", "any"]))
    if kind == "points":
        return pfa, draw(BW), draw(RC), draw(SNR), []
    if kind == "index":
        return pfa, [], [], [], draw(D)
    return pfa, draw(values), draw(values), draw(values), draw(values)


def outcome(call):
    try:
        return call(), None
    except ValueError as error:
        return None, str(error)


def answers_alike(done, frame, refused):
    """The module answered as the program did: both refused in the same words, or the same rows."""
    assert done.returncode in (0, 2), done.stderr
    if done.returncode == 2:
        assert refused == module_words(done.stderr)
    else:
        assert refused is None
        same_bits(frame, program_frame(done))


@settings(max_examples=300)
@given(sweep_inputs())
def test_sweep_answers_as_the_program_does(given_inputs):
    pfa, bw, rc, snr, d = given_inputs
    done = run("sweep", {"pfa": pfa, "bw": bw, "rc": rc, "snr": snr, "d": d}, "--format", "csv")
    frame, refused = outcome(lambda: table.sweep(pfa, bw, rc, snr, d))
    answers_alike(done, frame, refused)


@settings(max_examples=150)
@given(pfa=PFA, pd_=PD, bw=BW, rc=RC)
def test_required_answers_as_the_program_does(pfa, pd_, bw, rc):
    done = run("required", {"pfa": pfa, "pd": pd_, "bw": bw, "rc": rc}, "--format", "csv")
    frame, refused = outcome(lambda: table.required(pfa, pd_, bw, rc))
    answers_alike(done, frame, refused)


@settings(max_examples=80)
@given(given_inputs=sweep_inputs(), x=st.sampled_from(["snr_db", "pfa"]))
def test_roc_series_answers_as_the_program_does(tmp_path_factory, given_inputs, x):
    pfa, bw, rc, snr, d = given_inputs
    out = tmp_path_factory.mktemp("chart") / "roc.svg"
    options = {"pfa": pfa, "bw": bw, "rc": rc, "snr": snr, "d": d}
    done = run("roc", options, "--x", "pfa" if x == "pfa" else "snr", "--out", str(out))
    series, refused = outcome(lambda: kalvestro.roc_series(pfa, bw, rc, snr, d, x=x))
    # Only a drawing finds a chart too small for its legend: the series has none.
    if done.returncode == 2 and "is too small for this chart" not in done.stderr:
        assert refused == module_words(done.stderr)
    else:
        assert done.returncode in (0, 2), done.stderr
        assert refused is None and series.curves


def test_the_frame_is_the_programs_csv_bit_for_bit():
    snr = "-40:0:0.5"
    done = subprocess.run(
        [str(TABLE), "required", "--pfa", "0.013,10,49.5", "--pd", "5,50,99.9,100", "--bw",
         "1000,3,1e61", "--rc", "10,0.1", "--format", "csv"],
        capture_output=True, text=True, check=True,
    )
    same_bits(table.required([0.013, 10, 49.5], [5, 50, 99.9, 100], [1000, 3, 1e61], [10, 0.1]),
              program_frame(done))
    done = subprocess.run(
        [str(TABLE), "sweep", "--pfa", "10,1", "--bw", "1000,3", "--rc", "10", "--snr", snr,
         "--format", "csv"],
        capture_output=True, text=True, check=True,
    )
    snrs = [-40 + 0.5 * k for k in range(81)]
    same_bits(table.sweep([10, 1], [1000, 3], 10, snrs), program_frame(done))
    done = subprocess.run(
        [str(TABLE), "accuracy", "--format", "csv"], capture_output=True, text=True, check=True
    )
    same_bits(table.accuracy(), program_frame(done))


# Each ended the interpreter with a segmentation fault.
CRASHES = [
    "kalvestro.roc_series(10, d=[1])",
    "kalvestro.roc_series(10, [], 10, -20)",
    "kalvestro.roc_series(10, 1000, [], -20)",
    "kalvestro.roc_series(10, d=[], x='pfa')",
    "kalvestro.roc_series([], 1000, 10, [-20, -10])",
]


@pytest.mark.parametrize("call", CRASHES)
def test_an_empty_list_is_refused_not_a_crash(call):
    script = f"import kalvestro\ntry:\n    {call}\nexcept ValueError as e:\n    print(e)\n"
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert re.match(r"^(pfa|bw|rc|snr_db|d): ", done.stdout)


LIMITS = [
    (lambda: table.sweep(60, 1000, 10, -20), "pfa: 60 is outside 0 < p(FA) <= 49.5"),
    (
        lambda: table.sweep(10, d=50),
        "d: 50 is outside 0 <= d <= 40, where the window gives a p(Riv.)",
    ),
    (lambda: table.sweep(10, 0, 10, -20), "bw: 0 is not above 0, where the window gives a p(Riv.)"),
    (
        lambda: table.sweep(10, [1000, 2000], 10, np.zeros(500_001)),
        "pfa, bw, rc, snr_db: 1 x 2 x 1 x 500001 values give more than 1000000 rows",
    ),
    (
        lambda: table.sweep(np.ones(65536), np.ones(65536), np.ones(65536), np.ones(65536)),
        "pfa, bw, rc, snr_db: 65536 x 65536 x 65536 x 65536 values give more than 1000000 rows",
    ),
    (
        lambda: kalvestro.roc_series(range(1, 14), 1000, 10, range(-30, -9)),
        "pfa: 13 curves; a chart shows at most 12",
    ),
    (lambda: table.required(10, [], 1000, 10), "pd: missing; required needs it"),
]


@pytest.mark.parametrize(("call", "words"), LIMITS)
def test_the_programs_limits_hold(call, words):
    with pytest.raises(ValueError) as refused:
        call()
    assert str(refused.value) == words


def test_a_long_table_stops_at_ctrl_c():
    # The processor time of a table of a million rows, whole and then stopped by a SIGINT a tenth
    # of the way in: a table that ran on to its end would take as long the second time (its rows
    # without a frame made of them, about 40 % of the whole before the frames were made of numbers).
    script = textwrap.dedent(
        """
        import os, signal, threading, time
        from kalvestro import table
        def rows():
            table.required(list(range(1, 11)), [50, 90], [1000] * 50, [10] * 1000)
        start = time.process_time()
        rows()
        whole = time.process_time() - start
        threading.Timer(whole / 10, os.kill, (os.getpid(), signal.SIGINT)).start()
        start = time.process_time()
        try:
            rows()
            print("finished")
        except KeyboardInterrupt:
            print("stopped", whole, time.process_time() - start)
        """
    )
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    word, whole, stopped = done.stdout.split()
    assert word == "stopped" and float(stopped) < float(whole) / 4


# What to call, and how much more memory it may take than the process holds before it: a million
# rows need 72 MB for their columns; the first tail_percent grows the table of partial sums.
MEMORY_CALLS = [
    ("table.sweep(10, 1000, 10, np.zeros(1_000_000))", 40 * 2**20),
    ("kalvestro.tail_percent(np.array([40.0]), out=np.empty(1))", 0),
]


# AddressSanitizer's allocator reserves its own memory and ends the process when it runs out.
@pytest.mark.skipif("asan" in os.environ.get("LD_PRELOAD", ""), reason="under AddressSanitizer")
@pytest.mark.parametrize(("call", "headroom"), MEMORY_CALLS)
def test_memory_running_out_is_a_memory_error(call, headroom):
    script = textwrap.dedent(
        f"""
        import resource
        import numpy as np
        import kalvestro
        from kalvestro import table
        used = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
        resource.setrlimit(resource.RLIMIT_AS, (used + {headroom}, resource.RLIM_INFINITY))
        try:
            {call}
            print("computed")
        except MemoryError:
            print("MemoryError")
        """
    )
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert done.stdout == "MemoryError\n"
