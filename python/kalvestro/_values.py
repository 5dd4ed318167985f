"""The values a table or a chart is computed for, as kalvestro-table takes them: numbers, each
argument one number or a list or 1-d array of them."""

from __future__ import annotations

from typing import Any

import numpy as np


def values(name: str, given: Any) -> list[float]:
    """given as the list of floats the core takes; TypeError or ValueError naming the argument."""
    array = np.asarray(given)
    if array.dtype.kind not in "biuf":
        raise TypeError(f"{name} must be a number or a list of numbers, not {array.dtype} values")
    if array.ndim > 1:
        raise ValueError(f"{name} must be a number or a list of numbers, not a {array.ndim}-d array")
    return [float(v) for v in np.atleast_1d(array).astype(np.float64)]


def points(
    pfa: Any, bw: Any, rc: Any, snr_db: Any, d: Any
) -> tuple[list[float], list[float], list[float], list[float], list[float]]:
    """p(FA) with either d or BW, RC and Si/Ni, as the sweep and roc commands take them: an
    argument not given is an empty list, and the core says what the command needs."""
    return tuple(  # type: ignore[return-value]
        [] if v is None else values(name, v)
        for name, v in (("pfa", pfa), ("bw", bw), ("rc", rc), ("snr_db", snr_db), ("d", d))
    )
