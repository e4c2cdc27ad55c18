// A 128-bit unsigned integer made of two 64-bit halves. Its arithmetic wraps
// modulo 2^128 as the built-in unsigned types do; `checked_add` and
// `checked_mul` report overflow instead.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace qv {

class Uint128 {
 public:
  constexpr Uint128() = default;
  // Implicit, like a widening conversion between built-in integers.
  constexpr Uint128(uint64_t low) : low_(low) {}  // NOLINT

  static constexpr Uint128 from_halves(uint64_t high, uint64_t low) {
    Uint128 value(low);
    value.high_ = high;
    return value;
  }

  constexpr uint64_t high() const { return high_; }
  constexpr uint64_t low() const { return low_; }

  // Compares the high halves first: `high_` is declared before `low_`.
  constexpr auto operator<=>(const Uint128&) const = default;

  // The full product of two 64-bit values.
  static constexpr Uint128 full_product(uint64_t a, uint64_t b) {
    constexpr uint64_t kLow32 = 0xffffffffULL;
    uint64_t a_lo = a & kLow32, a_hi = a >> 32;
    uint64_t b_lo = b & kLow32, b_hi = b >> 32;
    uint64_t lo_lo = a_lo * b_lo;
    uint64_t lo_hi = a_lo * b_hi;
    uint64_t hi_lo = a_hi * b_lo;
    // The sum of three values below 2^32: it cannot overflow.
    uint64_t middle = (lo_lo >> 32) + (lo_hi & kLow32) + (hi_lo & kLow32);
    return from_halves(
        a_hi * b_hi + (lo_hi >> 32) + (hi_lo >> 32) + (middle >> 32),
        (middle << 32) | (lo_lo & kLow32));
  }

  friend constexpr Uint128 operator+(Uint128 a, Uint128 b) {
    uint64_t low = a.low_ + b.low_;
    uint64_t carry = low < a.low_ ? 1 : 0;
    return from_halves(a.high_ + b.high_ + carry, low);
  }
  friend constexpr Uint128 operator-(Uint128 a, Uint128 b) {
    uint64_t borrow = a.low_ < b.low_ ? 1 : 0;
    return from_halves(a.high_ - b.high_ - borrow, a.low_ - b.low_);
  }
  friend constexpr Uint128 operator*(Uint128 a, Uint128 b) {
    Uint128 product = full_product(a.low_, b.low_);
    product.high_ += a.high_ * b.low_ + a.low_ * b.high_;
    return product;
  }
  friend constexpr Uint128 operator^(Uint128 a, Uint128 b) {
    return from_halves(a.high_ ^ b.high_, a.low_ ^ b.low_);
  }
  friend constexpr Uint128 operator|(Uint128 a, Uint128 b) {
    return from_halves(a.high_ | b.high_, a.low_ | b.low_);
  }
  // Shifts by `n` bits, 0 <= n < 128.
  friend constexpr Uint128 operator<<(Uint128 a, unsigned n) {
    if (n == 0) return a;
    if (n >= 64) return from_halves(a.low_ << (n - 64), 0);
    return from_halves((a.high_ << n) | (a.low_ >> (64 - n)), a.low_ << n);
  }
  friend constexpr Uint128 operator>>(Uint128 a, unsigned n) {
    if (n == 0) return a;
    if (n >= 64) return Uint128(a.high_ >> (n - 64));
    return from_halves(a.high_ >> n, (a.low_ >> n) | (a.high_ << (64 - n)));
  }

  constexpr Uint128& operator^=(Uint128 other) { return *this = *this ^ other; }
  constexpr Uint128& operator*=(Uint128 other) { return *this = *this * other; }

 private:
  uint64_t high_ = 0;
  uint64_t low_ = 0;
};

// `a + b`, or nullopt when it needs more than 128 bits.
constexpr std::optional<Uint128> checked_add(Uint128 a, Uint128 b) {
  Uint128 sum = a + b;
  if (sum < a) return std::nullopt;
  return sum;
}

// `a * b`, or nullopt when it needs more than 128 bits.
constexpr std::optional<Uint128> checked_mul(Uint128 a, Uint128 b) {
  if (a.high() != 0 && b.high() != 0) return std::nullopt;
  // At most one of the two cross products is nonzero, so adding them is
  // exact; it shifts left by 64 bits, so its high half must be zero.
  Uint128 cross = Uint128::full_product(a.high(), b.low()) +
                  Uint128::full_product(a.low(), b.high());
  if (cross.high() != 0) return std::nullopt;
  return checked_add(Uint128::full_product(a.low(), b.low()),
                     Uint128::from_halves(cross.low(), 0));
}

}  // namespace qv
