/*
 * Feeds single literals to `parse_int_literal` and `parse_str_literal` and checks both the values
 * they produce and the tokens they refuse. Each text goes through `literal`, which wraps it in a
 * token under a known span, so that the tests can also see the original token carried along in the
 * result. Integers come back as decimal digits plus suffix, and `value_u64` is a separate step
 * that may still give nothing. Strings come back with their escapes resolved. A refusal is an
 * empty optional.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/syntax.h"

namespace qv {
namespace {

Token literal(std::string_view text) {
  TokenStream s;
  s.push_literal(text, Span::input(3));
  return s[0];
}

// 2^n in decimal, by repeated doubling.
std::string power_of_two(int n) {
  // Storing the lowest digit first lets the carry move forward and makes a new top digit a plain
  // append. For 16, held as "61", 6 doubles to 12, leaving '2' and carry 1, then 1 gives 3, so
  // "23" reads back as 32. The carry is at most 1, since 9 * 2 + 1 is 19.
  std::string digits = "1";  // least significant digit first
  for (int i = 0; i < n; ++i) {
    int carry = 0;
    for (char& d : digits) {
      int v = (d - '0') * 2 + carry;
      d = static_cast<char>('0' + v % 10);
      carry = v / 10;
    }
    if (carry) digits += static_cast<char>('0' + carry);
  }
  return std::string(digits.rbegin(), digits.rend());
}

// The base decides where the digits end: in `0x1f32` the `f32` is part of the number, 7986, not a
// float suffix. An underscore before the suffix belongs to neither part, and an unknown suffix
// such as `foo` is kept. `0x1_0000_0000_0000_0000` is 2^64, so the conversion cannot run through a
// 64-bit integer.
TEST(IntLiteral, DigitsInBaseTenAndSuffix) {
  struct Case {
    const char* text;
    const char* digits;
    const char* suffix;
  } cases[] = {
      {"0", "0", ""},
      {"007", "7", ""},
      {"1_000i64", "1000", "i64"},
      {"0x1F_u8", "31", "u8"},
      {"0b101", "5", ""},
      {"0o777", "511", ""},
      {"0x1f32", "7986", ""},
      {"0b0000_0000", "0", ""},
      {"0x_0_0usize", "0", "usize"},
      {"1_u128", "1", "u128"},
      {"5foo", "5", "foo"},
      {"0xffff_ffff_ffff_ffff", "18446744073709551615", ""},
      {"0x1_0000_0000_0000_0000", "18446744073709551616", ""},
      {"0o1777777777777777777777", "18446744073709551615", ""},
      {"340282366920938463463374607431768211455u128",
       "340282366920938463463374607431768211455", "u128"},
  };
  for (const Case& c : cases) {
    std::optional<IntLiteral> lit = parse_int_literal(literal(c.text));
    // Ends the test here on a refusal, since the lines below dereference the optional.
    ASSERT_TRUE(lit) << c.text;
    EXPECT_EQ(lit->digits, c.digits) << c.text;
    EXPECT_EQ(lit->suffix, c.suffix) << c.text;
    EXPECT_EQ(lit->token.text(), c.text);
    EXPECT_EQ(lit->token.span(), Span::input(3));
  }
}

// A dot, an exponent or a float suffix on decimal digits makes a float, and a base prefix needs at
// least one digit. A digit outside the base refuses the whole literal: `0b12` is not `0b1` with
// the suffix `2`.
TEST(IntLiteral, OtherLiteralsAreNotIntegers) {
  for (const char* text :
       {"1.0", "1.", "1e3", "2E5", "2f32", "1f64", "0x", "0b_", "0b12", "0o8",
        "0x1.0", "\"1\"", "'1'", "b'1'", "1+"}) {
    EXPECT_FALSE(parse_int_literal(literal(text))) << text;
  }
  TokenStream s;
  s.push_ident("x1", Span::call_site());
  EXPECT_FALSE(parse_int_literal(s[0]));
}

// The three spellings agree because 2 * 8^1333 and 16^1000 are both 2^4000. The result has over a
// thousand decimal digits, so it must come from arithmetic of arbitrary length.
TEST(IntLiteral, HugeLiteralsConvertOrGiveUpQuickly) {
  // 2^4000 written in three bases.
  std::string expected = power_of_two(4000);
  for (std::string text :
       {"0b1" + std::string(4000, '0'), "0o2" + std::string(1333, '0'),
        "0x1" + std::string(1000, '0')}) {
    std::optional<IntLiteral> lit = parse_int_literal(literal(text));
    ASSERT_TRUE(lit) << text.substr(0, 4);
    EXPECT_EQ(lit->digits, expected) << text.substr(0, 4);
  }
  // Leading zeros are not significant digits.
  std::optional<IntLiteral> padded =
      parse_int_literal(literal("0x" + std::string(100000, '0') + "1"));
  // This text is longer than the one refused at the end of the test, yet it converts, so the limit
  // must not count leading zeros.
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->digits, "1");
  // Decimal digits are kept as they are, however many.
  std::string decimal = "9" + std::string(100000, '0');
  std::optional<IntLiteral> big = parse_int_literal(literal(decimal));
  ASSERT_TRUE(big);
  EXPECT_EQ(big->digits, decimal);
  // Parsing and narrowing fail separately: the digits are all there, but they do not fit 64 bits.
  EXPECT_FALSE(big->value_u64());
  // Past the conversion limit: no value, and no long wait.
  EXPECT_FALSE(parse_int_literal(literal("0x" + std::string(100000, 'f'))));
}

// The limit is tested from both sides: 2^64 - 1 has a value and 2^64 has none. Twenty nines have
// as many digits as `UINT64_MAX`, so counting digits would not be enough to detect overflow.
TEST(IntLiteral, ValueU64) {
  struct Case {
    const char* text;
    std::optional<uint64_t> value;
  } cases[] = {
      {"0", 0},
      {"0x10", 16},
      {"18446744073709551615", UINT64_MAX},
      {"0xFFFF_FFFF_FFFF_FFFFu64", UINT64_MAX},
      {"18446744073709551616", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<IntLiteral> lit = parse_int_literal(literal(c.text));
    ASSERT_TRUE(lit) << c.text;
    EXPECT_EQ(lit->value_u64(), c.value) << c.text;
  }
  // A default-constructed literal has no value, rather than the value zero.
  EXPECT_FALSE(IntLiteral{}.value_u64());
}

// The explicit length 9 is needed because the expected value holds a NUL, at which construction
// from a plain C string would stop. A backslash before a line break swallows the break and all
// whitespace after it, further line breaks included. CRLF becomes LF in raw strings too, although
// their backslashes stay as written.
TEST(StrLiteral, ValuesWithEscapesResolved) {
  struct Case {
    std::string text;
    std::string value;
  } cases[] = {
      {R"("abc")", "abc"},
      {R"("")", ""},
      {R"("a\nb\r\t\\\0\'\"")", std::string("a\nb\r\t\\\0'\"", 9)},
      {R"("\x41\x7F\x7f")", "A\x7F\x7F"},
      {R"("\u{48}\u{e9}\u{20AC}\u{1F600}\u{10_FFFF}")",
       "H\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
      {"\"a\\\n   b\"", "ab"},
      {"\"a\\\r\n \n\t b\"", "ab"},
      {"\"a\r\nb\"", "a\nb"},
      {"\"é\"", "é"},
      {R"(r"a\n")", R"(a\n)"},
      {R"(r#"a"b"#)", R"(a"b)"},
      {R"(r##"x"#y"##)", R"(x"#y)"},
      {"r\"a\r\nb\"", "a\nb"},
      {R"(r"")", ""},
  };
  for (const Case& c : cases) {
    std::optional<StrLiteral> lit = parse_str_literal(literal(c.text));
    ASSERT_TRUE(lit) << c.text;
    EXPECT_EQ(lit->value, c.value) << c.text;
    EXPECT_EQ(lit->token.text(), c.text);
  }
}

TEST(StrLiteral, OtherLiteralsAndBadEscapesAreRefused) {
  for (const char* text : {R"(b"a")",
                           R"(br"a")",
                           R"(c"a")",
                           R"(cr"a")",
                           R"("a"suffix)",
                           R"(r"a"x)",
                           R"("\q")",
                           R"("\x80")",
                           R"("\x4")",
                           R"("\u{D800}")",
                           R"("\u{110000}")",
                           R"("\u{}")",
                           R"("\u{1234567}")",
                           R"("\u{_1}")",
                           R"("\u41")",
                           "'a'",
                           "1",
                           "\"a\rb\"",
                           "r\"a\rb\"",
                           R"(r#"a")",
                           R"(r#"a"#"#)",
                           R"("a)",
                           R"(r##x"##)"}) {
    EXPECT_FALSE(parse_str_literal(literal(text))) << text;
  }
  // The identifier `r` reads like the start of a raw string, so the token's kind has to count as
  // well as its text.
  TokenStream s;
  s.push_ident("r", Span::call_site());
  EXPECT_FALSE(parse_str_literal(s[0]));
}

}  // namespace
}  // namespace qv
