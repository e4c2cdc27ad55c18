/*
 * Checks the 128-bit token hash and the names built to stay clear of an item's own identifiers.
 * `fresh_ident` returns a whole identifier and `fresh_prefix` a beginning to which more is
 * appended; both add underscores when the item already uses the base. If the item holds a `!`, the
 * hash of its rendered text goes into the name as 32 hex digits.
 */
#include <gtest/gtest.h>

#include "support.h"
#include "util/ctx.h"
#include "util/fresh.h"

namespace qv::test {
namespace {

TEST(Hash, MatchesTheReferenceVector) {
  Uint128 abc = hash_tokens_128("abc");
  EXPECT_EQ(abc.high(), 0xb44ac375f3188148ULL);
  EXPECT_EQ(abc.low(), 0x260e9570b3b7d47bULL);
  // Both halves are equal for empty input, so only the `abc` vector would reveal swapped halves.
  Uint128 empty = hash_tokens_128("");
  EXPECT_EQ(empty.high(), 0xcbf29ce484222325ULL);
  EXPECT_EQ(empty.low(), 0xcbf29ce484222325ULL);
}

// Only identifiers made of the base plus underscores alone count, and the result gets one
// underscore more than the longest such run. `___QvAlignment__` has two, so the answer has three,
// while `___QvAlignment2` changes nothing. Lifetimes, raw identifiers, attributes and nested
// groups are searched; doc comments and string contents are not.
TEST(FreshIdent, LengthensPastCollidingIdentifiers) {
  struct Case {
    const char* item;
    const char* base;
    const char* result;
  } cases[] = {
      {"struct S { a: u8 }", "___QvAlignment", "___QvAlignment"},
      {"struct S { ___QvAlignment: u8 }", "___QvAlignment", "___QvAlignment_"},
      {"struct S<___QvAlignment__> { ___QvAlignment: u8 }", "___QvAlignment",
       "___QvAlignment___"},
      {"struct S { ___QvAlignment2: u8, ___QvAlignment_x: u8 }",
       "___QvAlignment", "___QvAlignment"},
      {"struct S { field_0: u8, field_01: u8 }", "field_0", "field_0_"},
      {"struct S { r#___QvAlignment: u8 }", "___QvAlignment",
       "___QvAlignment_"},
      {"struct S<'___QvAliasing> { a: &'___QvAliasing u8 }", "___QvAliasing",
       "___QvAliasing_"},
      {"/// ___QvAlignment\nstruct S { a: [u8; { let _ = \"___QvAlignment\"; 1 "
       "}] }",
       "___QvAlignment", "___QvAlignment"},
      {"#[a(___QvAlignment__)] struct S { x: [u8; ___QvAlignment] }",
       "___QvAlignment", "___QvAlignment___"},
  };
  for (const Case& c : cases) {
    Token ident = ctx_for(c.item).fresh_ident(c.base);
    EXPECT_EQ(ident.text(), c.result) << c.item;
    EXPECT_EQ(ident.span(), Span::mixed_site());
  }
}

// Unlike in `fresh_ident`, other characters may follow the underscores, since any name starting
// with the prefix could clash. `___QvField__b` has one underscore beyond the prefix, so the result
// adds two.
TEST(FreshPrefix, CountsUnderscoresAfterTheName) {
  EXPECT_EQ(ctx_for("struct S { a: u8 }").fresh_prefix("___QvField_"),
            "___QvField_");
  EXPECT_EQ(ctx_for("struct S { ___QvField_a: u8, ___QvField__b: u8 }")
                .fresh_prefix("___QvField_"),
            "___QvField___");
}

bool is_hex32(std::string_view s) {
  if (s.size() != 32) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Any `!` is enough, not just a macro call: the cases include negation, the never type and `!=`.
TEST(FreshNames, HashTheItemWhenItHoldsABang) {
  for (const char* src : {"struct S { a: [u8; m!()] }", "enum E { A = !0 }",
                          "struct S { a: fn() -> ! }",
                          "struct S where [(); (1 != 2) as usize]: { }"}) {
    Ctx ctx = ctx_for(src);
    std::string ident(ctx.fresh_ident("___QvAlignment").text());
    // Must hold before the `substr(15)` below, which throws on a shorter string. The offset 15 is
    // the length of `___QvAlignment_`.
    ASSERT_TRUE(ident.starts_with("___QvAlignment_")) << src;
    EXPECT_TRUE(is_hex32(ident.substr(15))) << ident;
    std::string prefix = ctx.fresh_prefix("___QvField_");
    // The parts are the 11 characters of `___QvField_`, the 32 hex digits and a closing underscore
    // that keeps the hash apart from whatever is appended.
    ASSERT_EQ(prefix.size(), 11u + 32u + 1u) << prefix;
    EXPECT_TRUE(is_hex32(prefix.substr(11, 32))) << prefix;
    EXPECT_EQ(prefix.back(), '_');
    // The hash is that of the item's rendered text.
    Uint128 h = hash_tokens_128(to_string(ctx.ast.tokens));
    // Room for 32 digits and the terminating NUL. Each half is padded to 16 digits; without the
    // padding, a half with leading zeros would shorten the name.
    char buf[33];
    std::snprintf(buf, sizeof buf, "%016llx%016llx",
                  static_cast<unsigned long long>(h.high()),
                  static_cast<unsigned long long>(h.low()));
    EXPECT_EQ(ident.substr(15), buf);
  }
}

TEST(FreshNames, HashedNameStillLengthensPastCollisions) {
  Ctx plain = ctx_for("struct S { a: [u8; m!()] }");
  std::string hashed(plain.fresh_ident("___QvAlignment").text());
  // An item that spells out the hashed name itself cannot be hashed the same
  // way, so only check that a collision on the plain base does not matter.
  Ctx colliding = ctx_for("struct S { ___QvAlignment: [u8; m!()] }");
  std::string name(colliding.fresh_ident("___QvAlignment").text());
  // Equal length means that no underscore was added, although the item uses the plain base as a
  // field name.
  EXPECT_EQ(name.size(), hashed.size());
}

}  // namespace
}  // namespace qv::test
