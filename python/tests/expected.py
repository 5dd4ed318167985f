"""The module's numbers as the core's one-point functions give them, one point at a time."""

from __future__ import annotations

import math

import kalvestro_oracle as oracle


def shown(value: float | None) -> float:
    """The oracle's None, where the window shows nothing, as the module's NaN."""
    return math.nan if value is None else value


def window_threshold(pfa: float) -> float:
    """The window's q, where a function of p(FA) has one: 0 < p(FA) <= 49.5."""
    return shown(oracle.search_threshold(pfa)) if 0 < pfa <= oracle.largest_pfa else math.nan
