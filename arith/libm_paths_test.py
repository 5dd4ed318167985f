#!/usr/bin/python3
"""The same bytes whichever code glibc's libm picks for this CPU.

glibc chooses its pow, exp and log by the CPU's features: with FMA and AVX2 one code, without them
another, and neither is correctly rounded. GLIBC_TUNABLES makes a CPU with those features take the
other code, as an older CPU would, and takes the kernels' wider lanes away with them. kalvestro-table's outputs (a dense sweep in csv and json,
required over lists, the accuracy report in csv) and the Python module's functions on a million
random points must come out byte for byte the same in every case.

Usage: libm_paths_test.py KALVESTRO_TABLE [PYTHON_MODULE_DIR]
"""

import os
import subprocess
import sys
import tempfile

ENVIRONMENTS = [
    ("as the machine gives it", None),
    ("without FMA", "glibc.cpu.hwcaps=-FMA"),
    ("without FMA and AVX2", "glibc.cpu.hwcaps=-FMA,-AVX2"),
    # glibc's libm as the machine gives it, but the kernels' lanes AVX2 instead of AVX-512.
    ("without AVX-512", "glibc.cpu.hwcaps=-AVX512F"),
]

# 10^y where glibc's FMA code rounds to the wrong side and its other code does not: the C
# library's own pow shows which code a process got.
PROBE = """
import ctypes, ctypes.util
libm = ctypes.CDLL(ctypes.util.find_library("m"))
libm.pow.restype = ctypes.c_double
libm.pow.argtypes = [ctypes.c_double, ctypes.c_double]
print(libm.pow(10.0, float.fromhex("-0x1.02ad81adea897p+0")).hex())
"""

TABLE_RUNS = [
    ["sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "-40:0:0.0001", "--format",
     "csv"],
    ["sweep", "--pfa", "0.1,10,49.5", "--bw", "1000", "--rc", "10", "--snr", "-60:20:0.002",
     "--format", "json"],
    ["sweep", "--pfa", "1", "--bw", "1e-3,1,1e6", "--rc", "1e-3,7,1e5", "--snr",
     "-1650:1541:0.037", "--format", "csv"],
    ["required", "--pfa", "0.01,0.1,1,5,10,20,49.5", "--pd", "10:99.9:0.3", "--bw", "100,1000",
     "--rc", "1,10", "--format", "csv"],
    ["accuracy", "--format", "csv"],
]

POINTS = 1_000_000

# Functions still known to follow the C library, with the reason; their differences are shown
# but do not fail the test. To be emptied as they move off it.
KNOWN_TO_DIFFER: dict[str, str] = {}

# The same random points for every run, made once and read from a file: numpy's own powers and
# logarithms go through the C library too.
def make_points(path):
    import numpy as np

    rng = np.random.default_rng(20261226)
    n = POINTS
    np.savez(
        path,
        pfa=np.concatenate([rng.uniform(1e-3, 49.5, n // 2),
                            10 ** rng.uniform(-12, np.log10(49.5), n // 2)]),
        pd=rng.uniform(0.1, 99.99, n),
        q=rng.uniform(-0.5, 3.5, n),
        d=rng.uniform(0, 40, n),
        snr=np.concatenate([rng.uniform(-60, 20, n - n // 10), rng.uniform(-1650, 1550, n // 10)]),
        bw=10 ** rng.uniform(-3, 6, n),
        rc=10 ** rng.uniform(-3, 5, n),
    )


# Each function on those points; every result's bytes into a file of its own.
MODULE_RUN = """
import sys
import numpy as np
import kalvestro
from kalvestro import exact

p = np.load(sys.argv[1])
pfa, pd, q, d, snr, bw, rc = (p[k] for k in ("pfa", "pd", "q", "d", "snr", "bw", "rc"))
results = {
    "threshold": kalvestro.threshold(pfa),
    "tail_percent": kalvestro.tail_percent(q),
    "detection_index": kalvestro.detection_index(bw, rc, snr),
    "detection_percent": kalvestro.detection_percent(q, d),
    "required_snr_db": kalvestro.required_snr_db(pfa, pd, bw, rc),
    "exact.tail_percent": exact.tail_percent(q),
    "exact.threshold": exact.threshold(pfa),
    "exact.detection_percent": exact.detection_percent(q, d),
    "exact.required_snr_db": exact.required_snr_db(pfa, pd, bw, rc),
}
for name, values in results.items():
    np.save(f"{sys.argv[2]}/{name}.npy", values)
"""


def environment(tunables, extra=None):
    env = {k: v for k, v in os.environ.items() if k != "GLIBC_TUNABLES"}
    if tunables:
        env["GLIBC_TUNABLES"] = tunables
    env.update(extra or {})
    return env


def run(argv, tunables, extra=None):
    return subprocess.run(argv, env=environment(tunables, extra), stdout=subprocess.PIPE,
                          check=True).stdout


def first_difference(a, b):
    for k, (x, y) in enumerate(zip(a.splitlines(), b.splitlines())):
        if x != y:
            return f"line {k + 1}: {x!r} against {y!r}"
    return f"{len(a)} bytes against {len(b)}"


def check_probe(cpu_flags):
    probes = [run([sys.executable, "-c", PROBE], tunables) for _, tunables in ENVIRONMENTS]
    for (name, _), probe in zip(ENVIRONMENTS, probes):
        print(f"libm's pow(10, y) {name}: {probe.decode().strip()}")
    if {"fma", "avx2"} <= cpu_flags and probes[1] == probes[0]:
        sys.exit("GLIBC_TUNABLES did not move this CPU off glibc's FMA code: the test tells nothing")


def check_table(table):
    failures = []
    for argv in TABLE_RUNS:
        outputs = [run([table] + argv, tunables) for _, tunables in ENVIRONMENTS]
        for (name, _), output in zip(ENVIRONMENTS[1:], outputs[1:]):
            if output != outputs[0]:
                failures.append(f"kalvestro-table {' '.join(argv)} {name}: "
                                f"{first_difference(outputs[0], output)}")
        print(f"kalvestro-table {' '.join(argv)}: {len(outputs[0])} bytes")
    return failures


def check_module(module_dir):
    import numpy as np

    failures = []
    with tempfile.TemporaryDirectory() as folder:
        make_points(f"{folder}/points.npz")
        for k, (_, tunables) in enumerate(ENVIRONMENTS):
            os.mkdir(f"{folder}/{k}")
            run([sys.executable, "-c", MODULE_RUN, f"{folder}/points.npz", f"{folder}/{k}"],
                tunables, {"PYTHONPATH": module_dir})
        for name in sorted(os.listdir(f"{folder}/0")):
            first = np.load(f"{folder}/0/{name}").view(np.uint64)
            for k, (environment_name, _) in enumerate(ENVIRONMENTS[1:], start=1):
                other = np.load(f"{folder}/{k}/{name}").view(np.uint64)
                differing = int(np.count_nonzero(first != other))
                if not differing:
                    continue
                message = (f"kalvestro.{name[:-4]} {environment_name}: "
                           f"{differing} of {first.size} points differ")
                if name[:-4] in KNOWN_TO_DIFFER:
                    print(f"{message} (known: {KNOWN_TO_DIFFER[name[:-4]]})")
                else:
                    failures.append(message)
            print(f"kalvestro.{name[:-4]}: {first.size} points")
    return failures


def main():
    table = sys.argv[1]
    module_dir = sys.argv[2] if len(sys.argv) > 2 else None
    with open("/proc/cpuinfo") as cpuinfo:
        flags = set(next(line for line in cpuinfo if line.startswith("flags")).split())
    check_probe(flags)
    failures = check_table(table)
    if module_dir:
        failures += check_module(module_dir)
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
