"""Uses of the package that its stubs accept, with the types they give (checked by mypy only)."""

from typing import Any, Literal, assert_type

import numpy as np
import numpy.typing as npt
import xarray as xr

import kalvestro
from kalvestro import exact

Array = npt.NDArray[np.float64]
snr_db = np.linspace(-30.0, 0.0, 31)
pfas: list[float] = [10, 1, 0.1]
out = np.empty(31)

assert_type(kalvestro.__version__, str)
assert_type(kalvestro.threshold(10), np.float64)
assert_type(kalvestro.threshold(np.float32(0.5)), np.float64)
assert_type(kalvestro.threshold([10, 1, 0.1]), Array)
assert_type(kalvestro.threshold(pfas), Array)
assert_type(kalvestro.threshold((10, 1)), Array)
assert_type(kalvestro.threshold(np.array([10.0, 1.0])), Array)
assert_type(kalvestro.threshold(np.array([10, 1], dtype=np.int8)), Array)
assert_type(kalvestro.tail_percent(1.29), np.float64)
assert_type(kalvestro.detection_index(1000, 10, -20), np.float64)
assert_type(kalvestro.detection_index(1000, 10, snr_db), Array)
assert_type(kalvestro.detection_index(1000, 10, snr_db, out=out), Array)
assert_type(kalvestro.detection_index(1000, 10, snr_db, where=snr_db > -20, out=out), Array)
assert_type(kalvestro.detection_index([[1000], [100]], 10.0, snr_db), Array)
assert_type(kalvestro.detection_percent(kalvestro.threshold(10), 2.0), np.float64)
assert_type(kalvestro.detection_percent(np.int64(2), [0, 1, 4]), Array)
assert_type(kalvestro.detection_percent.outer([1.29, 2.33], snr_db), Array)
assert_type(kalvestro.detection_percent(1.29, 4, dtype=np.float64), np.float64)
assert_type(kalvestro.required_snr_db(1, 90, 1000, 10), np.float64)
assert_type(kalvestro.required_snr_db([10, 1], [[50], [90]], 1000, 10), Array)
assert_type(exact.tail_percent(True), np.float64)
assert_type(exact.threshold([[10]]), Array)
assert_type(exact.detection_percent(exact.threshold(10), snr_db), Array)
assert_type(exact.required_snr_db(1, 90, 1000, 10), np.float64)
assert_type(kalvestro.exact.required_snr_db(snr_db, 90, 1000, 10), Array)

# They are numpy's ufuncs, with numpy's attributes.
ufunc: np.ufunc = kalvestro.threshold
assert_type(kalvestro.threshold.__name__, Literal["threshold"])
assert_type(kalvestro.detection_percent.nin, Literal[2])
assert_type(kalvestro.required_snr_db.nout, Literal[1])


class Labelled:
    """An array of another library that numpy hands the call to, as xarray's."""

    dims = ("q",)

    def __array_ufunc__(self, ufunc: np.ufunc, method: str, *inputs: Any, **kwargs: Any) -> Any:
        return self


class Lazy:
    """A lazy array of another library, as dask's."""

    chunks = ((3,),)

    def __array_ufunc__(self, ufunc: np.ufunc, method: str, *inputs: Any, **kwargs: Any) -> Any:
        return self


assert_type(kalvestro.threshold(Labelled()), Any)
assert_type(kalvestro.required_snr_db(1, 90, Lazy(), snr_db), Any)
assert_type(kalvestro.detection_percent(1.29, Labelled()), Any)
assert_type(kalvestro.threshold(xr.DataArray([10.0, 1.0])), Any)

series = kalvestro.roc_series([10, 1], 1000, 10, [-30, -20], x="snr_db")
assert_type(series, kalvestro.RocSeries)
assert_type(series.curves[0].y, Array)
assert_type(series.curves[0].exact, bool)
frame = kalvestro.table.sweep(10, d=[1, 4])
