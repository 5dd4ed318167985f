# Each function: a float when every argument is a scalar, the first overload; an array when any is
# an array. mypy calls such a pair unsafe, since scalars fit the second one too: the first wins.
from typing import overload

from . import exact as exact
from ._typing import Real, RealArrayLike, Result

__version__: str

@overload
def threshold(pfa: Real) -> float: ...  # type: ignore[misc]
@overload
def threshold(pfa: RealArrayLike) -> Result: ...
@overload
def tail_percent(q: Real) -> float: ...  # type: ignore[misc]
@overload
def tail_percent(q: RealArrayLike) -> Result: ...
@overload
def detection_index(bw: Real, rc: Real, snr_db: Real) -> float: ...  # type: ignore[misc]
@overload
def detection_index(bw: RealArrayLike, rc: RealArrayLike, snr_db: RealArrayLike) -> Result: ...
@overload
def detection_percent(q: Real, d: Real) -> float: ...  # type: ignore[misc]
@overload
def detection_percent(q: RealArrayLike, d: RealArrayLike) -> Result: ...
@overload
def required_snr_db(pfa: Real, pd: Real, bw: Real, rc: Real) -> float: ...  # type: ignore[misc]
@overload
def required_snr_db(
    pfa: RealArrayLike, pd: RealArrayLike, bw: RealArrayLike, rc: RealArrayLike
) -> Result: ...
