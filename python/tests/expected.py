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


def printed_requirement(pfa: float, pd: float, bw: float, rc: float) -> float:
    """The Si/Ni kalvestro-table required prints, NaN for null: none where the grid's lowest Si/Ni,
    -300 dB, already reaches the target."""
    found = shown(oracle.required_snr_db(window_threshold(pfa), bw, rc, pd))
    return math.nan if found == -300 else found
