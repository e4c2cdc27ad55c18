/*
 * Tests the `Expected` type and the two macros that pass its errors on. `half` and `check_even`
 * give a value or an error for a number, and the first tests read both sides, copy, move and
 * reassign them. `quarter` runs the same helpers through `QV_TRY_ASSIGN` and `QV_CHECK`, and its
 * step counter shows where an early return happened.
 */
#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "platform/error.h"

namespace qv::test {
namespace {

Expected<int, std::string> half(int n) {
  if (n % 2 != 0) return Unexpected("odd");
  return n / 2;
}

Expected<void, std::string> check_even(int n) {
  if (n % 2 != 0) return Unexpected(std::to_string(n) + " is odd");
  return {};
}

TEST(Expected, HoldsTheValueOrTheConvertedError) {
  Expected<int, std::string> four = half(8);
  ASSERT_TRUE(four);
  EXPECT_EQ(*four, 4);

  Expected<int, std::string> odd = half(3);
  ASSERT_FALSE(odd);
  EXPECT_EQ(odd.error(), "odd");

  EXPECT_TRUE(check_even(2));
  Expected<void, std::string> three = check_even(3);
  ASSERT_FALSE(three);
  EXPECT_EQ(three.error(), "3 is odd");
}

TEST(Expected, ReadingTheSideNotHeldThrows) {
  Expected<std::string, int> text = std::string("abc");
  EXPECT_EQ(text->size(), 3u);
  EXPECT_THROW(text.error(), std::exception);

  Expected<std::string, int> failed = Unexpected(7);
  EXPECT_THROW(*failed, std::exception);
  EXPECT_THROW(check_even(2).error(), std::exception);
}

TEST(Expected, CopiesAndAssignmentsKeepTheSideHeld) {
  // At 40 characters these strings exceed the inline buffer of the common `std::string`
  // implementations, so they own heap memory and a wrong copy or destruction is more likely to
  // show.
  Expected<std::string, std::string> value = std::string(40, 'v');
  Expected<std::string, std::string> error = Unexpected(std::string(40, 'e'));

  Expected<std::string, std::string> copy = value;
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, std::string(40, 'v'));

  copy = error;  // value side replaced by an error
  ASSERT_FALSE(copy);
  EXPECT_EQ(copy.error(), std::string(40, 'e'));

  copy = std::move(value);  // and back to a value
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, std::string(40, 'v'));

  Expected<std::string, std::string> moved = std::move(error);
  ASSERT_FALSE(moved);
  EXPECT_EQ(moved.error(), std::string(40, 'e'));

  const Expected<std::string, std::string>& same = copy;
  copy = same;  // self-assignment keeps the value
  EXPECT_EQ(*copy, std::string(40, 'v'));
}

// Quarters `n` through `half`, counting the steps that ran.
Expected<int, std::string> quarter(int n, int& steps) {
  QV_TRY_ASSIGN(int halved, half(n));
  ++steps;
  QV_CHECK(check_even(halved));
  ++steps;
  // Assigns to the `halved` declared above, so the macro's first argument can be a declaration or
  // an existing variable.
  QV_TRY_ASSIGN(halved, half(halved));
  return halved;
}

// For 6, `half` gives 3 and `steps` becomes 1, then `check_even(3)` returns "3 is odd" before the
// second increment. For 7 the first `half` fails and `steps` stays 0.
TEST(Expected, TryAssignAndCheckReturnTheFirstError) {
  struct Case {
    int n;
    int steps;
    const char* error;  // nullptr when `n / 4` comes out
  } cases[] = {
      {12, 2, nullptr},
      {7, 0, "odd"},
      {6, 1, "3 is odd"},
  };
  for (const Case& c : cases) {
    int steps = 0;
    Expected<int, std::string> out = quarter(c.n, steps);
    EXPECT_EQ(steps, c.steps) << c.n;
    if (c.error) {
      ASSERT_FALSE(out) << c.n;
      EXPECT_EQ(out.error(), c.error);
    } else {
      ASSERT_TRUE(out) << c.n;
      EXPECT_EQ(*out, c.n / 4);
    }
  }
}

}  // namespace
}  // namespace qv::test
