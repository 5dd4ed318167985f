"""The exact normal theory beside KALVESTRO's numbers.

The same quantities as the functions of :mod:`kalvestro`, from the normal distribution itself
(Boost.Math's erfc and its inverse) instead of the program's erf estimate, as ``kalvestro-table``
prints them beside the window's. They are numpy ufuncs as those are: they return NaN where the
theory has no answer and never raise for a value; arguments that are not numbers raise numpy's
TypeError.
"""

from . import _core

tail_percent = _core.exact_tail_percent
threshold = _core.exact_threshold
detection_percent = _core.exact_detection_percent
required_snr_db = _core.exact_required_snr_db

__all__ = ["detection_percent", "required_snr_db", "tail_percent", "threshold"]


def __dir__() -> list[str]:
    return list(__all__)
