"""KALVESTRO's numbers as numpy ufuncs.

The threshold q, the detection index d, the detection probability p(Riv.) and the Si/Ni a wanted
p(Riv.) needs, bit for bit as the KALVESTRO window and ``kalvestro-table`` compute them: every
probability comes from the program's fixed-step rectangle estimate of erf, bias included.
:mod:`kalvestro.exact` has the exact normal theory beside them.

Every function is a :class:`numpy.ufunc`, as scipy.special's are: it broadcasts its arguments,
takes ``out=``, ``where=``, ``dtype=`` and the rest of a ufunc's keywords, offers ``outer`` for
two arguments, and hands pandas, xarray, dask and masked arrays back in their own kind. Its
arguments go by position, in the order its documentation gives. Where the window would show nothing
the result is NaN; no value raises. An argument that is not numbers (a string, None, an object)
raises numpy's TypeError. The computation runs without the GIL, so threads compute at once.

:mod:`kalvestro.table` gives ``kalvestro-table``'s tables as pandas DataFrames, and
:func:`roc_series` the curves of its ROC chart.
"""

from ._loading import load_core as _load_core

_core = _load_core(__name__, __path__[0])

from . import exact, table  # noqa: E402
from .roc import RocCurve, RocSeries, roc_series  # noqa: E402

threshold = _core.threshold
tail_percent = _core.tail_percent
detection_index = _core.detection_index
detection_percent = _core.detection_percent
required_snr_db = _core.required_snr_db
__version__: str = _core.__version__

__all__ = [
    "RocCurve",
    "RocSeries",
    "__version__",
    "detection_index",
    "detection_percent",
    "exact",
    "required_snr_db",
    "roc_series",
    "table",
    "tail_percent",
    "threshold",
]


def __dir__() -> list[str]:
    return list(__all__)
