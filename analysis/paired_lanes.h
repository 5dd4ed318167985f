#pragma once

#include <cstddef>
#include <utility>

namespace kalvestro {

// Two vectors of a lane set side by side, each operation done on both: a kernel whose every step
// waits for the one before (a double-double's) then has two independent chains for the CPU to
// overlap. Each lane still gets its own IEEE operations, so its bits.
template <typename L>
struct PairedLanes {
  using Half = typename L::Vector;
  struct Vector {
    Half low;
    Half high;
  };
  static constexpr std::size_t kCount = 2 * L::kCount;

  [[gnu::always_inline]] static Vector Load(const double* from) {
    return {L::Load(from), L::Load(from + L::kCount)};
  }
  [[gnu::always_inline]] static void Store(double* to, Vector v) {
    L::Store(to, v.low);
    L::Store(to + L::kCount, v.high);
  }
  [[gnu::always_inline]] static Vector All(double x) { return {L::All(x), L::All(x)}; }
  template <typename... Lanes>
  [[gnu::always_inline]] static Vector Of(Lanes... lanes) {
    const double values[] = {lanes...};
    return {OfHalf(values, std::make_index_sequence<L::kCount>()),
            OfHalf(values + L::kCount, std::make_index_sequence<L::kCount>())};
  }
  [[gnu::always_inline]] static Vector Add(Vector a, Vector b) {
    return {L::Add(a.low, b.low), L::Add(a.high, b.high)};
  }
  [[gnu::always_inline]] static Vector Sub(Vector a, Vector b) {
    return {L::Sub(a.low, b.low), L::Sub(a.high, b.high)};
  }
  [[gnu::always_inline]] static Vector Mul(Vector a, Vector b) {
    return {L::Mul(a.low, b.low), L::Mul(a.high, b.high)};
  }
  [[gnu::always_inline]] static Vector Div(Vector a, Vector b) {
    return {L::Div(a.low, b.low), L::Div(a.high, b.high)};
  }
  [[gnu::always_inline]] static Vector Sqrt(Vector a) { return {L::Sqrt(a.low), L::Sqrt(a.high)}; }
  [[gnu::always_inline]] static Vector Above(Vector a, Vector b) {
    return {L::Above(a.low, b.low), L::Above(a.high, b.high)};
  }
  [[gnu::always_inline]] static Vector Select(Vector mask, Vector ifTrue, Vector ifFalse) {
    return {L::Select(mask.low, ifTrue.low, ifFalse.low),
            L::Select(mask.high, ifTrue.high, ifFalse.high)};
  }

 private:
  template <std::size_t... I>
  [[gnu::always_inline]] static Half OfHalf(const double* values, std::index_sequence<I...>) {
    return L::Of(values[I]...);
  }
};

}  // namespace kalvestro
