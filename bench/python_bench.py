#!/usr/bin/python3
"""The module kalvestro against scipy's exact functions on 1,000,000 points, side by side, and
against itself and a plain numpy multiplication of the same arrays (the cost of reading and writing
them alone); and a table of 100,001 rows as the module builds its frame, from the rows' numbers,
against the csv of the same table read by pandas, as the module did before.

Each pair is timed over several rounds, the two sides in turn; the figures are the medians over the
rounds, and a ratio's spread is the lowest and highest of its rounds. Run it on a Release build:

    PYTHONPATH=build-release/python /usr/bin/python3 bench/python_bench.py

The csv is kalvestro-table's, beside the module in the build (KALVESTRO_TABLE names another).
"""

from __future__ import annotations

import io
import os
import statistics
import subprocess
import time
import warnings
from pathlib import Path

import numpy as np
import scipy.special

import kalvestro
from kalvestro import exact, table

POINTS = 1_000_000
ROUNDS = 11
Q_FOR_TEN_PERCENT = kalvestro.threshold(10)

rng = np.random.default_rng(20261222)
d = rng.uniform(0, 40, POINTS)
q = rng.uniform(0, 3, POINTS)
pfa = np.exp(rng.uniform(np.log(0.01), np.log(49.5), POINTS))
pd = rng.uniform(50, 99.9, POINTS)
bw = 10 ** rng.uniform(0, 6, POINTS)
rc = 10 ** rng.uniform(-3, 3, POINTS)
snr = rng.uniform(-60, 20, POINTS)

BESIDE_MODULE = Path(kalvestro.__file__).resolve().parents[2] / "cli" / "kalvestro-table"
TABLE = os.environ.get("KALVESTRO_TABLE", str(BESIDE_MODULE))
# 100,001 rows: one p(FA), BW and RC, the Si/Ni from -40 dB to 0 in steps of 0.0004.
SWEEP_SNR = "-40:0:0.0004"
SWEEP_SNR_VALUES = np.round(np.arange(100_001) * 0.0004 - 40, 10)


def csv_through_pandas():
    """The table as the module made it before: the program's csv, parsed by pandas."""
    import pandas

    done = subprocess.run(
        [TABLE, "sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", SWEEP_SNR,
         "--format", "csv"],
        capture_output=True, check=True,
    )
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        return pandas.read_csv(io.BytesIO(done.stdout), float_precision="round_trip")


# What, the module's call, the yardstick, the goal for the ratio, rounds.
PAIRS = [
    (
        "detection_percent at one q / 100 * ndtr(sqrt(d) - q)",
        lambda: kalvestro.detection_percent(Q_FOR_TEN_PERCENT, d),
        lambda: 100 * scipy.special.ndtr(np.sqrt(d) - Q_FOR_TEN_PERCENT),
        0.2,
        ROUNDS,
    ),
    (
        "detection_percent at 1,000,000 q / 100 * ndtr(sqrt(d) - q)",
        lambda: kalvestro.detection_percent(q, d),
        lambda: 100 * scipy.special.ndtr(np.sqrt(d) - q),
        None,
        ROUNDS,
    ),
    (
        "detection_percent at 1,000,000 q / at one q",
        lambda: kalvestro.detection_percent(q, d),
        lambda: kalvestro.detection_percent(Q_FOR_TEN_PERCENT, d),
        1.2,
        ROUNDS,
    ),
    (
        "detection_percent at one q / np.multiply(q, d)",
        lambda: kalvestro.detection_percent(Q_FOR_TEN_PERCENT, d),
        lambda: np.multiply(Q_FOR_TEN_PERCENT, d),
        4.0,
        ROUNDS,
    ),
    (
        "detection_percent at 1,000,000 q / np.multiply(q, d)",
        lambda: kalvestro.detection_percent(q, d),
        lambda: np.multiply(q, d),
        4.0,
        ROUNDS,
    ),
    (
        "threshold / -ndtri(pfa / 100)",
        lambda: kalvestro.threshold(pfa),
        lambda: -scipy.special.ndtri(pfa / 100),
        0.1,
        ROUNDS,
    ),
    (
        "detection_index / 2 * bw * rc * 10 ** (snr / 10)",
        lambda: kalvestro.detection_index(bw, rc, snr),
        lambda: 2 * bw * rc * 10 ** (snr / 10),
        1.0,
        ROUNDS,
    ),
    (
        "exact.detection_percent / 100 * ndtr(sqrt(d) - q)",
        lambda: exact.detection_percent(q, d),
        lambda: 100 * scipy.special.ndtr(np.sqrt(d) - q),
        2.0,
        ROUNDS,
    ),
    (
        "exact.threshold / -ndtri(pfa / 100)",
        lambda: exact.threshold(pfa),
        lambda: -scipy.special.ndtri(pfa / 100),
        2.0,
        ROUNDS,
    ),
    (
        "exact.tail_percent / 100 * ndtr(-q)",
        lambda: exact.tail_percent(q),
        lambda: 100 * scipy.special.ndtr(-q),
        2.0,
        ROUNDS,
    ),
    (
        "required_snr_db / exact.required_snr_db",
        lambda: kalvestro.required_snr_db(pfa, pd, 1000, 10),
        lambda: exact.required_snr_db(pfa, pd, 1000, 10),
        10.0,
        5,
    ),
    (
        "table.sweep of 100,001 rows / the csv through pandas.read_csv",
        lambda: table.sweep(10, 1000, 10, SWEEP_SNR_VALUES),
        csv_through_pandas,
        0.5,
        ROUNDS,
    ),
]


def seconds(call) -> float:
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def main() -> None:
    print(f"{POINTS:,} points; medians of the rounds, the ratio's spread over them")
    print(f"{'what':<60} {'kalvestro':>10} {'yardstick':>10} {'ratio':>6}  {'spread':<11} goal")
    for what, ours, yardstick, goal, rounds in PAIRS:
        ours()
        yardstick()
        times = [(seconds(ours), seconds(yardstick)) for _ in range(rounds)]
        mine = statistics.median(t for t, _ in times)
        theirs = statistics.median(t for _, t in times)
        ratios = [a / b for a, b in times]
        spread = f"{min(ratios):.2f}-{max(ratios):.2f}"
        wanted = f"<= {goal:g}" if goal else ""
        print(
            f"{what:<60} {mine * 1e3:>8.1f}ms {theirs * 1e3:>8.1f}ms"
            f" {mine / theirs:>6.2f}  {spread:<11} {wanted}"
        )


if __name__ == "__main__":
    main()
