#pragma once

#include <type_traits>

namespace kalvestro {

// std::bit_cast, which libc++ 13 (the one under Debian's emscripten) does not have.
template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From& from) {
  return __builtin_bit_cast(To, from);
}

}  // namespace kalvestro
