"""Every function lets other threads run while it computes, and gives the same numbers there; so
do the table and chart functions while the core computes their tables."""

from __future__ import annotations

import sys
import threading
import time
import tracemalloc

import numpy as np
import pytest

import kalvestro
from kalvestro import exact

RNG = np.random.default_rng(20261222)


def arguments(points: int) -> dict[str, tuple[object, ...]]:
    pfa = RNG.uniform(0.01, 49.5, points)
    pd = RNG.uniform(50, 99.9, points)
    q = RNG.uniform(0, 3, points)
    d = RNG.uniform(0, 40, points)
    snr_db = RNG.uniform(-30, 0, points)
    return {
        "threshold": (kalvestro.threshold, pfa),
        "tail_percent": (kalvestro.tail_percent, q),
        "detection_index": (kalvestro.detection_index, 1000, 10, snr_db),
        "detection_percent": (kalvestro.detection_percent, q, d),
        "required_snr_db": (
            kalvestro.required_snr_db,
            pfa[: points // 20],
            pd[: points // 20],
            1000,
            10,
        ),
        "exact.tail_percent": (exact.tail_percent, q),
        "exact.threshold": (exact.threshold, pfa),
        "exact.detection_percent": (exact.detection_percent, q, d),
        "exact.required_snr_db": (exact.required_snr_db, pfa, pd, 1000, 10),
    }


NAMES = list(arguments(1))


def ran_during_the_call(function, args) -> tuple[bool, object, object]:
    """Whether a second thread, waiting for the GIL when the call starts, ran before it returned.

    Threads hand over the GIL only when the one that holds it lets it go: with a switch interval far
    longer than the call, the call's thread keeps it until the call releases it. The second thread
    runs the same call itself once it has the GIL.
    """
    state = {"calling": False}
    go = threading.Event()
    seen = []

    def second() -> None:
        go.wait()
        seen.append(state["calling"])
        seen.append(function(*args))

    thread = threading.Thread(target=second)
    thread.start()
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000)
    try:
        state["calling"] = True
        go.set()
        result = function(*args)
        state["calling"] = False
    finally:
        sys.setswitchinterval(interval)
    thread.join()
    return seen[0], result, seen[1]


@pytest.mark.parametrize("name", NAMES)
def test_the_gil_is_released_while_a_call_computes(name):
    # A call must outlast the second thread's wake-up: larger calls, a few times, before concluding
    # that it holds the GIL.
    for points in (500_000, 2_000_000, 8_000_000):
        function, *args = arguments(points)[name]
        ran, result, other = ran_during_the_call(function, args)
        assert np.array_equal(result, other, equal_nan=True)
        if ran:
            break
    assert ran, f"{name} held the GIL for the whole call"


def test_threads_at_once_give_the_numbers_one_thread_gives():
    cases = arguments(200_000)
    alone = {name: function(*args) for name, (function, *args) in cases.items()}
    together = {}

    def compute(name: str) -> None:
        function, *args = cases[name]
        together[name] = function(*args)

    threads = [threading.Thread(target=compute, args=(name,)) for name in cases]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for name in cases:
        assert np.array_equal(together[name], alone[name], equal_nan=True), name


# The table and chart functions, at a size each that computes for a while.
SNR_DB = np.linspace(-30, 0, 2000)
TABLES = {
    "table.sweep": lambda: kalvestro.table.sweep([10, 1], 1000, 10, SNR_DB),
    "table.required": lambda: kalvestro.table.required([10, 1], np.linspace(50, 99, 250), 1000, 10),
    "roc_series": lambda: kalvestro.roc_series([10, 5, 2, 1, 0.1, 0.01], 1000, 10, SNR_DB),
    "table.accuracy": kalvestro.table.accuracy,
}


def numpy_bytes() -> int:
    """The bytes that numpy's arrays hold, as tracemalloc counts them."""
    domain = tracemalloc.DomainFilter(True, np.lib.tracemalloc_domain)
    return sum(trace.size for trace in tracemalloc.take_snapshot().filter_traces([domain]).traces)


def ran_while_the_core_computed(call, monkeypatch) -> bool:
    """Whether a second thread ran while the compiled core computed one of the calls' tables.

    numpy lets the GIL go while it copies an array, as the core may to hand its result over, and so
    may the package's Python layer (numpy, pandas): every function of _core the call reaches says
    when it is inside, and the second thread, taking the GIL whenever it is let go (the switch
    interval far longer than the call), notes when it was and no array had been made yet. The
    call is made again until it was, as the second thread may wake too late.
    """
    state = {"inside": False, "done": False, "bytes": 0}
    seen = []

    def inside(function):
        def call_it(*args, **kwargs):
            state["bytes"] = numpy_bytes()
            state["inside"] = True
            try:
                return function(*args, **kwargs)
            finally:
                state["inside"] = False

        return call_it

    for name, function in vars(kalvestro._core).items():
        if callable(function) and not isinstance(function, np.ufunc):
            monkeypatch.setattr(kalvestro._core, name, inside(function))
    go = threading.Event()

    def second() -> None:
        go.wait()
        while not state["done"]:
            if state["inside"] and numpy_bytes() == state["bytes"]:
                seen.append(True)
            time.sleep(0.0001)

    thread = threading.Thread(target=second)
    thread.start()
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000)
    tracemalloc.start()
    try:
        go.set()
        for _ in range(50):
            call()
            if seen:
                break
    finally:
        state["done"] = True
        tracemalloc.stop()
        sys.setswitchinterval(interval)
        thread.join()
    return bool(seen)


@pytest.mark.parametrize("name", TABLES)
def test_the_table_and_chart_functions_let_the_gil_go_while_the_core_computes(name, monkeypatch):
    assert ran_while_the_core_computed(TABLES[name], monkeypatch), (
        f"{name} held the GIL while the core computed"
    )
