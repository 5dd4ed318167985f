"""The chart's curves as values: read-only, equal field by field and array by array, bit for bit,
and hashed as they compare."""

from __future__ import annotations

import copy
import math
import pickle

import numpy as np
import pytest

import kalvestro
from kalvestro import RocCurve, RocSeries


def series() -> RocSeries:
    return kalvestro.roc_series([10, 1], 1000, 10, [-30, -20, -10])


def curve(**changed: object) -> RocCurve:
    fields = {"label": "d 4", "colour": 0, "exact": False, "x": [0.0, 1.0], "y": [math.nan, 5.0]}
    return RocCurve(**{**fields, **changed})


def test_two_series_of_the_same_values_are_equal_and_hash_alike():
    first, second = series(), series()
    assert first is not second and first == second
    assert hash(first) == hash(second)
    assert len({first, second}) == 1
    assert first != kalvestro.roc_series([10, 1], 1000, 10, [-30, -20, -9])


# A curve beside one that differs in a field, or in one bit of an array.
DIFFERENT = {
    "label": curve(label="d 9"),
    "colour": curve(colour=1),
    "exact": curve(exact=True),
    "x's sign of zero": curve(x=[-0.0, 1.0]),
    "y's next double": curve(y=[math.nan, np.nextafter(5.0, 6.0)]),
    "y's length": curve(y=[math.nan, 5.0, 5.0]),
}


def test_a_curve_equals_one_of_the_same_bits_nan_included():
    assert curve() == curve() and hash(curve()) == hash(curve())
    assert curve() != "d 4"


@pytest.mark.parametrize("other", DIFFERENT.values(), ids=DIFFERENT)
def test_a_curve_differs_from_one_of_another_field_or_bit(other):
    assert curve() != other
    assert RocSeries("t", "x", "y", [curve()]) != RocSeries("t", "x", "y", [other])


def test_the_arrays_of_a_series_cannot_be_written_to():
    found = series()
    for shown in found.curves:
        for array in (shown.x, shown.y):
            with pytest.raises(ValueError, match="read-only"):
                array[0] = 1.0
    with pytest.raises(AttributeError):
        found.curves.append(found.curves[0])  # type: ignore[attr-defined]
    # Copies and pickles are read-only too, and equal.
    for again in (copy.copy(found), copy.deepcopy(found), pickle.loads(pickle.dumps(found))):
        assert again == found
        with pytest.raises(ValueError, match="read-only"):
            again.curves[0].y[0] = 1.0


def test_a_curve_keeps_its_own_copy_of_the_arrays_it_is_given():
    x = np.array([0.0, 1.0])
    made = curve(x=x)
    x[0] = 7.0
    assert x.flags.writeable
    assert made.x[0] == 0.0 and made == curve()
