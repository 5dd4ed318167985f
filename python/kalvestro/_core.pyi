# The compiled core: the ufuncs, and kalvestro-table's tables and chart series for table.py and
# roc.py.
from typing import Any, Literal

from ._typing import UFunc1, UFunc2, UFunc3, UFunc4

__version__: str

threshold: UFunc1[Literal["threshold"]]
tail_percent: UFunc1[Literal["tail_percent"]]
detection_index: UFunc3[Literal["detection_index"]]
detection_percent: UFunc2[Literal["detection_percent"]]
required_snr_db: UFunc4[Literal["required_snr_db"]]
exact_tail_percent: UFunc1[Literal["exact_tail_percent"]]
exact_threshold: UFunc1[Literal["exact_threshold"]]
exact_detection_percent: UFunc2[Literal["exact_detection_percent"]]
exact_required_snr_db: UFunc4[Literal["exact_required_snr_db"]]

# Each column as (key, kind, data, words): kind "number" or "whole" (every cell an integer in the
# csv) with an array of float64, or "words" with an array of int32 codes into words, -1 blank.
_Columns = list[tuple[str, str, Any, list[str] | None]]

def sweep_columns(
    pfa: list[float], bw: list[float], rc: list[float], snr_db: list[float], d: list[float]
) -> _Columns: ...
def required_columns(
    pfa: list[float], pd: list[float], bw: list[float], rc: list[float]
) -> _Columns: ...
def accuracy_columns() -> _Columns: ...
def roc_series(
    pfa: list[float],
    bw: list[float],
    rc: list[float],
    snr_db: list[float],
    d: list[float],
    along_pfa: bool,
) -> dict[str, Any]: ...
