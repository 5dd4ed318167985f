# The ufunc types of the package's stubs, written as numpy's own stubs write its ufuncs (one class
# for each count of inputs), with the arguments narrowed to what the functions take: real numbers,
# never strings, bytes or objects, and results of float64.
from typing import Any, Generic, Literal, Protocol, SupportsIndex, TypeAlias, TypeVar, overload

import numpy as np
import numpy.typing as npt

_Name = TypeVar("_Name", bound=str)

# One number: a Python or numpy bool, integer or real.
Real: TypeAlias = bool | int | float | np.bool_ | np.integer[Any] | np.floating[Any]
_RealScalar: TypeAlias = np.bool_ | np.integer[Any] | np.floating[Any]
_T_co = TypeVar("_T_co", covariant=True)

# A list, a tuple or another sequence whose membership test takes any object: bytes, whose test
# takes ints and buffers only, is no such sequence, and so is refused as the functions refuse it.
# (An array, which has no count, is none either: arrays are the real ones above.)
class _Sequence(Protocol[_T_co]):
    def __len__(self) -> int: ...
    def __getitem__(self, index: int, /) -> _T_co: ...
    def __contains__(self, value: object, /) -> bool: ...
    def count(self, value: Any, /) -> int: ...

# Numbers in any array-like: numbers, arrays of numbers (never of strings, bytes or objects) and
# sequences of them, nested.
_Item: TypeAlias = Real | npt.NDArray[_RealScalar]
RealArrayLike: TypeAlias = (
    _Item | _Sequence[_Item] | _Sequence[_Sequence[_Item]] | _Sequence[_Sequence[_Sequence[_Item]]]
)

# The arrays of other libraries that numpy hands the call to, whose result is of their own kind:
# labelled ones (xarray's, with dims) and lazy ones (dask's, with chunks).
class _Labelled(Protocol):
    @property
    def dims(self) -> Any: ...
    def __array_ufunc__(
        self, ufunc: np.ufunc, method: str, *inputs: Any, **kwargs: Any
    ) -> Any: ...

class _Lazy(Protocol):
    @property
    def chunks(self) -> Any: ...
    def __array_ufunc__(
        self, ufunc: np.ufunc, method: str, *inputs: Any, **kwargs: Any
    ) -> Any: ...

# With more than one argument, one overload for each argument that another library's array may be.
_Dispatched: TypeAlias = _Labelled | _Lazy
_ArrayLikeOrDispatched: TypeAlias = RealArrayLike | _Dispatched

Result: TypeAlias = npt.NDArray[np.float64]
_Out: TypeAlias = None | npt.NDArray[Any] | tuple[npt.NDArray[Any]]
# The only dtype there is for the results.
_Float64: TypeAlias = (
    None | type[float] | type[np.float64] | np.dtype[np.float64] | Literal["float64", "f8", "d"]
)
_Casting: TypeAlias = Literal["no", "equiv", "safe", "same_kind", "unsafe"]
_Order: TypeAlias = Literal["K", "A", "C", "F"]
_Where: TypeAlias = bool | npt.NDArray[np.bool_] | list[bool]

# The scalar overload comes first and wins: mypy calls it unsafe, since numpy's scalars have
# __array__ and so fit the array overload too.
class _RealUFunc(np.ufunc, Generic[_Name]):  # type: ignore[misc]
    @property
    def __name__(self) -> _Name: ...
    @property
    def nout(self) -> Literal[1]: ...
    @property
    def ntypes(self) -> Literal[2]: ...
    @property
    def identity(self) -> None: ...
    @property
    def signature(self) -> None: ...

class UFunc1(_RealUFunc[_Name]):  # type: ignore[misc]
    @property
    def nin(self) -> Literal[1]: ...
    @property
    def nargs(self) -> Literal[2]: ...
    # outer and the reductions take two arguments: numpy raises ValueError for any other count.
    @property
    def outer(self) -> None: ...
    @property
    def reduce(self) -> None: ...
    @property
    def accumulate(self) -> None: ...
    @property
    def reduceat(self) -> None: ...
    @overload
    def __call__(  # type: ignore[misc]
        self,
        x: Real,
        /,
        out: None = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> np.float64: ...
    @overload
    def __call__(
        self,
        x: RealArrayLike,
        /,
        out: _Out = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> Result: ...
    @overload
    def __call__(
        self,
        x: _Dispatched,
        /,
        out: _Out = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> Any: ...

class UFunc2(_RealUFunc[_Name]):  # type: ignore[misc]
    @property
    def nin(self) -> Literal[2]: ...
    @property
    def nargs(self) -> Literal[3]: ...
    @overload
    def __call__(  # type: ignore[misc]
        self,
        x1: Real,
        x2: Real,
        /,
        out: None = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> np.float64: ...
    @overload
    def __call__(
        self,
        x1: RealArrayLike,
        x2: RealArrayLike,
        /,
        out: _Out = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> Result: ...
    @overload
    def __call__(
        self,
        x1: _Dispatched,
        x2: _ArrayLikeOrDispatched,
        /,
        out: _Out = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> Any: ...
    @overload
    def __call__(
        self,
        x1: _ArrayLikeOrDispatched,
        x2: _Dispatched,
        /,
        out: _Out = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> Any: ...
    @overload
    def outer(self, A: Real, B: Real, /, *, dtype: _Float64 = ...) -> np.float64: ...  # type: ignore[misc]
    @overload
    def outer(
        self, A: RealArrayLike, B: RealArrayLike, /, *, out: _Out = ..., dtype: _Float64 = ...
    ) -> Result: ...

class UFunc3(_RealUFunc[_Name]):  # type: ignore[misc]
    @property
    def nin(self) -> Literal[3]: ...
    @property
    def nargs(self) -> Literal[4]: ...
    # outer and the reductions take two arguments: numpy raises ValueError for any other count.
    @property
    def outer(self) -> None: ...
    @property
    def reduce(self) -> None: ...
    @property
    def accumulate(self) -> None: ...
    @property
    def reduceat(self) -> None: ...
    @overload
    def __call__(  # type: ignore[misc]
        self,
        x1: Real,
        x2: Real,
        x3: Real,
        /,
        out: None = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> np.float64: ...
    @overload
    def __call__(
        self,
        x1: RealArrayLike,
        x2: RealArrayLike,
        x3: RealArrayLike,
        /,
        out: _Out = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> Result: ...
    @overload
    def __call__(
        self,
        x1: _Dispatched,
        x2: _ArrayLikeOrDispatched,
        x3: _ArrayLikeOrDispatched,
        /,
        out: _Out = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> Any: ...
    @overload
    def __call__(
        self,
        x1: _ArrayLikeOrDispatched,
        x2: _Dispatched,
        x3: _ArrayLikeOrDispatched,
        /,
        out: _Out = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> Any: ...
    @overload
    def __call__(
        self,
        x1: _ArrayLikeOrDispatched,
        x2: _ArrayLikeOrDispatched,
        x3: _Dispatched,
        /,
        out: _Out = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> Any: ...

class UFunc4(_RealUFunc[_Name]):  # type: ignore[misc]
    @property
    def nin(self) -> Literal[4]: ...
    @property
    def nargs(self) -> Literal[5]: ...
    # outer and the reductions take two arguments: numpy raises ValueError for any other count.
    @property
    def outer(self) -> None: ...
    @property
    def reduce(self) -> None: ...
    @property
    def accumulate(self) -> None: ...
    @property
    def reduceat(self) -> None: ...
    @overload
    def __call__(  # type: ignore[misc]
        self,
        x1: Real,
        x2: Real,
        x3: Real,
        x4: Real,
        /,
        out: None = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> np.float64: ...
    @overload
    def __call__(
        self,
        x1: RealArrayLike,
        x2: RealArrayLike,
        x3: RealArrayLike,
        x4: RealArrayLike,
        /,
        out: _Out = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> Result: ...
    @overload
    def __call__(
        self,
        x1: _Dispatched,
        x2: _ArrayLikeOrDispatched,
        x3: _ArrayLikeOrDispatched,
        x4: _ArrayLikeOrDispatched,
        /,
        out: _Out = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> Any: ...
    @overload
    def __call__(
        self,
        x1: _ArrayLikeOrDispatched,
        x2: _Dispatched,
        x3: _ArrayLikeOrDispatched,
        x4: _ArrayLikeOrDispatched,
        /,
        out: _Out = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> Any: ...
    @overload
    def __call__(
        self,
        x1: _ArrayLikeOrDispatched,
        x2: _ArrayLikeOrDispatched,
        x3: _Dispatched,
        x4: _ArrayLikeOrDispatched,
        /,
        out: _Out = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> Any: ...
    @overload
    def __call__(
        self,
        x1: _ArrayLikeOrDispatched,
        x2: _ArrayLikeOrDispatched,
        x3: _ArrayLikeOrDispatched,
        x4: _Dispatched,
        /,
        out: _Out = ...,
        *,
        where: _Where = ...,
        casting: _Casting = ...,
        order: _Order = ...,
        dtype: _Float64 = ...,
        subok: bool = ...,
    ) -> Any: ...
