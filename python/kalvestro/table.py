"""kalvestro-table's tables as pandas DataFrames, for notebooks.

Each function computes what ``kalvestro-table`` prints for the same inputs, with its own code: the
same rows, columns and notes, one row per combination of the values given in its order, and the
same refusals, a ValueError in the program's words. The frame is the one pandas reads from its
csv, ``pd.read_csv(path, float_precision="round_trip")``: numbers exactly (a column of whole
numbers as int64, as pandas reads it); NaN where the csv leaves a cell blank (where the window
shows nothing, or the theory has no answer); the notes as text. pandas is needed for these
functions only. A long table stops at Ctrl-C.
"""

from __future__ import annotations

from typing import TYPE_CHECKING, Any

import numpy as np
import numpy.typing as npt

from . import _core
from ._values import points, values

if TYPE_CHECKING:
    import pandas  # type: ignore[import]

__all__ = ["accuracy", "required", "sweep"]


def _column(kind: str, data: npt.NDArray[Any], words: list[str] | None) -> npt.NDArray[Any]:
    """A column as pandas reads the csv's: integers as int64 (uint64 past it), a column without
    a number or a word as float64 NaN, words as objects with NaN where blank."""
    if kind == "words":
        if not (data >= 0).any():
            return np.full(len(data), np.nan)
        known: npt.NDArray[Any] = np.empty(len(words or []) + 1, dtype=object)
        known[:-1] = words
        known[-1] = np.nan
        found: npt.NDArray[Any] = known[data]
        return found
    if kind == "whole" and len(data) > 0:
        if data.min() >= -(2.0**63) and data.max() < 2.0**63:
            return data.astype(np.int64)
        if data.min() >= 0 and data.max() < 2.0**64:
            return data.astype(np.uint64)
    return data


def _frame(columns: list[tuple[str, str, Any, list[str] | None]]) -> pandas.DataFrame:
    import pandas as pd

    return pd.DataFrame({key: _column(kind, data, words) for key, kind, data, words in columns})


def sweep(
    pfa: Any, bw: Any = None, rc: Any = None, snr_db: Any = None, d: Any = None
) -> pandas.DataFrame:
    """The detection table, as ``kalvestro-table sweep --format csv`` prints it.

    One row per p(FA), BW, RC and Si/Ni, the last varying fastest; or, given `d`, per p(FA) and d.

    Parameters
    ----------
    pfa : float or list of float
        The false-alarm probabilities p(FA), in percent.
    bw, rc, snr_db : float or list of float, optional
        The bandwidths BW in hertz, the RC time constants in seconds and the input Si/Ni in dB.
    d : float or list of float, optional
        Detection indices given directly, instead of `bw`, `rc` and `snr_db`.

    Returns
    -------
    pandas.DataFrame
        The columns pfa, q, snr_db, d, p_riv, p_exact, bw, rc and q_exact (pfa, q, d, p_riv,
        p_exact and q_exact given `d`).

    Examples
    --------
    >>> from kalvestro import table
    >>> table.sweep(10, 1000, 10, [-20, -10])[["pfa", "q", "snr_db", "d", "p_riv"]]
       pfa     q  snr_db      d      p_riv
    0   10  1.29     -20    2.0  54.946507
    1   10  1.29     -10  200.0        NaN
    """
    pfa_values, bws, rcs, snrs, ds = points(pfa, bw, rc, snr_db, d)
    return _frame(_core.sweep_columns(pfa_values, bws, rcs, snrs, ds))


def required(pfa: Any, pd: Any, bw: Any, rc: Any) -> pandas.DataFrame:
    """The Si/Ni each wanted p(Riv.) needs, as ``kalvestro-table required --format csv`` prints it.

    One row per p(FA), p(Riv.) wanted, BW and RC, the last varying fastest.

    Parameters
    ----------
    pfa : float or list of float
        The false-alarm probabilities p(FA), in percent.
    pd : float or list of float
        The wanted detection probabilities p(Riv.), in percent.
    bw, rc : float or list of float
        The bandwidths BW in hertz and the RC time constants in seconds.

    Returns
    -------
    pandas.DataFrame
        The columns pfa, q, pd, snr_db, d, p_riv, snr_db_exact, bw, rc, q_exact, d_exact and note:
        why a Si/Ni is blank, in kalvestro-table's words.

    Examples
    --------
    >>> from kalvestro import table
    >>> table.required([1, 10], 90, 1000, 10)[["pfa", "pd", "snr_db", "snr_db_exact"]]
       pfa  pd  snr_db  snr_db_exact
    0    1  90  -15.92    -15.932606
    1   10  90  -17.40    -17.417489
    >>> table.required(10, [5, 90, 100], 1000, 10)[["pd", "snr_db", "note"]]
        pd  snr_db                                       note
    0    5     NaN                           no signal needed
    1   90  -17.40                                        NaN
    2  100  -14.24  reached only because p(Riv.) passes 100 %
    """
    return _frame(
        _core.required_columns(
            values("pfa", pfa), values("pd", pd), values("bw", bw), values("rc", rc)
        )
    )


def accuracy() -> pandas.DataFrame:
    """The accuracy study, as ``kalvestro-table accuracy --format csv`` prints it.

    Its tables and notes in one long frame: a row for each table row and each note, named by its
    section (the first column), the note last; a row leaves the columns of other tables blank.

    Returns
    -------
    pandas.DataFrame
        One row per table row and per note.

    Examples
    --------
    >>> from kalvestro import table
    >>> report = table.accuracy()
    >>> list(dict.fromkeys(report.section))[:3]
    ['thresholds', 'asked', 'detection_10']
    """
    return _frame(_core.accuracy_columns())
