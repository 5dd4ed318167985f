#!/usr/bin/python3
"""Writes analysis/exact_theory_reference.csv: the exact theory's true values, from mpmath at 60
digits, for the tests that measure how far the program's are from them.

Usage: analysis/exact_theory_reference.py > analysis/exact_theory_reference.csv

Each line is `function,set,inputs...,nearest,offset`: the inputs are the doubles the function is
given, nearest the double nearest the true value and offset how far the true value is from it, in
ulps of nearest (between -1/2 and 1/2), all in C99 hex-float notation.
The sets: `grid`, the accuracy report's grids (the window's threshold grid, the fine p(FA) grid,
the exact thresholds of its decades with the coarse index grid), and `random`, points from a
fixed seed over each function's whole domain, with more of them where a function is steep; and
`close`, requirements whose p(FA) and p(D) are close together.
"""
import random
import sys

import mpmath as mp
from mpmath.libmp import to_float

mp.mp.dps = 60
SQRT2 = mp.sqrt(2)


def tail(x):
    return 50 * mp.erfc(mp.mpf(x) / SQRT2)


def point(p):
    """The x whose tail is p %, by Newton on ln T from a double guess."""
    p = mp.mpf(p)
    if p > 50:
        return -point(100 - p)
    x = mp.sqrt(-2 * mp.log(p / 100)) if p < 30 else (50 - p) / 40
    for _ in range(200):
        t = tail(x)
        mills = t / (100 * mp.npdf(x))
        step = mills * mp.log(t / p)
        x += step
        if abs(step) < mp.mpf(10)**-55 * max(1, abs(x)):
            break
    return x


def detection(q, d):
    return tail(mp.mpf(q) - mp.sqrt(mp.mpf(d)))


def required_index(pfa, pd):
    return (point(pfa) - point(pd))**2


def required_snr(pfa, bw, rc, pd):
    amplitude = point(pfa) - point(pd)
    return 5 * mp.log10(amplitude**2 / (2 * mp.mpf(bw) * mp.mpf(rc)))


def hexfloat(v):
    return float(v).hex()


def nearest(v):
    """The double nearest v, ties to even, subnormals included (one rounding, not two)."""
    if abs(v) < mp.mpf(2)**-1022:
        return int(mp.nint(v * mp.mpf(2)**1074)) * 2.0**-1074
    return to_float(mp.mpf(v)._mpf_, rnd="n")


def ulp(hi):
    if abs(hi) < 2.0**-1022:
        return mp.mpf(2)**-1074
    return mp.mpf(2)**(mp.floor(mp.log(abs(mp.mpf(hi)), 2)) - 52)


def row(function, which, inputs, value):
    hi = nearest(value)
    offset = float((value - mp.mpf(hi)) / ulp(hi))
    return ",".join([function, which] + [hexfloat(v) for v in inputs] + [hexfloat(hi),
                                                                           offset.hex()])


def window_grid():
    q, grid = 0.0, []
    for _ in range(301):
        grid.append(q)
        q += 0.01
    return grid


def pfa_grid():
    grid = [k / divisor for divisor in (1e6, 1e5, 1e4, 1e3) for k in range(1, 10)]
    return grid + [k / 100 for k in range(1, 4951)]


def log_uniform(rng, lowest, highest):
    return 10**rng.uniform(lowest, highest)


def random_percent(rng):
    """A percentage over the whole open range: tiny, near 50, near 100 and between."""
    kind = rng.randrange(4)
    if kind == 0:
        return float(mp.mpf(2)**rng.uniform(-1074, -1)) or 5e-324
    if kind == 1:
        return 50 + rng.choice((-1, 1)) * log_uniform(rng, -15, 1.3)
    if kind == 2:
        return 100 - log_uniform(rng, -13, 1.69)
    return rng.uniform(0, 100) or 1.0


def main():
    rng = random.Random(20261226)
    lines = []
    for q in window_grid():
        lines.append(row("tail", "grid", [q], tail(q)))
    for pfa in pfa_grid():
        lines.append(row("threshold", "grid", [pfa], point(pfa)))
    for pfa in (1e-6, 1e-5, 1e-4, 1e-3, 0.01, 0.1, 1, 10, 30, 49.5):
        q = nearest(point(pfa))
        for k in range(401):
            d = k / 10
            lines.append(row("detection", "grid", [q, d], detection(q, d)))

    for _ in range(1500):
        q = rng.uniform(-39, 39)
        lines.append(row("tail", "random", [q], tail(q)))
    for _ in range(500):
        q = rng.uniform(5.5, 6.5)
        lines.append(row("tail", "random", [q], tail(q)))
    for _ in range(500):
        q = rng.choice((-1, 1)) * log_uniform(rng, -17, -0.3)
        lines.append(row("tail", "random", [q], tail(q)))
    for _ in range(300):
        q = rng.uniform(37.5, 38.8)
        lines.append(row("tail", "random", [q], tail(q)))
    for p in [5e-324, 1e-323, 2.5e-323, 1e-320, 4.9e-322, 5e-322, 1e-300]:
        lines.append(row("threshold", "random", [p], point(p)))
    for _ in range(2500):
        p = random_percent(rng)
        lines.append(row("threshold", "random", [p], point(p)))
    for _ in range(3000):
        q = rng.uniform(-5, 39) if rng.random() < 0.7 else nearest(point(random_percent(rng)))
        d = rng.uniform(0, 45)**2 if rng.random() < 0.8 else log_uniform(rng, -20, 3)
        lines.append(row("detection", "random", [q, d], detection(q, d)))
    pairs = []
    for _ in range(1200):
        a, b = sorted((random_percent(rng), random_percent(rng)))
        if a < b:
            pairs.append((a, b))
    for pfa, pd in pairs[:600]:
        lines.append(row("required_index", "random", [pfa, pd], required_index(pfa, pd)))
    for pfa, pd in pairs[600:]:
        bw, rc = log_uniform(rng, -3, 7), log_uniform(rng, -4, 4)
        lines.append(row("required_snr", "random", [pfa, bw, rc, pd],
                         required_snr(pfa, bw, rc, pd)))
    for pfa in (1e-6, 0.01, 1, 10, 30):
        for pd in (50, 90, 99, 99.9):
            lines.append(row("required_index", "grid", [pfa, pd], required_index(pfa, pd)))
            lines.append(row("required_snr", "grid", [pfa, 1000, 10, pd],
                             required_snr(pfa, 1000, 10, pd)))
    # Points close together, where their difference must keep its digits.
    for pfa in (1e-6, 0.01, 1, 10, 30, 49.5, 60, 90):
        for pd in (pfa * (1 + 1e-6), pfa + 1e-3, pfa + 0.1):
            lines.append(row("required_index", "close", [pfa, pd], required_index(pfa, pd)))
            lines.append(row("required_snr", "close", [pfa, 1000, 10, pd],
                             required_snr(pfa, 1000, 10, pd)))
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
