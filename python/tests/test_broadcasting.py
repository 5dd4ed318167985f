"""Broadcasting, argument kinds and layouts: every element as the one-point functions give it."""

from __future__ import annotations

import math

import hypothesis.extra.numpy as hnp
import numpy as np
import pandas as pd
import pytest
from expected import printed_requirement, shown, window_threshold
from hypothesis import given
from hypothesis import strategies as st

import kalvestro
import kalvestro_oracle as oracle
from kalvestro import exact

NAN = math.nan
INF = math.inf
GRID = oracle.search_grid()


def near(values: list[float], wide: st.SearchStrategy[float]) -> st.SearchStrategy[float]:
    """Numbers from wide, the values given and their neighbouring doubles."""
    exact_points = st.sampled_from(values)
    return st.one_of(
        wide,
        exact_points,
        exact_points.map(lambda v: float(np.nextafter(v, INF))),
        exact_points.map(lambda v: float(np.nextafter(v, -INF))),
        st.sampled_from([NAN, INF, -INF]),
    )


PFA = near([0.0, 0.01, 0.1, 1, 10, 49.5], st.floats(-1, 60))
PD = near([0.0, 10, 50, 90, 100], st.floats(0, 101))
Q = near(GRID[::10], st.floats(-1, 4))
D = near([0.0, 1, 40], st.floats(-1, 45))
SIDE = near([0.0, 1, 1000], st.floats(-1e4, 1e4))
SNR_DB = near([-20.0], st.floats(-60, 40))


# Each function with its arguments' values and its element-by-element oracle.
FUNCTIONS = {
    "threshold": (kalvestro.threshold, [PFA], window_threshold),
    "tail_percent": (
        kalvestro.tail_percent,
        [Q],
        lambda q: NAN if math.isnan(q) else oracle.searched_tail(q),
    ),
    "detection_index": (
        kalvestro.detection_index,
        [SIDE, SIDE, SNR_DB],
        lambda bw, rc, snr_db: shown(oracle.detection_index(bw, rc, snr_db)),
    ),
    "detection_percent": (
        kalvestro.detection_percent,
        [Q, D],
        lambda q, d: shown(oracle.detection_percent(q, d)),
    ),
    "required_snr_db": (
        kalvestro.required_snr_db,
        [PFA, PD, SIDE, SIDE],
        printed_requirement,
    ),
    "exact.tail_percent": (exact.tail_percent, [Q], oracle.exact_tail_percent),
    "exact.threshold": (exact.threshold, [PFA], oracle.exact_threshold),
    "exact.detection_percent": (exact.detection_percent, [Q, D], oracle.exact_detection_percent),
    "exact.required_snr_db": (
        exact.required_snr_db,
        [PFA, PD, SIDE, SIDE],
        lambda pfa, pd, bw, rc: oracle.exact_required_snr_db(pfa, bw, rc, pd),
    ),
}
NAMES = list(FUNCTIONS)


def expected(point, arguments):
    """The oracle at every point of the broadcast arguments."""
    spread = np.broadcast_arrays(*[np.asarray(a, dtype=np.float64) for a in arguments])
    shape = spread[0].shape
    values = [point(*(float(a[index]) for a in spread)) for index in np.ndindex(shape)]
    return np.array(values, dtype=np.float64).reshape(shape)


@st.composite
def broadcastable_arguments(draw, values):
    shapes = draw(hnp.mutually_broadcastable_shapes(num_shapes=len(values), max_dims=3, max_side=3))
    return [
        draw(hnp.arrays(np.float64, shape, elements=value))
        for shape, value in zip(shapes.input_shapes, values)
    ]


@pytest.mark.parametrize("name", NAMES)
@given(data=st.data())
def test_broadcast_arrays_equal_the_one_point_functions(name, data):
    function, values, point = FUNCTIONS[name]
    arguments = data.draw(broadcastable_arguments(values))
    results = function(*arguments)
    wanted = expected(point, arguments)
    if all(a.ndim == 0 for a in arguments):
        assert type(results) is np.float64
    else:
        assert isinstance(results, np.ndarray)
        assert results.dtype == np.float64
        assert results.shape == wanted.shape
    assert np.array_equal(results, wanted, equal_nan=True)


# Arguments as users pass them, each with what it means as float64.
KINDS = [
    pytest.param(10, 10.0, id="int"),
    pytest.param(True, 1.0, id="bool"),
    pytest.param(np.int8(10), 10.0, id="int8"),
    pytest.param(np.uint64(10), 10.0, id="uint64"),
    pytest.param(np.float32(0.1), float(np.float32(0.1)), id="float32"),
    pytest.param(np.float64(1), 1.0, id="float64-scalar"),
    pytest.param(np.array(10), 10.0, id="0-d"),
    pytest.param([10, 1], [10.0, 1.0], id="list"),
    pytest.param((10, 1), [10.0, 1.0], id="tuple"),
    pytest.param([[10], [1]], [[10.0], [1.0]], id="nested-list"),
    pytest.param(np.array([10, 1], dtype=np.int32), [10.0, 1.0], id="int32-array"),
    pytest.param(np.array([True, False]), [1.0, 0.0], id="bool-array"),
    pytest.param(np.array([0.5, 1], dtype=np.float16), [0.5, 1.0], id="float16-array"),
    pytest.param(np.array([0.1, 1], dtype=np.longdouble), [0.1, 1.0], id="longdouble-array"),
    pytest.param(pd.Series([10.0, 1.0]), [10.0, 1.0], id="pandas-series"),
    pytest.param(np.array([10.0, 0.1], dtype=">f8"), [10.0, 0.1], id="big-endian"),
    pytest.param(np.array([10, 1], dtype=">i2"), [10.0, 1.0], id="big-endian-int16"),
    pytest.param(
        np.arange(12.0).reshape(3, 4)[:, ::2], [[0.0, 2.0], [4.0, 6.0], [8.0, 10.0]], id="strided"
    ),
    pytest.param(
        np.asfortranarray(np.arange(6.0).reshape(2, 3)),
        [[0.0, 1.0, 2.0], [3.0, 4.0, 5.0]],
        id="fortran-order",
    ),
    pytest.param(np.arange(4.0)[::-1], [3.0, 2.0, 1.0, 0.0], id="reversed"),
    pytest.param(
        np.broadcast_to(np.arange(3.0), (2, 3)),
        [[0.0, 1.0, 2.0], [0.0, 1.0, 2.0]],
        id="broadcast-view",
    ),
    pytest.param(np.zeros((0, 3)), np.zeros((0, 3)), id="empty"),
]


@pytest.mark.parametrize(("argument", "as_float64"), KINDS)
@pytest.mark.parametrize("name", NAMES)
def test_every_real_kind_and_layout_is_read_as_float64(name, argument, as_float64):
    function, values, _ = FUNCTIONS[name]
    # The other arguments: one number each, where the function has numbers.
    others = {1: [], 2: [4.0], 3: [1000.0, -20.0], 4: [90.0, 1000.0, 10.0]}[len(values)]
    results = function(argument, *others)
    wanted = function(np.array(as_float64, dtype=np.float64), *others)
    # A Series comes back as a Series (see test_array_libraries.py), its values as an array's.
    assert type(results) is (pd.Series if isinstance(argument, pd.Series) else type(wanted))
    assert np.array_equal(results, wanted, equal_nan=True)


def test_scalars_give_floats_and_arrays_arrays():
    scalar = kalvestro.detection_percent(np.float64(1.29), np.array(4.0))
    assert type(scalar) is np.float64 and isinstance(scalar, float)
    one = kalvestro.detection_percent(1.29, [4.0])
    assert isinstance(one, np.ndarray) and one.shape == (1,)
    assert kalvestro.detection_percent(np.array(1.29), np.ones((2, 0))).shape == (2, 0)
    grid = kalvestro.detection_index(1000, [[10], [1]], [-20, -10, 0])
    assert grid.shape == (2, 3)


def test_the_arguments_are_left_as_they_were():
    d = np.linspace(0, 40, 7)
    d.flags.writeable = False
    q = [1.29, 2.33]
    kalvestro.detection_percent(np.array(q)[:, None], d)
    assert np.array_equal(d, np.linspace(0, 40, 7)) and q == [1.29, 2.33]


NOT_NUMBERS = [
    "10",
    b"10",
    None,
    object(),
    1j,
    [1, "2"],
    [1, None],
    {},
    np.array(["1"]),
    np.array([1j]),
    np.datetime64("2026-12-22"),
]


@pytest.mark.parametrize("bad", NOT_NUMBERS, ids=repr)
@pytest.mark.parametrize("name", NAMES)
def test_anything_but_numbers_raises_type_error(name, bad):
    function, values, _ = FUNCTIONS[name]
    for position in range(len(values)):
        arguments = [np.array([1.0, 2.0])] * len(values)
        arguments[position] = bad
        with pytest.raises(TypeError, match=f"ufunc '{function.__name__}' not supported"):
            function(*arguments)


def test_shapes_that_do_not_broadcast_raise_value_error():
    with pytest.raises(ValueError, match="broadcast"):
        kalvestro.detection_percent([1.29, 2.33], [1.0, 2.0, 3.0])
    with pytest.raises(ValueError, match="broadcast"):
        exact.required_snr_db(np.ones(2), np.ones(3), 1000, 10)


def test_arguments_go_by_position_in_the_documented_order():
    assert kalvestro.required_snr_db(1, 90, 1000, 10) == -15.92
    assert kalvestro.detection_index(1000, 10, -20) == 2.0000000000000004
    # As every ufunc's, the inputs have no names to pass them by.
    with pytest.raises(TypeError):
        kalvestro.detection_index(snr_db=-20, rc=10, bw=1000)


# Longer than the buffers a loop copies other layouts through, of a length that no count of lanes
# divides: q and d as one array, one of them a single value, strided, reversed, long double.
LONG = 2 * 512 + 3
LAYOUTS = {
    "contiguous": lambda a: a,
    "strided": lambda a: np.repeat(a, 3)[::3],
    "reversed": lambda a: a[::-1].copy()[::-1],
    "longdouble": lambda a: a.astype(np.longdouble),
}


@pytest.mark.parametrize("layout", list(LAYOUTS))
def test_long_arrays_in_every_layout_equal_the_one_point_functions(layout):
    rng = np.random.default_rng(20270104)
    q = np.concatenate([rng.uniform(-1, 4, LONG - 6), [NAN, INF, -INF, 0.0, 1.29, 3.01]])
    d = np.concatenate([rng.uniform(-1, 45, LONG - 6), [0.0, 40.0, NAN, -0.2, 41.0, 1e300]])
    rng.shuffle(d)
    arrange = LAYOUTS[layout]
    point = FUNCTIONS["detection_percent"][2]
    for qs, ds in [(q, d), (q[:1], d), (q, d[:1])]:
        wanted = expected(point, [qs if qs.size > 1 else qs[0], ds if ds.size > 1 else ds[0]])
        results = kalvestro.detection_percent(arrange(qs) if qs.size > 1 else qs[0],
                                              arrange(ds) if ds.size > 1 else ds[0])
        assert np.array_equal(results, wanted, equal_nan=True)
