"""What numpy's ufunc machinery gives every function: out=, where=, dtype=, casting, outer, no
copies when broadcasting, pickling and numpy's own errors, each point as the one-point calls give."""

from __future__ import annotations

import pickle
import tracemalloc

import numpy as np
import pytest
import scipy.special

import kalvestro
from kalvestro import exact

# Each function with one valid value for each argument, and arrays of them.
ARGUMENTS = {
    kalvestro.threshold: ([10.0, 1.0, 0.1],),
    kalvestro.tail_percent: ([0.0, 1.29, 2.33],),
    kalvestro.detection_index: ([1000.0], [10.0], [-22.0, -20.0, -18.0]),
    kalvestro.detection_percent: ([1.29], [0.0, 4.0, 41.0]),
    kalvestro.required_snr_db: ([10.0, 1.0, 0.1], [90.0], [1000.0], [10.0]),
    exact.tail_percent: ([0.0, 1.29, 2.33],),
    exact.threshold: ([10.0, 1.0, 0.1],),
    exact.detection_percent: ([1.29], [0.0, 4.0, 41.0]),
    exact.required_snr_db: ([10.0, 1.0, 0.1], [90.0], [1000.0], [10.0]),
}
FUNCTIONS = list(ARGUMENTS)


def one_at_a_time(function: np.ufunc, arguments: tuple[list[float], ...]) -> np.ndarray:
    spread = np.broadcast_arrays(*[np.asarray(a) for a in arguments])
    return np.array([function(*(float(a[i]) for a in spread)) for i in range(spread[0].size)])


def ids(function: np.ufunc) -> str:
    return f"{'exact.' if function in vars(exact).values() else ''}{function.__name__}"


@pytest.mark.parametrize("function", FUNCTIONS, ids=ids)
def test_each_is_a_numpy_ufunc_of_float64(function):
    assert isinstance(function, np.ufunc)
    assert function.nin == len(ARGUMENTS[function]) and function.nout == 1
    assert function.types[0] == "d" * function.nin + "->d"


@pytest.mark.parametrize("function", FUNCTIONS, ids=ids)
def test_out_and_where_fill_only_what_they_are_given(function):
    arguments = ARGUMENTS[function]
    wanted = one_at_a_time(function, arguments)
    out = np.full(wanted.shape, -7.0)
    assert function(*arguments, out=out) is out
    assert np.array_equal(out, wanted, equal_nan=True)

    where = np.arange(wanted.size) % 2 == 0
    kept = np.full(wanted.shape, -7.0)
    function(*arguments, out=kept, where=where)
    assert np.array_equal(kept[where], wanted[where], equal_nan=True)
    assert (kept[~where] == -7.0).all()

    # Another kind of output array: cast from float64 as numpy casts.
    single = np.zeros(wanted.shape, dtype=np.float32)
    function(*arguments, out=single)
    assert np.array_equal(single, wanted.astype(np.float32), equal_nan=True)


# Views that out= and the arguments may be, each a buffer's shape and the view's index into it:
# numpy hands the loop each view's stride, which the loop must step by.
POINTS = 37
VIEWS = {
    "a column of a 2-D array": ((POINTS, 3), (slice(None), 1)),
    "every other element": ((2 * POINTS,), slice(1, None, 2)),
    "reversed": ((POINTS,), slice(None, None, -1)),
    "every third, reversed": ((3 * POINTS,), slice(None, None, -3)),
}


def viewed(values: np.ndarray, shape: tuple[int, ...], index: object) -> np.ndarray:
    """values as a view of a buffer of -7s."""
    view = np.full(shape, -7.0)[index]
    view[...] = values
    return view


@pytest.mark.parametrize("view", VIEWS.values(), ids=VIEWS)
@pytest.mark.parametrize("function", FUNCTIONS, ids=ids)
def test_out_and_arguments_of_any_stride_give_each_point_in_its_place(function, view):
    shape, index = view
    # Each argument's values in turn over the points, a little apart.
    arguments = [
        np.resize(np.asarray(a), POINTS) + np.arange(POINTS) * 1e-3 for a in ARGUMENTS[function]
    ]
    wanted = one_at_a_time(function, arguments)
    buffer = np.full(shape, -7.0)
    out = buffer[index]
    assert function(*arguments, out=out) is out
    assert np.array_equal(out, wanted, equal_nan=True)
    # Nothing written between the view's elements.
    outside = np.ones(shape, dtype=bool)
    outside[index] = False
    assert (buffer[outside] == -7.0).all()

    strided = [viewed(a, shape, index) for a in arguments]
    assert np.array_equal(function(*strided), wanted, equal_nan=True)


@pytest.mark.parametrize("function", FUNCTIONS, ids=ids)
def test_one_value_of_each_argument_fills_a_whole_out_array(function):
    arguments = [values[0] for values in ARGUMENTS[function]]
    out = np.full(9, -7.0)
    function(*arguments, out=out)
    assert np.array_equal(out, np.full(9, function(*arguments)), equal_nan=True)


@pytest.mark.parametrize("function", FUNCTIONS, ids=ids)
def test_dtype_float64_is_the_only_result(function):
    arguments = ARGUMENTS[function]
    wanted = one_at_a_time(function, arguments)
    assert np.array_equal(function(*arguments, dtype=np.float64), wanted, equal_nan=True)
    with pytest.raises(TypeError, match="No loop matching"):
        function(*arguments, dtype=np.float32)


@pytest.mark.parametrize("function", FUNCTIONS, ids=ids)
def test_pickle_gives_back_the_same_function(function):
    assert pickle.loads(pickle.dumps(function)) is function


@pytest.mark.parametrize("function", [kalvestro.detection_percent, exact.detection_percent], ids=ids)
def test_outer_is_every_pair(function):
    q, d = [1.29, 2.33, 3.01], [0.0, 1.0, 4.0, 41.0]
    table = function.outer(q, d)
    assert table.shape == (3, 4)
    wanted = [[function(float(a), float(b)) for b in d] for a in q]
    assert np.array_equal(table, np.array(wanted), equal_nan=True)


def test_broadcasting_copies_no_argument():
    # A row against a column: only the result is allocated, as for numpy's own ufuncs.
    side = 2000
    q = np.linspace(0, 3, side)[:, None]
    d = np.linspace(0, 40, side)[None, :]
    tracemalloc.start()
    try:
        result = kalvestro.detection_percent(q, d)
        peak = tracemalloc.get_traced_memory()[1]
    finally:
        tracemalloc.stop()
    assert result.shape == (side, side)
    assert peak < result.nbytes + 1_000_000
    assert result[123, 456] == kalvestro.detection_percent(float(q[123, 0]), float(d[0, 456]))


def test_an_int_too_large_for_numpy_meets_numpys_error_as_scipys_functions_do():
    with pytest.raises(TypeError) as ours:
        kalvestro.threshold(2**64)
    with pytest.raises(TypeError) as scipys:
        scipy.special.ndtr(2**64)
    assert str(ours.value) == str(scipys.value).replace("'ndtr'", "'threshold'")
    assert kalvestro.threshold(float(2**64)) != kalvestro.threshold(float(2**64))  # NaN


def test_no_warning_for_the_documented_nan_answers():
    # pytest runs these with warnings as errors: a NaN in or out warns of nothing.
    with np.errstate(all="raise"):
        assert np.isnan(kalvestro.threshold([np.nan, -1.0, 0.0, 60.0])).all()
        assert np.isnan(kalvestro.detection_index(1e300, 1e300, 300.0))
        assert np.isnan(kalvestro.detection_percent(np.nan, [1.0, np.nan])).all()
        assert np.isnan(exact.threshold(np.array([1e5000], dtype=np.longdouble)))


def test_numpys_own_casts_still_warn():
    # d = 2e24 does not fit a float16.
    with np.errstate(over="raise"), pytest.raises(FloatingPointError):
        kalvestro.detection_index(1000, 10, [100.0], out=np.zeros(1, np.float16))


@pytest.mark.parametrize("function", FUNCTIONS, ids=ids)
def test_inputs_of_another_byte_order_and_stride_cast_as_numpy_casts(function):
    arguments = ARGUMENTS[function]
    wanted = one_at_a_time(function, arguments)
    swapped = [np.asarray(a, dtype=">f8") for a in arguments]
    assert np.array_equal(function(*swapped), wanted, equal_nan=True)
    strided = [np.repeat(np.asarray(a), 3)[::3] for a in arguments]
    assert np.array_equal(function(*strided), wanted, equal_nan=True)
