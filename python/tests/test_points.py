"""The module's numbers, point by point, against the core's one-point functions and cited values."""

from __future__ import annotations

import itertools
import math

import numpy as np
import pytest
from expected import printed_requirement, shown, window_threshold

import kalvestro
import kalvestro_oracle as oracle
from kalvestro import exact

NAN = math.nan
INF = math.inf

GRID = oracle.search_grid()
# The candidates the search compares, and the q it stores when none qualifies.
CANDIDATES, PAST_GRID = GRID[:-1], GRID[-1]
TAILS = [oracle.searched_tail(q) for q in CANDIDATES]


def neighbours(value: float) -> list[float]:
    return [np.nextafter(value, -INF), value, np.nextafter(value, INF)]


def equal(results: object, expected: list[float]) -> bool:
    """Element by element ==, with NaN where NaN is expected."""
    return bool(np.array_equal(results, np.array(expected), equal_nan=True))


# The window's figures, as kalvestro-table prints them at full precision for p(FA) 10 and 1 %,
# BW 1000 Hz, RC 10 s, Si/Ni -20 dB and a wanted p(Riv.) of 90 %.
CITED = [
    (kalvestro.threshold, (10,), 1.290000000000001),
    (kalvestro.threshold, (1,), 2.3299999999999943),
    (kalvestro.detection_index, (1000, 10, -20), 2.0000000000000004),
    (kalvestro.detection_percent, (1.290000000000001, 2.0000000000000004), 54.946507444068125),
    (kalvestro.required_snr_db, (1, 90, 1000, 10), -15.92),
    (kalvestro.detection_index, (1000, 10, -15.92), 13.092723481345498),
    (kalvestro.detection_percent, (2.3299999999999943, 13.092723481345498), 90.12283512423065),
    (exact.threshold, (10,), 1.2815515655446004),
    (exact.threshold, (1,), 2.326347874040841),
    (exact.detection_percent, (1.2815515655446006, 2.0000000000000004), 55.276965035935305),
    (exact.required_snr_db, (1, 90, 1000, 10), -15.932605735745494),
]


@pytest.mark.parametrize(("function", "arguments", "value"), CITED)
def test_the_cited_figures(function, arguments, value):
    assert function(*arguments) == value


# p(FA) at and next to every tail the search compares, at and past the ends of the accepted range,
# and the smallest numbers there are.
PFAS = sorted(
    {pfa for tail in TAILS for pfa in neighbours(tail)}
    | set(neighbours(oracle.largest_pfa))
    | {5e-324, 1e-300, 1e-12, 0.01, 0.1, 0.13, 0.14, 1, 10, 49.5, 50, 99, 100, 1e300, INF}
    | {0.0, -0.0, -5e-324, -1, -INF}
)


def test_threshold_is_the_searched_q():
    assert equal(kalvestro.threshold(PFAS), [window_threshold(pfa) for pfa in PFAS])
    assert math.isnan(kalvestro.threshold(NAN))


def test_the_search_finds_a_q_wherever_the_function_has_one():
    accepted = [pfa for pfa in PFAS if 0 < pfa <= oracle.largest_pfa]
    assert None not in [oracle.search_threshold(pfa) for pfa in accepted]
    assert not np.isnan(kalvestro.threshold(accepted)).any()


def test_tail_percent_is_what_the_search_compares():
    assert equal(kalvestro.tail_percent(CANDIDATES), TAILS)
    off_grid = [-INF, -1.5, -0.0, 0.005, 1.2815515655446006, 2.9999, 3.5, 5.5, 40, INF]
    assert equal(kalvestro.tail_percent(off_grid), [oracle.searched_tail(q) for q in off_grid])


def test_tail_percent_marks_where_threshold_steps():
    found = np.unique(kalvestro.threshold(PFAS[:-1]))
    found = found[(found < PAST_GRID) & ~np.isnan(found)]
    assert len(found) > 290
    following = [GRID[GRID.index(q) + 1] for q in found]
    tails = kalvestro.tail_percent(found)
    assert equal(kalvestro.threshold(tails), following)
    assert equal(kalvestro.threshold(np.nextafter(tails, INF)), list(found))


DETECTION_Q = [*CANDIDATES[::37], PAST_GRID, 1.2815515655446006, -0.5, 0.0, 3.5, -INF, INF, NAN]
DETECTION_D = [
    *neighbours(0.0),
    *neighbours(40.0),
    5e-324,
    0.5,
    1,
    2.0000000000000004,
    4,
    1.290000000000001**2,
    9,
    16,
    39.99,
    41,
    INF,
    -INF,
    NAN,
]


def test_detection_percent_is_the_windows():
    pairs = list(itertools.product(DETECTION_Q, DETECTION_D))
    q, d = np.array(pairs).T
    assert equal(
        kalvestro.detection_percent(q, d), [shown(oracle.detection_percent(*p)) for p in pairs]
    )


def test_detection_percent_at_drawn_points():
    rng = np.random.default_rng(20261222)
    q = np.concatenate([rng.choice(CANDIDATES, 500), rng.uniform(-1, 4, 500)])
    d = rng.uniform(-0.5, 40.5, q.size)
    expected = [shown(oracle.detection_percent(*p)) for p in zip(q, d)]
    assert equal(kalvestro.detection_percent(q, d), expected)


SIDES = [0.0, -0.0, 1e-3, 1, 10, 1000, -1000, 1e300, INF, NAN]
SNR_DB = [-300, -100, -20, -15.92, 0, 0.01, 30, 300, INF, -INF, NAN]


def test_detection_index_is_the_windows():
    cases = list(itertools.product(SIDES, SIDES, SNR_DB))
    bw, rc, snr_db = np.array(cases).T
    expected = [shown(oracle.detection_index(*case)) for case in cases]
    assert equal(kalvestro.detection_index(bw, rc, snr_db), expected)


REQUIRED_PFA = [10, 1, 0.1, 0.01, 49.5, 5e-324, 0, -1, 50, NAN]
REQUIRED_PD = [0, 9.85, 10, 50, 90, 99, 99.99, 100, 101, NAN]
REQUIRED_SIDES = [
    (1000, 10),
    (1, 1),
    (1e-6, 1),
    (1e12, 1e3),
    (-1000, 10),
    (1000, -10),
    (0, 10),
    (NAN, 1),
]


def test_required_snr_db_is_kalvestro_tables():
    cases = [
        (pfa, pd, bw, rc)
        for pfa, pd, (bw, rc) in itertools.product(REQUIRED_PFA, REQUIRED_PD, REQUIRED_SIDES)
    ]
    pfa, pd, bw, rc = np.array(cases).T
    expected = [
        printed_requirement(pfa, pd, bw, rc)
        for pfa, pd, bw, rc in cases
    ]
    results = kalvestro.required_snr_db(pfa, pd, bw, rc)
    assert equal(results, expected)
    assert np.isfinite(results).sum() > 50


EXACT_Q = [-INF, -3, -0.0, 0.0, 1.2815515655446006, 1.290000000000001, 3, 8.5, 40, INF, NAN]
EXACT_PFA = [-1, 0, 5e-324, 1e-300, 0.01, 1, 10, 49.5, 50, 99.99, 100, 101, INF, NAN]
EXACT_D = [-1, -0.0, 0, 1, 2.0000000000000004, 40, 41, 1e300, INF, NAN]


def test_exact_functions_are_the_theorys():
    assert equal(exact.tail_percent(EXACT_Q), [oracle.exact_tail_percent(q) for q in EXACT_Q])
    assert equal(exact.threshold(EXACT_PFA), [oracle.exact_threshold(p) for p in EXACT_PFA])
    pairs = list(itertools.product(EXACT_Q, EXACT_D))
    q, d = np.array(pairs).T
    assert equal(exact.detection_percent(q, d), [oracle.exact_detection_percent(*p) for p in pairs])
    cases = [
        (pfa, pd, bw, rc)
        for pfa, pd, (bw, rc) in itertools.product(EXACT_PFA, REQUIRED_PD, REQUIRED_SIDES)
    ]
    pfa, pd, bw, rc = np.array(cases).T
    expected = [oracle.exact_required_snr_db(pfa, bw, rc, pd) for pfa, pd, bw, rc in cases]
    assert equal(exact.required_snr_db(pfa, pd, bw, rc), expected)


# Where the window shows nothing, and the theory has no answer: NaN, never an exception.
NAN_CASES = [
    (kalvestro.threshold, (0,)),
    (kalvestro.threshold, (-0.0,)),
    (kalvestro.threshold, (-1,)),
    (kalvestro.threshold, (np.nextafter(49.5, INF),)),
    (kalvestro.threshold, (INF,)),
    (kalvestro.threshold, (NAN,)),
    (kalvestro.tail_percent, (NAN,)),
    (kalvestro.detection_index, (0, 10, -20)),
    (kalvestro.detection_index, (1000, 0, -20)),
    (kalvestro.detection_index, (1e300, 1e300, 100)),
    (kalvestro.detection_index, (1000, 10, NAN)),
    (kalvestro.detection_percent, (1.29, -5e-324)),
    (kalvestro.detection_percent, (1.29, np.nextafter(40, INF))),
    (kalvestro.detection_percent, (1.29, NAN)),
    (kalvestro.detection_percent, (NAN, 1)),
    (kalvestro.required_snr_db, (0, 90, 1000, 10)),
    (kalvestro.required_snr_db, (50, 90, 1000, 10)),
    (kalvestro.required_snr_db, (10, 9, 1000, 10)),
    (kalvestro.required_snr_db, (10, 100.01, 1000, 10)),
    (kalvestro.required_snr_db, (10, 90, -1000, 10)),
    (kalvestro.required_snr_db, (10, 90, 1000, NAN)),
    # Met already at the grid's lowest Si/Ni, -300 dB: kalvestro-table prints no answer.
    (kalvestro.required_snr_db, (10, 90, 1e61, 10)),
    (exact.tail_percent, (NAN,)),
    (exact.threshold, (0,)),
    (exact.threshold, (100,)),
    (exact.detection_percent, (1.29, -1)),
    (exact.detection_percent, (NAN, 1)),
    (exact.required_snr_db, (10, 5, 1000, 10)),
    (exact.required_snr_db, (10, 90, 0, 10)),
]


@pytest.mark.parametrize(("function", "arguments"), NAN_CASES)
def test_nan_where_there_is_no_number(function, arguments):
    assert math.isnan(function(*arguments))


def test_their_neighbours_have_numbers():
    assert kalvestro.threshold(49.5) == window_threshold(49.5)
    assert kalvestro.threshold(5e-324) == PAST_GRID
    assert not math.isnan(kalvestro.detection_percent(1.29, 40))
    assert not math.isnan(kalvestro.detection_percent(1.29, 0))
    assert not math.isnan(kalvestro.detection_index(-1000, 10, -20))
