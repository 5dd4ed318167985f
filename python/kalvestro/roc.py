"""The curves of kalvestro-table's ROC chart, for drawing with matplotlib or anything else."""

from __future__ import annotations

import collections.abc
from dataclasses import dataclass
from typing import Any, Literal

import numpy as np
import numpy.typing as npt

from . import _core
from ._values import points

__all__ = ["RocCurve", "RocSeries", "roc_series"]


def _frozen(values: npt.ArrayLike) -> npt.NDArray[np.float64]:
    """A read-only float64 copy, which no one else holds to write through."""
    array = np.array(values, dtype=np.float64)
    array.flags.writeable = False
    return array


@dataclass(frozen=True, eq=False)
class RocCurve:
    """One curve: the window's numbers (solid) or the exact theory beside them (dashed).

    Its arrays are read-only. Two curves are equal when every field is, the arrays bit for bit
    (NaN equals NaN, 0.0 differs from -0.0), and equal curves hash alike.
    """

    label: str
    colour: int  # the window's curve and its exact theory share one
    exact: bool
    x: npt.NDArray[np.float64]  # Si/Ni in dB, or p(FA) in percent
    y: npt.NDArray[np.float64]  # p(Riv.) or p(D) in percent; NaN where the window shows none

    def __post_init__(self) -> None:
        object.__setattr__(self, "x", _frozen(self.x))
        object.__setattr__(self, "y", _frozen(self.y))

    def _key(self) -> tuple[object, ...]:
        arrays = (self.x.shape, self.x.tobytes(), self.y.shape, self.y.tobytes())
        return (self.label, self.colour, self.exact, *arrays)

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, RocCurve):
            return NotImplemented
        return self._key() == other._key()

    def __hash__(self) -> int:
        return hash(self._key())

    # Copies and pickles are made through the constructor, and so are read-only too.
    def __reduce__(self) -> tuple[type[RocCurve], tuple[object, ...]]:
        return (RocCurve, (self.label, self.colour, self.exact, self.x, self.y))


@dataclass(frozen=True)
class RocSeries:
    """What the chart shows: its titles and its curves, each window curve before its exact one.

    Read-only, as its curves are: series compare and hash by their fields.
    """

    title: str
    x_title: str
    y_title: str
    curves: collections.abc.Sequence[RocCurve]  # a tuple, whatever sequence it is given

    def __post_init__(self) -> None:
        object.__setattr__(self, "curves", tuple(self.curves))


def roc_series(
    pfa: Any,
    bw: Any = None,
    rc: Any = None,
    snr_db: Any = None,
    d: Any = None,
    x: Literal["snr_db", "pfa"] = "snr_db",
) -> RocSeries:
    """The curves ``kalvestro-table roc`` draws for the same values, as numbers.

    Along Si/Ni (``x="snr_db"``): a curve per p(FA) (and BW and RC), p(Riv.) against the Si/Ni
    given. Along p(FA) (``x="pfa"``): a curve per d (or BW, RC and Si/Ni), p(Riv.) at the window's
    q of each p(FA) given. Each beside its exact theory, p(D) at the exact threshold.

    Parameters
    ----------
    pfa : float or list of float
        The false-alarm probabilities p(FA), in percent.
    bw, rc, snr_db : float or list of float, optional
        The bandwidths BW in hertz, the RC time constants in seconds and the input Si/Ni in dB.
    d : float or list of float, optional
        Detection indices given directly, instead of `bw`, `rc` and `snr_db`.
    x : {"snr_db", "pfa"}
        What the chart plots along x.

    Returns
    -------
    RocSeries
        The titles and the curves; draw each with its colour, dashed where `exact`.

    Examples
    --------
    >>> import kalvestro
    >>> series = kalvestro.roc_series([10, 1], 1000, 10, [-30, -20, -10])
    >>> [(curve.label, curve.exact) for curve in series.curves]
    [('p(FA) 10 %', False), ('p(FA) 10 %', True), ('p(FA) 1 %', False), ('p(FA) 1 %', True)]
    >>> series.curves[0].y
    array([12.53416931, 54.94650744,         nan])
    >>> import matplotlib.pyplot as plt
    >>> figure, axes = plt.subplots()
    >>> for curve in series.curves:
    ...     _ = axes.plot(curve.x, curve.y, f"C{curve.colour}", ls="--" if curve.exact else "-",
    ...                   label=None if curve.exact else curve.label)
    """
    if x not in ("snr_db", "pfa"):
        raise ValueError(f'x must be "snr_db" or "pfa", not {x!r}')
    pfa_values, bws, rcs, snrs, ds = points(pfa, bw, rc, snr_db, d)
    found = _core.roc_series(pfa_values, bws, rcs, snrs, ds, x == "pfa")
    curves = [
        RocCurve(c["label"], c["colour"], c["exact"], c["x"], c["y"]) for c in found["curves"]
    ]
    return RocSeries(found["title"], found["x_title"], found["y_title"], curves)
