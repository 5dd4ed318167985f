#!/usr/bin/python3
"""Writes analysis/normal_tail_table.h: the polynomials the exact normal tail is evaluated from.

Usage: analysis/normal_tail_table.py > analysis/normal_tail_table.h
       analysis/normal_tail_table.py --check analysis/normal_tail_table.h (a test: exit 1 if it differs)

The tail in percent, T(x) = 50 erfc(x / sqrt 2), is written in two forms:
- near the centre, |x| <= 1/2: T(x) = 50 - x G(x^2), G(u) = 50 erf(sqrt(u / 2)) / sqrt(u), with
  one polynomial in t = u - 1/8;
- beyond, 1/2 <= x < 40: T(x) = exp(-x^2 / 2) S(x), S(x) = 50 exp(x^2 / 2) erfc(x / sqrt 2), with
  one polynomial in t = x - c on each piece (width 1/8 up to 4, 1/4 up to 8, 1/2 up to 16 and 1
  up to 40).
Both G and S are smooth and slowly varying, so a short polynomial holds them to a small relative
error: each is the Chebyshev fit of mpmath at 80 digits, of the lowest degree that meets its target
(2^-67 for the fast set, used by p(D) and the threshold; 2^-98 for the accurate set, used where two
thresholds are subtracted), written as double-double coefficients.

Each set takes its terms from some degree on as plain doubles, over t's high part, and the lower
ones as double-doubles: the fast set from degree 3, the accurate one from where the doubles' share
of its bound stays below 2^-95. The bound of each piece, relative to the smallest |G| or |S| on it,
is the sum of the fit's error, the rounding of the coefficients that are taken as plain doubles,
the double Horner steps over them (gamma_2n of the classic bound), their use of t's high part
alone, and the double-double steps (a product and a sum each: 7u^2 + 3u^2 < 2^-102 by the bounds
in arith/double_double.h, u = 2^-53, taken relative to the whole sum of the terms' sizes). The largest over the pieces is written
into the header and checked against 2^-63 (fast) and 2^-93 (accurate).
"""
import sys

import mpmath as mp

mp.mp.dps = 80
TWO = mp.mpf(2)
U = TWO**-53
FAST_TARGET = TWO**-67
ACCURATE_TARGET = TWO**-98
FAST_BOUND = TWO**-63
ACCURATE_BOUND = TWO**-93
# Where the accurate set's double part may start: its share of the bound.
ACCURATE_SPLIT_BOUND = TWO**-95
# The fast set's terms from this degree on are plain doubles; below it, double-doubles.
FAST_SPLIT = 3
CENTRE_HALF_WIDTH = mp.mpf(1) / 8
CENTRE = mp.mpf(1) / 8
LAYOUT = [(mp.mpf(1) / 2, 4, mp.mpf(1) / 8), (4, 8, mp.mpf(1) / 4), (8, 16, mp.mpf(1) / 2),
          (16, 40, 1)]


def tail_scaled(x):
    return 50 * mp.erfc(x / mp.sqrt(2)) * mp.exp(x * x / 2)


def central(u):
    if u == 0:
        return 100 / mp.sqrt(2 * mp.pi)
    return 50 * mp.erf(mp.sqrt(u / 2)) / mp.sqrt(u)


def split(c):
    hi = float(c)
    return hi, float(c - mp.mpf(hi))


def fit(f, centre, half, target, start):
    """Coefficients c_0..c_n in t = x - centre, the fit's relative error and the smallest |f|."""
    g = lambda t: f(centre + t)
    smallest = min(abs(g(-half)), abs(g(half)))
    # A hair wider than the piece: an argument's low part may carry it just past the edge.
    span = [-half * (1 + mp.mpf(10)**-9), half * (1 + mp.mpf(10)**-9)]
    n = start
    while True:
        poly, err = mp.chebyfit(g, span, n + 1, error=True)
        if err / smallest < target:
            return [mp.mpf(c) for c in reversed(poly)], err / smallest, smallest
        n += 1


def checked_error(f, centre, half, coefficients, smallest):
    """The rounded coefficients' polynomial against f on 65 points of the piece."""
    worst = mp.mpf(0)
    exact = [mp.mpf(hi) + mp.mpf(lo) for hi, lo in map(split, coefficients)]
    for i in range(65):
        t = -half + half * i / 32
        value = mp.polyval(list(reversed(exact)), t)
        worst = max(worst, abs(value - f(centre + t)))
    return worst / smallest


def mixed_bound(coefficients, half, smallest, fit_error, split):
    """The bound of the polynomial with its terms from degree split on in doubles."""
    n = len(coefficients) - 1
    terms = [abs(c) * half**k for k, c in enumerate(coefficients)]
    high = sum(terms[split:])
    rounding = U * high
    horner = 2 * (n - split) * U / (1 - 2 * (n - split) * U) * high
    low_part = U * sum(k * terms[k] for k in range(split, n + 1))
    double_double = split * TWO**-102 * sum(terms)
    return fit_error + (rounding + horner + low_part + double_double) / smallest


def accurate_split(coefficients, half, smallest, fit_error):
    """The lowest degree from which the accurate set's terms may be doubles."""
    n = len(coefficients) - 1
    split = 1
    while split < n and mixed_bound(coefficients, half, smallest, fit_error,
                                    split) > ACCURATE_SPLIT_BOUND:
        split += 1
    return split


def pieces():
    for start, end, width in LAYOUT:
        x = mp.mpf(start)
        while x < end:
            yield x + width / 2, width / 2
            x += width


def hexfloat(v):
    return float(v).hex()


def coefficient_lines(coefficients):
    return [f"    {{{hexfloat(hi)}, {hexfloat(lo)}}}," for hi, lo in map(split, coefficients)]


def main():
    fast_lines, accurate_lines, piece_lines = [], [], []
    worst = {"fast": mp.mpf(0), "accurate": mp.mpf(0), "checked": mp.mpf(0)}

    def add(f, centre, half, starts):
        sets = {}
        for name, target in (("fast", FAST_TARGET), ("accurate", ACCURATE_TARGET)):
            coefficients, fit_error, smallest = fit(f, centre, half, target, starts[name])
            split = (FAST_SPLIT if name == "fast" else
                     accurate_split(coefficients, half, smallest, fit_error))
            worst[name] = max(worst[name],
                              mixed_bound(coefficients, half, smallest, fit_error, split))
            worst["checked"] = max(worst["checked"],
                                   checked_error(f, centre, half, coefficients, smallest))
            sets[name] = coefficients
            sets[name + " split"] = split
            starts[name] = max(4, len(coefficients) - 3)
        return sets

    starts = {"fast": 4, "accurate": 8}
    centre = add(central, CENTRE, CENTRE_HALF_WIDTH, starts)
    starts = {"fast": 6, "accurate": 12}
    fast_offset = accurate_offset = 0
    for centre_x, half in pieces():
        sets = add(tail_scaled, centre_x, half, starts)
        piece_lines.append(f"    {{{hexfloat(centre_x)}, {len(sets['fast']) - 1}, {fast_offset}, "
                           f"{len(sets['accurate']) - 1}, {accurate_offset}, "
                           f"{sets['accurate split']}}},")
        fast_lines += coefficient_lines(sets["fast"])
        accurate_lines += coefficient_lines(sets["accurate"])
        fast_offset += len(sets["fast"])
        accurate_offset += len(sets["accurate"])
    assert worst["fast"] < FAST_BOUND and worst["accurate"] < ACCURATE_BOUND

    def log2(v):
        return mp.nstr(mp.log(v, 2), 4)

    out = [
        "#pragma once",
        "",
        "// Written by analysis/normal_tail_table.py, which says how; not to be edited by hand.",
        f"// Largest relative error bound of a piece: fast 2^{log2(worst['fast'])}, accurate "
        f"2^{log2(worst['accurate'])}",
        f"// (the fit alone, checked on 65 points a piece: 2^{log2(worst['checked'])}).",
        "",
        "namespace kalvestro::normal_tail {",
        "",
        "// clang-format off",
        "",
        "struct Coefficient {",
        "  double hi;",
        "  double lo;",
        "};",
        "",
        "// One piece of 1/2 <= x < 40: S(c + t), its two polynomials' degrees and where their",
        "// coefficients start, lowest degree first.",
        "struct Piece {",
        "  double centre;",
        "  int fastDegree;",
        "  int fastOffset;",
        "  int accurateDegree;",
        "  int accurateOffset;",
        "  int accurateSplit;  // the accurate set's terms from this degree on are doubles",
        "};",
        "",
        f"inline constexpr int kFastSplit = {FAST_SPLIT};",
        f"inline constexpr int kCentralAccurateSplit = {centre['accurate split']};",
        f"inline constexpr double kCentre = {hexfloat(CENTRE)};",
        "",
        "inline constexpr Coefficient kCentralFast[] = {",
        *coefficient_lines(centre["fast"]),
        "};",
        "",
        "inline constexpr Coefficient kCentralAccurate[] = {",
        *coefficient_lines(centre["accurate"]),
        "};",
        "",
        "inline constexpr Piece kPieces[] = {",
        *piece_lines,
        "};",
        "",
        "inline constexpr Coefficient kFast[] = {",
        *fast_lines,
        "};",
        "",
        "inline constexpr Coefficient kAccurate[] = {",
        *accurate_lines,
        "};",
        "",
        "// clang-format on",
        "",
        "}  // namespace kalvestro::normal_tail",
    ]
    text = "\n".join(out) + "\n"
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2], encoding="utf-8") as written:
            if written.read() != text:
                sys.exit(f"{sys.argv[2]} is not what {sys.argv[0]} writes")
        return
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
