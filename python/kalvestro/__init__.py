"""KALVESTRO's numbers as numpy functions.

The threshold q, the detection index d, the detection probability p(Riv.) and the Si/Ni a wanted
p(Riv.) needs, bit for bit as the KALVESTRO window and ``kalvestro-table`` compute them: every
probability comes from the program's fixed-step rectangle estimate of erf, bias included.
:mod:`kalvestro.exact` has the exact normal theory beside them.

Every function takes numbers or array-likes of bool, int or float and broadcasts them as numpy
does. It returns a float64 array of the broadcast shape, or a float when every argument is a scalar
(a 0-d array included). Where the window would show nothing the result is NaN; no value raises. An
argument that is not numbers (a string, None, an object) raises TypeError. The computation runs
without the GIL, so threads compute at once.
"""

from __future__ import annotations

import sys

try:
    from . import _core
except ImportError as error:
    raise ImportError(
        f"kalvestro is built for Debian's python3 (/usr/bin/python3) and does not load in "
        f"{sys.executable}, Python {sys.version_info.major}.{sys.version_info.minor}"
    ) from error

from . import exact

__all__ = [
    "__version__",
    "detection_index",
    "detection_percent",
    "exact",
    "required_snr_db",
    "tail_percent",
    "threshold",
]

__version__: str = _core.__version__


def threshold(pfa):
    """The detection threshold q that the window finds for a false-alarm probability.

    The first point of the grid 0, 0.01, ..., 3 (each point the one before plus 0.01, so 1.29 is
    1.290000000000001) where the estimated normal tail drops below `pfa`; the first grid point past
    3 where none does.

    Parameters
    ----------
    pfa : array_like
        The false-alarm probability p(FA), in percent.

    Returns
    -------
    float or ndarray of float64
        q, in units of the noise's standard deviation. NaN outside 0 < p(FA) <= 49.5 and for NaN:
        the window keeps its old q there.

    See Also
    --------
    tail_percent : The tail the search compares with `pfa`.
    kalvestro.exact.threshold : The exact threshold.

    Examples
    --------
    >>> import kalvestro
    >>> kalvestro.threshold(10)
    1.290000000000001
    >>> kalvestro.threshold([10, 1, 0.1, 0.01, 50])
    array([1.29, 2.33, 3.01, 3.01,  nan])
    """
    return _core.threshold(pfa)


def tail_percent(q):
    """The estimated normal tail above q, in percent, as the threshold search computes it.

    Exactly the value the search compares with p(FA) at a candidate q, for any q: so, for a q that
    :func:`threshold` returns (below 3), ``threshold(tail_percent(q))`` is the next grid point and
    ``threshold`` of the next double above ``tail_percent(q)`` is q again.

    Parameters
    ----------
    q : array_like
        The threshold, in units of the noise's standard deviation.

    Returns
    -------
    float or ndarray of float64
        The tail, in percent: 50 for q <= 0, where the estimate's sum has no term. NaN for NaN.

    See Also
    --------
    kalvestro.exact.tail_percent : The exact tail.

    Examples
    --------
    >>> import kalvestro
    >>> q = kalvestro.threshold(10)
    >>> kalvestro.tail_percent(q)
    9.850147672261944
    >>> kalvestro.threshold(kalvestro.tail_percent(q))
    1.300000000000001
    """
    return _core.tail_percent(q)


def detection_index(bw, rc, snr_db):
    """The detection index d = 2 · BW · RC · (S/N)², with S/N = 10^(Si/Ni / 10).

    Parameters
    ----------
    bw : array_like
        The bandwidth BW, in hertz.
    rc : array_like
        The RC time constant, in seconds.
    snr_db : array_like
        The input Si/Ni, in dB.

    Returns
    -------
    float or ndarray of float64
        d. NaN where BW or RC is 0 and where d is not a finite number (NaN or overflowing inputs).

    Examples
    --------
    >>> import kalvestro
    >>> kalvestro.detection_index(1000, 10, -20)
    2.0000000000000004
    >>> kalvestro.detection_index(1000, 10, [-22, -20, -18])
    array([0.79621434, 2.        , 5.02377286])
    """
    return _core.detection_index(bw, rc, snr_db)


def detection_percent(q, d):
    """The detection probability p(Riv.) at the threshold q and the detection index d.

    The probability that a unit normal of mean sqrt(d) exceeds q, from the program's erf estimate:
    it stands slightly off the exact value and can pass 100 at a large d.

    Parameters
    ----------
    q : array_like
        The threshold, in units of the noise's standard deviation (see :func:`threshold`).
    d : array_like
        The detection index (see :func:`detection_index`).

    Returns
    -------
    float or ndarray of float64
        p(Riv.), in percent. NaN where d is outside 0 to 40 and where q or d is NaN: the window
        computes it only for 0 <= d <= 40.

    See Also
    --------
    kalvestro.exact.detection_percent : The exact detection probability.

    Examples
    --------
    >>> import kalvestro
    >>> q = kalvestro.threshold(10)
    >>> kalvestro.detection_percent(q, kalvestro.detection_index(1000, 10, -20))
    54.946507444068125
    >>> kalvestro.detection_percent(q, [0, 1, 4, 9, 16, 41])
    array([ 9.85013071, 38.58857935, 76.11780871, 95.63951264, 99.66641244,
                   nan])
    """
    return _core.detection_percent(q, d)


def required_snr_db(pfa, pd, bw, rc):
    """The Si/Ni that a wanted p(Riv.) needs, as ``kalvestro-table required`` prints it.

    The smallest Si/Ni on the 0.01 dB grid from -300 to 300 dB at which p(Riv.), at the window's q
    for `pfa` and the d of that Si/Ni, is at least `pd`.

    Parameters
    ----------
    pfa : array_like
        The false-alarm probability p(FA), in percent.
    pd : array_like
        The wanted detection probability p(Riv.), in percent.
    bw : array_like
        The bandwidth BW, in hertz.
    rc : array_like
        The RC time constant, in seconds.

    Returns
    -------
    float or ndarray of float64
        Si/Ni, in dB. NaN where ``kalvestro-table required`` prints null: where :func:`threshold`
        is NaN, where no Si/Ni on the grid reaches `pd` (d passes 40 first), where the grid's
        lowest, -300 dB, already reaches it (any Si/Ni would do), where `pd` is not above p(Riv.)
        at d = 0 (no signal is needed) and where BW · RC is not positive.

    See Also
    --------
    kalvestro.exact.required_snr_db : The exact, continuous Si/Ni.

    Examples
    --------
    >>> import kalvestro
    >>> kalvestro.required_snr_db(1, 90, 1000, 10)
    -15.92
    >>> kalvestro.required_snr_db([10, 1, 0.1], 90, 1000, 10)
    array([-17.4 , -15.92, -15.17])
    """
    return _core.required_snr_db(pfa, pd, bw, rc)
