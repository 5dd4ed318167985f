# Each function a ufunc, typed as numpy types its own: see _typing.pyi.
from typing import Literal

from . import exact as exact
from . import table as table
from .roc import RocCurve as RocCurve
from .roc import RocSeries as RocSeries
from .roc import roc_series as roc_series
from ._typing import UFunc1, UFunc2, UFunc3, UFunc4

__version__: str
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

threshold: UFunc1[Literal["threshold"]]
# The window's tail and p(Riv.) are its estimates, given as they are: slightly below 0 (down to
# about -0.0028, as tail_percent(5) and detection_percent(q, 0) for q >= 4.03) and, for p(Riv.),
# slightly above 100 (up to about 100.0028).
tail_percent: UFunc1[Literal["tail_percent"]]
detection_index: UFunc3[Literal["detection_index"]]
detection_percent: UFunc2[Literal["detection_percent"]]
required_snr_db: UFunc4[Literal["required_snr_db"]]
