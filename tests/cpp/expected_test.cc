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

// Quarters `n` through `half`, counting the steps that ran.
Expected<int, std::string> quarter(int n, int& steps) {
  QV_TRY_ASSIGN(int halved, half(n));
  ++steps;
  QV_CHECK(check_even(halved));
  ++steps;
  QV_TRY_ASSIGN(halved, half(halved));
  return halved;
}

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
