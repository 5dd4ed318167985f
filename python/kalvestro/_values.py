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
    """p(FA) with either d or BW, RC and Si/Ni, as the sweep and roc commands take them."""
    if d is not None:
        if not (bw is None and rc is None and snr_db is None):
            raise ValueError("give d, or bw, rc and snr_db, not both")
        return values("pfa", pfa), [], [], [], values("d", d)
    missing = [name for name, v in (("bw", bw), ("rc", rc), ("snr_db", snr_db)) if v is None]
    if missing:
        raise TypeError(f"give bw, rc and snr_db (or d): {', '.join(missing)} missing")
    return values("pfa", pfa), values("bw", bw), values("rc", rc), values("snr_db", snr_db), []
