"""kalvestro-table's tables as pandas DataFrames, for notebooks.

Each function computes what ``kalvestro-table`` prints for the same inputs, with its own code: the
same rows, columns and notes, one row per combination of the values given in its order. The frame
is the one pandas reads from its csv, ``pd.read_csv(path, float_precision="round_trip")``: numbers
exactly (a column of whole numbers as int64, as pandas reads it); NaN where the csv leaves a cell
blank (where the window shows nothing, or the theory has no answer); the notes as text. pandas is
needed for these functions only.
"""

from __future__ import annotations

import io
from typing import TYPE_CHECKING, Any

from . import _core
from ._values import points, values

if TYPE_CHECKING:
    import pandas  # type: ignore[import]

__all__ = ["accuracy", "required", "sweep"]


def _frame(csv: str) -> pandas.DataFrame:
    import pandas as pd

    return pd.read_csv(io.StringIO(csv), float_precision="round_trip")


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
    return _frame(_core.sweep_csv(pfa_values, bws, rcs, snrs, ds))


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
        _core.required_csv(values("pfa", pfa), values("pd", pd), values("bw", bw), values("rc", rc))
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
    return _frame(_core.accuracy_csv())
