"""A process forked while another thread grows the shared tables for the first time finishes.

Each case runs in a fresh interpreter, where nothing has been computed yet: a worker thread makes
the first calls, which grow the table of partial sums to its end and work out the grid tails, and
the main thread forks while it does (the module lets other threads run while it computes). A lock
held by the worker at that moment would stay held in the child for ever.

The scripts import nothing of numpy themselves before kalvestro: the module imports numpy, and
looks up every part of its C API it uses, while it loads, so that no first call imports anything.
A fork while another thread imports would leave the child waiting for Python's import lock.
"""

from __future__ import annotations

import subprocess
import sys

import pytest

# Delays before the fork, in seconds: from before the worker starts to after it is done.
DELAYS = [0.0, 0.0002, 0.0005, 0.001, 0.002, 0.003, 0.005, 0.01]
PATIENCE = 30

OS_FORK = r"""
import os, sys, threading, time
import kalvestro

def results():
    curve = kalvestro.roc_series(10.0, 1000.0, 10.0, [-20.0, -19.0]).curves[0]
    return repr((kalvestro.threshold(10.0), kalvestro.detection_percent(1.29, 2.0),
                 kalvestro.tail_percent(2.33), curve.x.tolist(), curve.y.tolist()))

def grow():
    kalvestro.threshold(0.14)
    kalvestro.tail_percent([k * 0.008 for k in range(1000)])
    kalvestro.roc_series([1.0, 10.0], 1000.0, 10.0, [-21.0, -20.0])

worker = threading.Thread(target=grow)
worker.start()
time.sleep(float(sys.argv[1]))
read, write = os.pipe()
child = os.fork()
if child == 0:
    os.close(read)
    os.write(write, results().encode())
    os._exit(0)
os.close(write)
deadline = time.monotonic() + float(sys.argv[2])
while os.waitpid(child, os.WNOHANG) == (0, 0):
    if time.monotonic() > deadline:
        os.kill(child, 9)
        sys.exit("the forked child hung")
    time.sleep(0.001)
worker.join()
got = os.read(read, 4096).decode()
sys.exit(0 if got == results() else f"the child computed {got}, not {results()}")
"""

MULTIPROCESSING = r"""
import multiprocessing, sys, threading
import kalvestro

def threshold(pfa):
    return kalvestro.threshold(pfa)

if __name__ == "__main__":
    pfas = [0.5, 1.0, 5.0, 10.0, 20.0, 49.0]
    worker = threading.Thread(
        target=lambda: kalvestro.tail_percent([k * 0.008 for k in range(1000)])
    )
    worker.start()
    with multiprocessing.get_context("fork").Pool(2) as pool:
        try:
            got = pool.map_async(threshold, pfas).get(timeout=float(sys.argv[1]))
        except multiprocessing.TimeoutError:
            pool.terminate()
            sys.exit("a forked worker hung")
    worker.join()
    sys.exit(0 if got == [kalvestro.threshold(p) for p in pfas] else f"the workers computed {got}")
"""

# Every import a function's first call makes goes through __import__, pybind11's and numpy's own
# included.
FIRST_CALLS = r"""
import builtins, sys
import kalvestro
import kalvestro.exact

imported = []
real_import = builtins.__import__

def recording(name, *arguments, **keywords):
    imported.append(name)
    return real_import(name, *arguments, **keywords)

builtins.__import__ = recording
kalvestro.threshold(10.0)
kalvestro.tail_percent([0.5, 2.0])
kalvestro.detection_index(1000.0, 10.0, -20.0)
kalvestro.detection_percent(1.29, 2.0)
kalvestro.required_snr_db(10.0, 50.0, 1000.0, 10.0)
kalvestro.exact.threshold(10.0)
kalvestro.exact.detection_percent(1.29, 2.0)
kalvestro.roc_series(10.0, 1000.0, 10.0, [-20.0, -19.0])
builtins.__import__ = real_import
sys.exit(f"the first calls imported {imported}" if imported else 0)
"""


def run(script: str, *arguments: object) -> None:
    done = subprocess.run(
        [sys.executable, "-c", script, *map(str, arguments)],
        capture_output=True,
        text=True,
        timeout=PATIENCE + 30,
        check=False,
    )
    assert done.returncode == 0, done.stderr


@pytest.mark.parametrize("delay", DELAYS)
def test_os_fork_while_a_thread_grows_the_tables(delay: float) -> None:
    run(OS_FORK, delay, PATIENCE)


@pytest.mark.parametrize("attempt", range(4))
def test_multiprocessing_fork_pool_beside_a_worker_thread(attempt: int) -> None:
    del attempt
    run(MULTIPROCESSING, PATIENCE)


def test_no_first_call_imports_anything() -> None:
    run(FIRST_CALLS)
