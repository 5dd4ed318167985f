#!/usr/bin/python3
"""Writes text/shortest_digits_table.h: the powers of ten the shortest digits of a double are found
with.

Usage: text/shortest_digits_table.py > text/shortest_digits_table.h
       text/shortest_digits_table.py --check text/shortest_digits_table.h (a test: exit 1 if it differs)

For each k from floor(log10 2^-1074) to floor(log10 2^971), the decades of every double's binary
exponent, 10^-k is written as g 2^r with 2^125 <= g < 2^126, g rounded up: g = floor(10^-k 2^-r) + 1,
so that (g - 1) 2^r <= 10^-k < g 2^r. g is split into its high 63 bits and its low 63 bits. All in
exact integers.

It also writes the integer forms of floor(e log10 2), floor(e log10 2 + log10 3/4) and
floor(e log2 10) that text/shortest_digits.cpp works the decades and shifts out with, checked
against exact comparisons over every exponent they are asked for.
"""
import sys

LOWEST_BINARY = -1074  # the smallest subnormal's exponent
HIGHEST_BINARY = 971  # the largest double's exponent, of a 53-bit integer significand
G_BITS = 126
HALF_BITS = 63
# floor(e log10 2) = (e LOG10_2) >> LOG10_SHIFT, floor(e log10 2 + log10 3/4) the same with
# LOG10_THREE_QUARTERS added, floor(e log2 10) = (e LOG2_10) >> LOG2_SHIFT.
LOG10_2 = 661971961083
LOG10_THREE_QUARTERS = -274743187321
LOG10_SHIFT = 41
LOG2_10 = 913124641741
LOG2_SHIFT = 38


def floor_log10_pow2(e):
    return (e * LOG10_2) >> LOG10_SHIFT


def floor_log10_three_quarters_pow2(e):
    return (e * LOG10_2 + LOG10_THREE_QUARTERS) >> LOG10_SHIFT


def floor_log2_pow10(e):
    return (e * LOG2_10) >> LOG2_SHIFT


def exact_floor_log(numerator, denominator, base):
    """floor(log_base(numerator / denominator)) for positive integers."""
    k = 0
    while numerator >= denominator * base:
        denominator *= base
        k += 1
    while numerator < denominator:
        numerator *= base
        k -= 1
    return k


def ratio_of_pow2(e, num=1, den=1):
    return (num << e, den) if e >= 0 else (num, den << -e)


def ratio_of_pow10(e):
    return (10**e, 1) if e >= 0 else (1, 10**-e)


def check_logarithms():
    for e in range(LOWEST_BINARY, HIGHEST_BINARY + 1):
        assert floor_log10_pow2(e) == exact_floor_log(*ratio_of_pow2(e), 10), e
        assert floor_log10_three_quarters_pow2(e) == exact_floor_log(*ratio_of_pow2(e, 3, 4), 10), e
    for k in range(floor_log10_pow2(LOWEST_BINARY), floor_log10_pow2(HIGHEST_BINARY) + 1):
        assert floor_log2_pow10(-k) == exact_floor_log(*ratio_of_pow10(-k), 2), k


def scaled_power(k):
    """g = floor(10^-k 2^-r) + 1 with 2^125 <= 10^-k 2^-r < 2^126."""
    r = floor_log2_pow10(-k) - (G_BITS - 1)
    numerator, denominator = ratio_of_pow10(-k)
    if r >= 0:
        denominator <<= r
    else:
        numerator <<= -r
    g = numerator // denominator + 1
    assert 1 << (G_BITS - 1) < g < 1 << G_BITS
    return g


def header():
    check_logarithms()
    lowest = floor_log10_pow2(LOWEST_BINARY)
    highest = floor_log10_pow2(HIGHEST_BINARY)
    lines = [
        "#pragma once",
        "",
        "// Written by text/shortest_digits_table.py, which says how; not to be edited by hand.",
        "",
        "#include <array>",
        "#include <cstdint>",
        "",
        "namespace kalvestro::shortest_digits {",
        "",
        "// clang-format off",
        "",
        "// 10^-k < g 2^r, g = hi 2^63 + lo the smallest such integer above 10^-k 2^-r, 2^125 <= g < 2^126.",
        "struct ScaledPower {",
        "  std::uint64_t hi;",
        "  std::uint64_t lo;",
        "};",
        "",
        "// floor(e log10 2) = (e kLog10Of2) >> kLog10Shift, floor(e log10 2 + log10 3/4) with",
        "// kLog10OfThreeQuarters added before the shift, floor(e log2 10) = (e kLog2Of10) >> kLog2Shift:",
        "// exact for every e asked for.",
        f"inline constexpr std::int64_t kLog10Of2 = {LOG10_2};",
        f"inline constexpr std::int64_t kLog10OfThreeQuarters = {LOG10_THREE_QUARTERS};",
        f"inline constexpr int kLog10Shift = {LOG10_SHIFT};",
        f"inline constexpr std::int64_t kLog2Of10 = {LOG2_10};",
        f"inline constexpr int kLog2Shift = {LOG2_SHIFT};",
        "",
        f"inline constexpr int kLowestDecade = {lowest};",
        f"inline constexpr int kHighestDecade = {highest};",
        "",
        "// g for k = kLowestDecade + i.",
        f"inline constexpr std::array<ScaledPower, {highest - lowest + 1}> kScaledPowers = {{{{",
    ]
    mask = (1 << HALF_BITS) - 1
    for k in range(lowest, highest + 1):
        g = scaled_power(k)
        lines.append(f"    {{0x{g >> HALF_BITS:016x}, 0x{g & mask:016x}}},  // {k}")
    lines += ["}};", "", "// clang-format on", "", "}  // namespace kalvestro::shortest_digits", ""]
    return "\n".join(lines)


def main():
    text = header()
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2], encoding="utf-8") as stored:
            if stored.read() != text:
                print(f"{sys.argv[2]} is not what {sys.argv[0]} writes", file=sys.stderr)
                return 1
        return 0
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
