"""Uses of the package that its stubs accept, with the types they give (checked by mypy only)."""

from typing import assert_type

import numpy as np
import numpy.typing as npt

import kalvestro
from kalvestro import exact

Array = npt.NDArray[np.float64]
snr_db = np.linspace(-30.0, 0.0, 31)

assert_type(kalvestro.__version__, str)
assert_type(kalvestro.threshold(10), float)
assert_type(kalvestro.threshold(np.float32(0.5)), float)
assert_type(kalvestro.threshold([10, 1, 0.1]), Array)
assert_type(kalvestro.threshold(np.array([10.0, 1.0])), Array)
assert_type(kalvestro.tail_percent(1.29), float)
assert_type(kalvestro.detection_index(1000, 10, -20), float)
assert_type(kalvestro.detection_index(1000, 10, snr_db), Array)
assert_type(kalvestro.detection_index([[1000], [100]], 10.0, snr_db), Array)
assert_type(kalvestro.detection_percent(kalvestro.threshold(10), 2.0), float)
assert_type(kalvestro.detection_percent(np.int64(2), [0, 1, 4]), Array)
assert_type(kalvestro.required_snr_db(1, 90, 1000, 10), float)
assert_type(kalvestro.required_snr_db([10, 1], [[50], [90]], 1000, 10), Array)
assert_type(exact.tail_percent(True), float)
assert_type(exact.threshold([[10]]), Array)
assert_type(exact.detection_percent(exact.threshold(10), snr_db), Array)
assert_type(exact.required_snr_db(1, 90, 1000, 10), float)
assert_type(kalvestro.exact.required_snr_db(snr_db, 90, 1000, 10), Array)
