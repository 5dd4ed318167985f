# The argument and result types the package's stubs share.
from collections.abc import Sequence
from typing import Any, Protocol, TypeAlias

import numpy as np
import numpy.typing as npt

class _SupportsArray(Protocol):
    def __array__(self) -> np.ndarray[Any, Any]: ...

# One number: a Python or numpy bool, integer or real.
Real: TypeAlias = bool | int | float | np.bool_ | np.integer[Any] | np.floating[Any]

# Numbers in any array-like: arrays (anything with __array__, pandas' Series among them) and
# nested sequences of numbers. Strings, None and objects are refused.
RealArrayLike: TypeAlias = (
    Real
    | _SupportsArray
    | Sequence[Real | _SupportsArray]
    | Sequence[Sequence[Real | _SupportsArray]]
    | Sequence[Sequence[Sequence[Real | _SupportsArray]]]
)

# Every argument a scalar gives a float; anything else gives an array of the broadcast shape. (A
# 0-d array counts as a scalar and gives a float too: its type does not say that it is 0-d.)
Result: TypeAlias = npt.NDArray[np.float64]
