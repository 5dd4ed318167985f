"""pandas, numpy.ma, xarray and dask hand the functions their data through numpy's dispatch and
get back their own kind: an index, missing values, a mask, coordinates, a lazy graph."""

from __future__ import annotations

import warnings

import numpy as np
import pandas as pd

# Where numba is installed, xarray and dask load it, and it loads llvmlite, which calls a
# deprecated importlib function: not this module's warning to heed.
with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import dask
    import dask.array as da
    import xarray as xr

import kalvestro
from kalvestro import exact

PFA = [10.0, 1.0, 0.1]
Q = [1.290000000000001, 2.3299999999999943, 3.00999999999998]


def test_a_series_keeps_its_index_and_name():
    pfa = pd.Series(PFA, index=["a", "b", "c"], name="pfa")
    q = kalvestro.threshold(pfa)
    assert isinstance(q, pd.Series)
    assert list(q.index) == ["a", "b", "c"] and q.name == "pfa"
    assert q.tolist() == Q


def test_columns_of_a_frame_align_on_the_index():
    frame = pd.DataFrame({"q": Q, "d": [0.0, 4.0, 41.0]}, index=[7, 8, 9])
    p = kalvestro.detection_percent(frame["q"], frame["d"])
    assert list(p.index) == [7, 8, 9]
    assert p.tolist()[:2] == [kalvestro.detection_percent(q, d) for q, d in zip(Q[:2], [0.0, 4.0])]
    assert np.isnan(p.iloc[2])
    # A whole frame of thresholds gives a frame.
    thresholds = kalvestro.threshold(pd.DataFrame({"x": PFA, "y": PFA[::-1]}))
    assert isinstance(thresholds, pd.DataFrame) and thresholds["x"].tolist() == Q


def test_nullable_columns_stay_nullable_with_their_missing_values():
    for dtype in ("Int64", "Float64"):
        pfa = pd.Series([10, None, 1], dtype=dtype)
        q = kalvestro.threshold(pfa)
        assert str(q.dtype) == "Float64"
        assert q.isna().tolist() == [False, True, False]
        assert q[0] == Q[0] and q[2] == Q[1]
    p = exact.detection_percent(pd.Series([1.29, None], dtype="Float64"), 4.0)
    assert str(p.dtype) == "Float64" and p.isna().tolist() == [False, True]
    assert p[0] == exact.detection_percent(1.29, 4.0)


def test_a_masked_array_keeps_its_mask():
    pfa = np.ma.masked_array(PFA, mask=[False, True, False])
    q = kalvestro.threshold(pfa)
    assert isinstance(q, np.ma.MaskedArray)
    assert q.mask.tolist() == [False, True, False]
    assert q.compressed().tolist() == [Q[0], Q[2]]
    # Two arguments: the masks combine.
    d = np.ma.masked_array([1.0, 4.0, 9.0], mask=[True, False, False])
    p = kalvestro.detection_percent(np.ma.masked_array(Q, mask=[False, False, True]), d)
    assert p.mask.tolist() == [True, False, True]
    assert p[1] == kalvestro.detection_percent(Q[1], 4.0)


def test_a_data_array_keeps_its_coordinates_and_broadcasts_by_name():
    pfa = xr.DataArray(PFA, dims="pfa", coords={"pfa": PFA}, attrs={"units": "%"})
    d = xr.DataArray([1.0, 4.0], dims="d", coords={"d": [1.0, 4.0]})
    p = kalvestro.detection_percent(kalvestro.threshold(pfa), d)
    assert isinstance(p, xr.DataArray)
    assert p.dims == ("pfa", "d")
    assert p.coords["pfa"].values.tolist() == PFA and p.coords["d"].values.tolist() == [1.0, 4.0]
    assert float(p.sel(pfa=1.0, d=4.0)) == kalvestro.detection_percent(Q[1], 4.0)


def test_a_dask_array_stays_lazy_and_computes_the_same_numbers():
    calls = []
    pfa = da.from_array(np.array(PFA * 4), chunks=5)
    q = kalvestro.threshold(pfa)
    assert isinstance(q, da.Array)
    assert q.chunks == pfa.chunks
    with dask.config.set(scheduler="threads"):
        calls.append(q.compute())
    assert calls[0].tolist() == Q * 4
    p = kalvestro.required_snr_db(pfa, 90, 1000, da.from_array(np.array([10.0]), chunks=1))
    assert isinstance(p, da.Array)
    assert p.compute().tolist() == kalvestro.required_snr_db(PFA * 4, 90, 1000, 10).tolist()
