"""Calls the stubs refuse: each line must be an error, or mypy reports its ignore as unused."""

import numpy as np
import numpy.typing as npt

import kalvestro
from kalvestro import exact

strings: npt.NDArray[np.str_] = np.array(["1", "2"])
byte_strings: npt.NDArray[np.bytes_] = np.array([b"1", b"2"])

kalvestro.threshold("10")  # type: ignore[call-overload]
kalvestro.threshold(b"10")  # type: ignore[call-overload]
kalvestro.threshold(strings)  # type: ignore[arg-type]
kalvestro.threshold(byte_strings)  # type: ignore[arg-type]
kalvestro.threshold(None)  # type: ignore[call-overload]
kalvestro.threshold(["10", "1"])  # type: ignore[arg-type]
kalvestro.threshold(1j)  # type: ignore[call-overload]
kalvestro.threshold(10, dtype=np.float32)  # type: ignore[arg-type]
kalvestro.detection_percent(1.29)  # type: ignore[call-overload]
kalvestro.detection_index(1000, 10, snr=-20)  # type: ignore[call-overload]
kalvestro.detection_index(bw=1000, rc=10, snr_db=-20)  # type: ignore[call-overload]
exact.required_snr_db(1, 90, 1000, "10")  # type: ignore[call-overload]
total: float = kalvestro.threshold(np.ones(3))  # type: ignore[assignment]
scalar = kalvestro.tail_percent(1.29)
len(scalar)  # type: ignore[arg-type]
kalvestro.threshold.outer([10], [1])  # type: ignore[misc]
kalvestro.roc_series(10, d=4, x="q")  # type: ignore[arg-type]
