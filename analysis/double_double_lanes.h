#pragma once

#include "analysis/lanes.h"

namespace kalvestro {

// arith/double_double.h's operations in a lane set's lanes, one double-double a lane: the same IEEE
// operations in the same order, operand for operand (a product's partial sums are not
// commutative in their rounding), so each lane gets the scalar function's bits.
template <typename L>
struct DoubleDoubleLanes {
  using V = typename L::Vector;
  struct Value {
    V hi;
    V lo;
  };

  // -x exactly for every number, zeros included (-0 - 0 is -0, -0 - -0 is +0).
  [[gnu::always_inline]] static V Negate(V x) { return L::Sub(L::All(-0.0), x); }
  [[gnu::always_inline]] static Value Negate(Value x) { return {Negate(x.hi), Negate(x.lo)}; }

  [[gnu::always_inline]] static Value FastTwoSum(V a, V b) {
    const V s = L::Add(a, b);
    const V z = L::Sub(s, a);
    return {s, L::Sub(b, z)};
  }

  [[gnu::always_inline]] static Value TwoSum(V a, V b) {
    const V s = L::Add(a, b);
    const V bb = L::Sub(s, a);
    const V err = L::Add(L::Sub(a, L::Sub(s, bb)), L::Sub(b, bb));
    return {s, err};
  }

  [[gnu::always_inline]] static Value Split(V a) {
    const V c = L::Mul(L::All(134217729.0), a);
    const V hi = L::Sub(c, L::Sub(c, a));
    return {hi, L::Sub(a, hi)};
  }

  [[gnu::always_inline]] static Value TwoProduct(V a, V b) {
    const V p = L::Mul(a, b);
    const Value as = Split(a);
    const Value bs = Split(b);
    const V err = L::Add(
        L::Add(L::Add(L::Sub(L::Mul(as.hi, bs.hi), p), L::Mul(as.hi, bs.lo)), L::Mul(as.lo, bs.hi)),
        L::Mul(as.lo, bs.lo));
    return {p, err};
  }

  [[gnu::always_inline]] static V NearestInteger(V x) {
    const V shifter = L::All(0x1.8p52);
    return L::Sub(L::Add(x, shifter), shifter);
  }

  [[gnu::always_inline]] static Value Add(Value x, V y) {
    const Value s = TwoSum(x.hi, y);
    return FastTwoSum(s.hi, L::Add(x.lo, s.lo));
  }

  [[gnu::always_inline]] static Value Add(Value x, Value y) {
    const Value s = TwoSum(x.hi, y.hi);
    const Value t = TwoSum(x.lo, y.lo);
    const Value v = FastTwoSum(s.hi, L::Add(s.lo, t.hi));
    return FastTwoSum(v.hi, L::Add(t.lo, v.lo));
  }

  [[gnu::always_inline]] static Value Multiply(Value x, V y) {
    const Value c = TwoProduct(x.hi, y);
    const Value t = FastTwoSum(c.hi, L::Mul(x.lo, y));
    return FastTwoSum(t.hi, L::Add(t.lo, c.lo));
  }

  [[gnu::always_inline]] static Value Multiply(Value x, Value y) {
    const Value c = TwoProduct(x.hi, y.hi);
    const V cross = L::Add(L::Mul(x.hi, y.lo), L::Mul(x.lo, y.hi));
    return FastTwoSum(c.hi, L::Add(c.lo, cross));
  }

  // Sqrt for x > 0 alone: the scalar function's branch for x <= 0 is the caller's.
  [[gnu::always_inline]] static Value SqrtOfPositive(Value x) {
    const V s = L::Sqrt(x.hi);
    const Value square = TwoProduct(s, s);
    const V remainder = L::Add(L::Sub(L::Sub(x.hi, square.hi), square.lo), x.lo);
    return FastTwoSum(s, L::Div(remainder, L::Mul(L::All(2.0), s)));
  }
};

}  // namespace kalvestro
