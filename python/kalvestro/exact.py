"""The exact normal theory beside KALVESTRO's numbers.

The same quantities as the functions of :mod:`kalvestro`, from the normal distribution itself
(Boost.Math's erfc and its inverse) instead of the program's erf estimate, as ``kalvestro-table``
prints them beside the window's. They broadcast as numpy does, return NaN where the theory has no
answer and never raise for a value; arguments that are not numbers raise TypeError.
"""

from __future__ import annotations

from . import _core

__all__ = ["detection_percent", "required_snr_db", "tail_percent", "threshold"]


def tail_percent(q):
    """The normal tail above q, 50 · erfc(q / √2), in percent.

    Parameters
    ----------
    q : array_like
        The threshold, in units of the noise's standard deviation.

    Returns
    -------
    float or ndarray of float64
        The tail, in percent. NaN for NaN.

    See Also
    --------
    kalvestro.tail_percent : The tail the window's search compares.

    Examples
    --------
    >>> from kalvestro import exact
    >>> exact.tail_percent([0, 1.2815515655446006, 3])
    array([50.       , 10.       ,  0.1349898])
    """
    return _core.exact_tail_percent(q)


def threshold(pfa):
    """The q whose exact normal tail is `pfa`.

    Parameters
    ----------
    pfa : array_like
        The false-alarm probability p(FA), in percent.

    Returns
    -------
    float or ndarray of float64
        q, in units of the noise's standard deviation. NaN unless 0 < p(FA) < 100.

    See Also
    --------
    kalvestro.threshold : The window's q.

    Examples
    --------
    >>> from kalvestro import exact
    >>> exact.threshold(10)
    1.2815515655446004
    >>> exact.threshold([1, 0.1, 0, 100])
    array([2.32634787, 3.09023231,        nan,        nan])
    """
    return _core.exact_threshold(pfa)


def detection_percent(q, d):
    """The exact detection probability 50 · erfc((q - √d) / √2) at the threshold q and index d.

    Parameters
    ----------
    q : array_like
        The threshold, in units of the noise's standard deviation.
    d : array_like
        The detection index.

    Returns
    -------
    float or ndarray of float64
        p(D), in percent. NaN for d < 0 and for NaN.

    See Also
    --------
    kalvestro.detection_percent : The window's p(Riv.).

    Examples
    --------
    >>> import kalvestro
    >>> from kalvestro import exact
    >>> exact.detection_percent(exact.threshold(10), kalvestro.detection_index(1000, 10, -20))
    55.27696503593531
    """
    return _core.exact_detection_percent(q, d)


def required_snr_db(pfa, pd, bw, rc):
    """The continuous Si/Ni at which the exact p(D), at the exact threshold of `pfa`, is `pd`.

    Parameters
    ----------
    pfa : array_like
        The false-alarm probability p(FA), in percent.
    pd : array_like
        The wanted detection probability, in percent.
    bw : array_like
        The bandwidth BW, in hertz.
    rc : array_like
        The RC time constant, in seconds.

    Returns
    -------
    float or ndarray of float64
        Si/Ni, in dB. NaN where there is no such Si/Ni: where `pd` is not above `pfa`, where
        2 · BW · RC is not a positive finite number and where either percentage is outside
        0 < p < 100.

    See Also
    --------
    kalvestro.required_snr_db : The Si/Ni on the window's grid, at the window's q.

    Examples
    --------
    >>> from kalvestro import exact
    >>> exact.required_snr_db(1, 90, 1000, 10)
    -15.932605735745494
    """
    return _core.exact_required_snr_db(pfa, pd, bw, rc)
