"""Calls the stubs refuse: each line must be an error, or mypy reports its ignore as unused."""

import numpy as np

import kalvestro
from kalvestro import exact

kalvestro.threshold("10")  # type: ignore[arg-type]
kalvestro.threshold(None)  # type: ignore[call-overload]
kalvestro.threshold(["10", "1"])  # type: ignore[arg-type]
kalvestro.threshold(1j)  # type: ignore[call-overload]
kalvestro.detection_percent(1.29)  # type: ignore[call-overload]
kalvestro.detection_index(1000, 10, snr=-20)  # type: ignore[call-overload]
exact.required_snr_db(1, 90, 1000, "10")  # type: ignore[arg-type]
total: float = kalvestro.threshold(np.ones(3))  # type: ignore[assignment]
kalvestro.tail_percent(1.29).shape  # type: ignore[attr-defined]
