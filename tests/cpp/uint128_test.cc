/*
 * Checks 128-bit unsigned arithmetic built from two 64-bit halves. Tables pair computed values
 * with halves worked out by hand, so a carry lost between the halves fails under a named case. The
 * wrapping operators reduce modulo 2^128, while `checked_add` and `checked_mul` give an empty
 * optional where the true result would not fit.
 */
#include "platform/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace qv::test {
namespace {

constexpr uint64_t kMax64 = ~uint64_t{0};
constexpr uint64_t kTopBit = uint64_t{1} << 63;
constexpr Uint128 kMax = Uint128::from_halves(kMax64, kMax64);
// floor((2^128 - 1) / 10): the largest value that can be multiplied by 10.
constexpr Uint128 kMaxTimesTen =
    Uint128::from_halves(0x1999999999999999ULL, 0x9999999999999999ULL);

Uint128 halves(uint64_t high, uint64_t low) {
  return Uint128::from_halves(high, low);
}

// A value and the halves it must have.
struct HalvesCase {
  const char* what;
  Uint128 value;
  uint64_t high;
  uint64_t low;
};

// Uses EXPECT, not ASSERT, so one wrong half still lets the other half and the later cases report.
void expect_halves(const HalvesCase& c) {
  EXPECT_EQ(c.value.high(), c.high) << c.what;
  EXPECT_EQ(c.value.low(), c.low) << c.what;
}

TEST(Uint128, WrappingArithmetic) {
  // In "cross products", (1·2^64 + 2)·(5·2^64 + 3) has the high half 1·3 + 2·5 = 13 and the low
  // half 2·3 = 6; the term 1·5·2^128 wraps away.
  const HalvesCase cases[] = {
      {"carry into the high half", Uint128(kMax64) + 1, 1, 0},
      {"carry with both halves set", halves(1, kMax64) + halves(2, 1), 4, 0},
      {"sum wraps", kMax + 1, 0, 0},
      {"borrow from the high half", halves(1, 0) - 1, 0, kMax64},
      {"difference wraps", Uint128(0) - 1, kMax64, kMax64},
      {"full product of the low halves, middle part carrying",
       Uint128(kMax64) * kMax64, 0xfffffffffffffffeULL, 1},
      {"product of the high 32-bit parts",
       Uint128(uint64_t{1} << 32) * (uint64_t{1} << 32), 1, 0},
      {"cross products", halves(1, 2) * halves(5, 3), 13, 6},
      {"product wraps", halves(1, 0) * halves(1, 0), 0, 0},
      {"product of maxima wraps to one", kMax * kMax, 0, 1},
      {"largest times ten", kMaxTimesTen * 10, kMax64, 0xfffffffffffffffaULL},
  };
  for (const HalvesCase& c : cases) expect_halves(c);
}

TEST(Uint128, BitOperations) {
  Uint128 top_and_bottom = halves(kTopBit, 1);
  // Shifts by 0 and 64 need their own cases: moving bits between halves takes a shift by 64 - n,
  // and shifting a uint64_t by 64 is undefined in C++. In the rotation, the left shift leaves 0x20
  // and the right shift brings the top five bits down as 0x1e, which join to 0x3e.
  const HalvesCase cases[] = {
      {"xor", halves(0xff00, 0x0ff0) ^ halves(0x0ff0, 0xff00), 0xf0f0, 0xf0f0},
      {"or", halves(0xff00, 0x0ff0) | halves(0x0ff0, 0xff00), 0xfff0, 0xfff0},
      {"left by 0", top_and_bottom << 0, kTopBit, 1},
      {"left across the halves", halves(0, kTopBit | 1) << 5, 0x10, 0x20},
      {"left by 64", top_and_bottom << 64, 1, 0},
      {"left by 127", top_and_bottom << 127, kTopBit, 0},
      {"right by 0", top_and_bottom >> 0, kTopBit, 1},
      {"right across the halves", halves(0x3, 0) >> 1, 1, kTopBit},
      {"right by 64", top_and_bottom >> 64, 0, kTopBit},
      {"right by 123", halves(0xf800000000000000ULL, kMax64) >> 123, 0, 0x1f},
      {"rotate left by 5",
       (halves(0xf000000000000000ULL, 1) << 5) |
           (halves(0xf000000000000000ULL, 1) >> 123),
       0, 0x3e},
  };
  for (const HalvesCase& c : cases) expect_halves(c);
}

// The low halves are often ordered the other way, so comparing them first would fail.
TEST(Uint128, ComparesHighHalvesFirst) {
  EXPECT_LT(halves(0, kMax64), halves(1, 0));
  EXPECT_LT(halves(1, 2), halves(1, 3));
  EXPECT_GT(halves(2, 0), halves(1, kMax64));
  EXPECT_EQ(halves(0, 7), Uint128(7));
  EXPECT_NE(halves(1, 7), Uint128(7));
}

TEST(Uint128, CheckedArithmeticReportsOverflow) {
  // An empty optional equals only another empty one, so a wrapped value cannot pass for an
  // overflow. `kMaxTimesTen` times 10 is 2^128 - 6; one more times 10 is 2^128 + 4, where the
  // carry of 6 from the low product pushes the high half past 64 bits.
  struct Case {
    const char* what;
    std::optional<Uint128> value;
    std::optional<Uint128> expected;
  } cases[] = {
      {"add with carry", checked_add(Uint128(kMax64), 1), halves(1, 0)},
      {"add to the maximum", checked_add(kMax, 0), kMax},
      {"add past the maximum", checked_add(kMax, 1), std::nullopt},
      {"add past the maximum in the high half",
       checked_add(halves(kTopBit, 0), halves(kTopBit, 0)), std::nullopt},
      {"full product of the low halves", checked_mul(kMax64, kMax64),
       halves(0xfffffffffffffffeULL, 1)},
      {"high half times low half", checked_mul(halves(1, 0), kMax64),
       halves(kMax64, 0)},
      {"largest times ten", checked_mul(kMaxTimesTen, 10),
       halves(kMax64, 0xfffffffffffffffaULL)},
      {"one more times ten carries out of the high half",
       checked_mul(kMaxTimesTen + 1, 10), std::nullopt},
      {"both high halves set", checked_mul(halves(1, 0), halves(1, 0)),
       std::nullopt},
      {"cross product too wide", checked_mul(halves(kTopBit, 0), 2),
       std::nullopt},
      {"cross product too wide, other side", checked_mul(2, halves(kTopBit, 0)),
       std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.what;
}

}  // namespace
}  // namespace qv::test
