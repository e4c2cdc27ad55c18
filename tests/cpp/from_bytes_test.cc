// The `FromZeros` and `FromBytes` derives: the chain of implied derives, the
// enum layout rules and the search for the zero variant.
#include "derive/from_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "expansion.h"
#include "projection_texts.h"
#include "support.h"

namespace qv::test {
namespace {

namespace fb = derive::from_bytes;

// Stops inside the `where` clause so that `kTrivial` and `kUnchecked` can each append a body. It
// reads `kCore` during its own initialization, which works because that inline constant is defined
// earlier, in the included header.
const std::string kIsSafeHead =
    "fn is_safe<___QvAlignment>(_candidate: ::quarvel::Maybe<'_, Self, "
    "___QvAlignment>,) -> " +
    kCore +
    "::primitive::bool where ___QvAlignment: ::quarvel::invariant::Alignment, ";
// The `if false` branch never runs, but the Rust compiler still type-checks the call in it. The
// method can therefore answer `true` without looking at the bytes, while compilation fails unless
// `Self` implements `FromBytes`.
const std::string kTrivial =
    "#[inline(always)] " + kIsSafeHead +
    "{ if false { fn assert_is_from_bytes<T>() where T: ::quarvel::FromBytes, "
    "T: ?" +
    kCore + "::marker::Sized, {} assert_is_from_bytes::<Self>(); } true }";
// Also answers `true` without looking, but drops the `FromBytes` assertion. It is expected where
// the `FromBytes` impl itself is skipped, since the assertion in `kTrivial` could not hold there.
const std::string kUnchecked = "#[inline(always)] " + kIsSafeHead + "{ true }";

// `#[repr] enum E { V0, V1, ... }` with `count` unit variants, the first one
// written `first`.
std::string enum_with(const std::string& head, size_t count,
                      const std::string& first = "V0") {
  std::string out = head + " enum E { " + first + ", ";
  // Starts at 1 because `first` already stands for variant 0. A `count` of 3 gives `V0, V1, V2, `,
  // and a `count` of 0 would still write `first`.
  for (size_t i = 1; i < count; ++i)
    out.append("V").append(std::to_string(i)).append(", ");
  return out + "}";
}

// One derive also writes the impls it depends on: `FromZeros` brings `TryFromBytes` before it, and
// `FromBytes` brings both. Each impl keeps its own constant block, and a single outer block from
// the entry encloses them all.
TEST(FromBytes, ChainsTheImpliedDerivesInOrder) {
  const char* input = "struct S { a: u8 }";
  const std::string check =
      "true && ::quarvel::into_inner!(candidate.project::<"
      "::quarvel::project_clients::TryFromBytesDerive, _, { "
      "::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) },>())"
      ".try_into_safe::<_, ::quarvel::BecauseImmutable>().is_ok()";
  // The `is_safe` body expected when the request is `FromZeros`: it projects to the field `a` and
  // tests it. `candidate` is `mut` and has no leading underscore here, unlike in `kIsSafeHead`,
  // because this body uses it.
  const std::string general =
      "#[inline] fn is_safe<___QvAlignment>(mut candidate: "
      "::quarvel::Maybe<'_, Self, ___QvAlignment>,) -> " +
      kCore +
      "::primitive::bool where ___QvAlignment: "
      "::quarvel::invariant::Alignment, { " +
      check + " }";
  const std::string from_zeros =
      block(unsafe_impl("FromZeros", "", "S<>", "u8: ::quarvel::FromZeros,"));
  const std::string from_bytes =
      block(unsafe_impl("FromBytes", "", "S<>", "u8: ::quarvel::FromBytes,"));
  // The projections, for the `TryFromBytes` client, follow the
  // `TryFromBytes` impl inside its block.
  const std::string projections = projection_of(input, "TryFromBytesDerive");
  EXPECT_EQ(token_texts(expand_source("FromZeros", input)),
            expected(block(
                block(unsafe_impl("TryFromBytes", "", "S<>",
                                  "u8: ::quarvel::TryFromBytes,", general) +
                      " " + projections) +
                " " + from_zeros)));
  // With `FromBytes` requested, the `TryFromBytes` impl changes its body from the field check to
  // `kTrivial`. The projections still follow it and the `FromZeros` block is the same as before.
  EXPECT_EQ(token_texts(expand_source("FromBytes", input)),
            expected(block(
                block(unsafe_impl("TryFromBytes", "", "S<>",
                                  "u8: ::quarvel::TryFromBytes,", kTrivial) +
                      " " + projections) +
                " " + from_zeros + " " + from_bytes)));

  // A full enum: every block bounds nothing.
  EXPECT_EQ(
      token_texts(expand_source("FromBytes", enum_with("#[repr(u8)]", 256))),
      expected(
          block(block(unsafe_impl("TryFromBytes", "", "E<>", "", kTrivial)) +
                " " + block(unsafe_impl("FromZeros", "", "E<>", "")) + " " +
                block(unsafe_impl("FromBytes", "", "E<>", "")))));
}

// Calls the four struct and union forms directly rather than through `expand_source`, so the
// expected text has one `block` and neither the entry's outer block nor the implied impls. Even a
// representation such as `repr(what)` must leave that text unchanged.
TEST(FromBytes, StructAndUnionFormsIgnoreTheRepresentation) {
  for (const char* head : {"", "#[repr(C, align(4))]", "#[repr(transparent)]",
                           "#[repr(packed)]", "#[repr(u8)]", "#[repr(what)]"}) {
    Ctx s = ctx_for(std::string(head) + " struct S { a: u8, b: [u16; 2] }");
    // `sd` refers into `s.ast`, so `s` has to outlive it.
    const StructData& sd = std::get<StructData>(s.ast.data);
    EXPECT_EQ(token_texts(fb::derive_from_zeros_struct(s, sd)),
              expected(block(unsafe_impl("FromZeros", "", "S<>",
                                         "u8: ::quarvel::FromZeros, [u16; 2]: "
                                         "::quarvel::FromZeros,"))))
        << head;
    EXPECT_EQ(token_texts(fb::derive_from_bytes_struct(s, sd)),
              expected(block(unsafe_impl("FromBytes", "", "S<>",
                                         "u8: ::quarvel::FromBytes, [u16; 2]: "
                                         "::quarvel::FromBytes,"))))
        << head;
    // The declared bound `T: Copy` belongs in the impl's parameter list, while the type is named
    // plainly as `U<T>` and the trait bound on the field goes into the `where` clause.
    Ctx u = ctx_for(std::string(head) + " union U<T: Copy> { a: T }");
    const UnionData& ud = std::get<UnionData>(u.ast.data);
    EXPECT_EQ(token_texts(fb::derive_from_zeros_union(u, ud)),
              expected(block(unsafe_impl("FromZeros", "T: Copy", "U<T>",
                                         "T: ::quarvel::FromZeros,"))))
        << head;
    EXPECT_EQ(token_texts(fb::derive_from_bytes_union(u, ud)),
              expected(block(unsafe_impl("FromBytes", "T: Copy", "U<T>",
                                         "T: ::quarvel::FromBytes,"))))
        << head;
  }
}

// The refusal names the derive that was asked for, although `TryFromBytes` is part of the same
// chain. Column 32, counted from 1, is the `a` that begins the expression inside `invariant(...)`.
TEST(FromBytes, RefusesInvariants) {
  const char* input = "struct S { #[quarvel(invariant(a > 0))] a: u8 }";
  EXPECT_EQ(error_lines("FromZeros", input),
            std::vector<std::string>{
                "1:32: cannot derive `FromZeros` for a type with invariants"});
  EXPECT_EQ(error_lines("FromBytes", input),
            std::vector<std::string>{
                "1:32: cannot derive `FromBytes` for a type with invariants"});
  // Skipped, the refusal leaves the gates alone: no `TryFromBytes` either.
  const char* skipped =
      "#[quarvel(on_error = \"skip\")] enum E { A { #[quarvel(invariant(a > "
      "0))] a: u8 } }";
  for (const char* derive : {"FromZeros", "FromBytes"}) {
    EXPECT_EQ(token_texts(expand_source(derive, skipped)),
              expected(block(kOnErrorGate + " " + kInvariantGate)))
        << derive;
  }
}

// A variant without a discriminant takes the previous value plus one, and the first takes 0. So `A
// = -2, B, C` counts -2, -1, 0 and finds index 2. After a non-literal such as `X` the count is
// unknown until the next literal: in `A = X, B = -1, C` the -1 restarts it and `C` is zero. A
// magnitude of 2^128 or more is treated like a non-literal, and counting on from 2^128 - 1 must
// not wrap round to a false zero.
TEST(FromBytes, FindsTheZeroVariant) {
  struct Case {
    const char* variants;
    std::optional<size_t> zero;
    bool non_literal;
  } cases[] = {
      {"A, B", 0, false},
      {"A = 1, B = 0", 1, false},
      {"A = -2, B, C", 2, false},
      {"A = -1, B", 1, false},
      {"A = 0x0", 0, false},
      {"A = 0u8", 0, false},
      {"A = -0", 0, false},
      {"A = 0b0_0, B", 0, false},
      {"A(u8) = 2, B { x: u8 } = 0", 1, false},
      {"A = 1, B", std::nullopt, false},
      {"A = 5, B = 6", std::nullopt, false},
      {"", std::nullopt, false},
      {"A = X, B", std::nullopt, true},
      {"A = (0)", std::nullopt, true},
      {"A = 'a'", std::nullopt, true},
      {"A = -X, B", std::nullopt, true},
      {"A = 1 - 1", std::nullopt, true},
      {"A = !0, B", std::nullopt, true},
      {"A = X, B = -1, C", 2, true},
      // 2^128 - 1 fits, 2^128 does not.
      {"A = 340282366920938463463374607431768211455, B", std::nullopt, false},
      {"A = 340282366920938463463374607431768211456, B", std::nullopt, true},
      {"A = 3402823669209384634633746074317682114550, B", std::nullopt, true},
      {"A = -340282366920938463463374607431768211456, B", std::nullopt, true},
      {"A = -340282366920938463463374607431768211455, B", std::nullopt, false},
      // The flag stays set after a later zero is missed.
      {"A = X, B = 1, C", std::nullopt, true},
  };
  for (const Case& c : cases) {
    std::string src = std::string("enum E { ") + c.variants + " }";
    InputItem parsed = item(src);
    Expected<size_t, fb::NoZeroVariant> found =
        fb::find_zero_variant(std::get<EnumData>(parsed.data));
    // The flag travels in the error, so a row that finds a zero cannot check it. That is why
    // `non_literal` has no effect for `A = X, B = -1, C`, where the search succeeds.
    if (c.zero) {
      ASSERT_TRUE(found) << src;
      EXPECT_EQ(*found, *c.zero) << src;
    } else {
      ASSERT_FALSE(found) << src;
      EXPECT_EQ(found.error().non_literal_discriminant, c.non_literal) << src;
    }
  }
}

// In the first row `A` is written second but has discriminant 0, so its `u32` and `T` are bounded
// while the `u64` of `B` is not. In the last row `A = -1` makes `B` zero by counting, which bounds
// `[u8; 4]`. A zero variant without fields leaves the `where` clause empty.
TEST(FromBytes, FromZerosEnumBoundsTheZeroVariantOnly) {
  struct Case {
    const char* input;
    std::string ty;
    std::string params;
    std::string preds;
  } cases[] = {
      {"#[repr(u8)] enum E<T> { B(u64) = 1, A(u32, T) = 0 }", "E<T>", "T",
       "u32: ::quarvel::FromZeros, T: ::quarvel::FromZeros,"},
      {"#[repr(C)] enum E { A(u8) = 1, B = 0 }", "E<>", "", ""},
      {"#[repr(i64, align(8))] enum E { A, B(u8) }", "E<>", "", ""},
      {"#[repr(isize)] enum E { A = -1, B { x: [u8; 4] } }", "E<>", "",
       "[u8; 4]: ::quarvel::FromZeros,"},
  };
  for (const Case& c : cases) {
    Ctx ctx = ctx_for(c.input);
    Result<ChainOutput> out =
        fb::derive_from_zeros_enum(ctx, std::get<EnumData>(ctx.ast.data));
    // The streamed message is evaluated only when the assertion fails, so `error()` is not read
    // from a result that holds a value.
    ASSERT_TRUE(out) << c.input << ": " << out.error().message();
    EXPECT_FALSE(out->skipped) << c.input;
    EXPECT_EQ(
        token_texts(out->tokens),
        expected(block(unsafe_impl("FromZeros", c.params, c.ty, c.preds))))
        << c.input;
  }
}

const std::string kNoZero =
    "FromZeros only supported on enums with a variant that has a "
    "discriminant of `0`";
// Chosen over `kNoZero` when the search failed after meeting a discriminant it could not read as a
// literal integer, since that one might have been the zero.
const std::string kNoZeroNonLiteral =
    kNoZero +
    "\nhelp: This enum has discriminants which are not literal integers. One "
    "of those may define or imply which variant has a discriminant of zero. "
    "Use a literal integer to define or imply the variant with a discriminant "
    "of zero.";
const std::string kLayout =
    "must have #[repr(C)] or #[repr(Int)] attribute in order to guarantee "
    "this type's memory layout";
const std::string kEnumSize =
    "`FromBytes` only supported on enums with `#[repr(...)]` attributes `u8`, "
    "`i8`, `u16`, or `i16`";

TEST(FromBytes, EnumRefusals) {
  // Checks the length of the joined literals, where a lost space between two pieces is easy to
  // overlook. A change to the wording has to change this number too.
  ASSERT_EQ(kNoZeroNonLiteral.size(), 302u);
  // Each error starts with its position. `1:1` is the start of the item, `1:8` is the argument
  // inside a leading `#[repr(`, and `call_site` stands for the derive itself. The `repr(i64)` row
  // shows that `on_error = "skip"` does not silence the enum-size error. The 255 and 257 rows show
  // that the variant count must match exactly, not just reach a minimum.
  struct Case {
    const char* derive;
    std::string input;
    std::vector<std::string> errors;
  } cases[] = {
      {"FromZeros", "#[repr(u8)] enum E { A = 1, B }", {"1:1: " + kNoZero}},
      {"FromZeros", "#[repr(u8)] enum E {}", {"1:1: " + kNoZero}},
      {"FromZeros",
       "#[repr(u8)] enum E { A = X, B }",
       {"1:1: " + kNoZeroNonLiteral}},
      {"FromBytes",
       "#[repr(u8)] enum E { A = (0) }",
       {"1:1: " + kNoZeroNonLiteral}},
      // Outside the `FromBytes` road the `TryFromBytes` check refuses the
      // layout first, at the item; on it, the `FromZeros` form does, at the
      // derive.
      {"FromZeros", "enum E { A }", {"1:1: " + kLayout}},
      {"FromBytes", "enum E { A }", {"call_site: " + kLayout}},
      {"FromBytes",
       "#[repr(transparent)] enum E { A }",
       {"call_site: " + kLayout}},
      {"FromBytes", "#[repr(Rust)] enum E { A }", {"call_site: " + kLayout}},
      {"FromBytes", "#[repr(C)] enum E { A }", {"1:8: " + kEnumSize}},
      {"FromBytes", "#[repr(u32)] enum E { A }", {"1:8: " + kEnumSize}},
      {"FromBytes",
       "#[quarvel(on_error = \"skip\")] #[repr(i64)] enum E { A }",
       {"1:38: " + kEnumSize}},
      {"FromBytes",
       enum_with("#[repr(u8)]", 255),
       {"1:1: FromBytes only supported on repr(u8) enum with 256 variants"}},
      {"FromBytes",
       enum_with("#[repr(i8)]", 257),
       {"1:1: FromBytes only supported on repr(i8) enum with 256 variants"}},
      {"FromBytes",
       "#[repr(i16)] enum E { A, B }",
       {"1:1: FromBytes only supported on repr(i16) enum with 65536 "
        "variants"}},
      {"FromBytes",
       enum_with("#[repr(u16)]", 256),
       {"1:1: FromBytes only supported on repr(u16) enum with 65536 "
        "variants"}},
  };
  // Cuts the input to 60 characters in the failure message because some generated enums have
  // hundreds of variants.
  for (const Case& c : cases) {
    EXPECT_EQ(error_lines(c.derive, c.input), c.errors)
        << c.derive << " on " << c.input.substr(0, 60);
  }
}

// 65536 is 2^16, one variant for each value of a 16-bit tag. `V0` has no written discriminant and
// so is the zero variant, and with no fields anywhere the three impls have empty bounds.
TEST(FromBytes, SixteenBitEnumsNeedEveryTagValue) {
  EXPECT_EQ(
      token_texts(expand_source("FromBytes", enum_with("#[repr(i16)]", 65536))),
      expected(
          block(block(unsafe_impl("TryFromBytes", "", "E<>", "", kTrivial)) +
                " " + block(unsafe_impl("FromZeros", "", "E<>", "")) + " " +
                block(unsafe_impl("FromBytes", "", "E<>", "")))));
}

// Under `on_error = "skip"` a refusal becomes a gate item instead of an error, and nothing later
// in the chain is written. In the first row `V0 = ZERO` is not a literal and the other variants
// count on from it, so no zero is found: `TryFromBytes` remains, one gate replaces `FromZeros`,
// and `FromBytes` adds no second gate.
TEST(FromBytes, SkippedRefusalsEndTheChain) {
  const std::string skip = "#[quarvel(on_error = \"skip\")]";
  const std::string allow = " #[allow(trivial_bounds)] ";
  const std::string try_from_bytes =
      block(kOnErrorGate + allow +
            unsafe_impl("TryFromBytes", "", "E<>", "", kUnchecked));
  struct Case {
    const char* derive;
    std::string input;
    std::string output;
  } cases[] = {
      // No zero variant: the gate stands in place of `FromZeros`, and
      // `FromBytes`, which would lack its supertrait, writes nothing.
      {"FromBytes", enum_with(skip + " #[repr(u8)]", 256, "V0 = ZERO"),
       block(try_from_bytes + " " + kOnErrorGate)},
      // A refused `TryFromBytes` ends the chain at once: one gate, and the
      // enum-size error of the `FromBytes` form never arises.
      {"FromZeros", skip + " enum E { A }", block(kOnErrorGate)},
      {"FromBytes", skip + " enum E { A }", block(kOnErrorGate)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(token_texts(expand_source(c.derive, c.input)), expected(c.output))
        << c.derive << " on " << c.input.substr(0, 60);
  }
  // A skipped `FromBytes` ends the chain too: the output ends with the
  // `FromZeros` block, then the gate in place of `FromBytes`.
  std::vector<std::string> out = token_texts(
      expand_source("FromBytes", skip + " #[repr(i8)] enum E { A(u8) }"));
  // The enum has one variant where `repr(i8)` needs 256, so `FromBytes` is the step refused. In
  // skip mode the field bound is written with `for<'qv>`, unlike the plain `u8:
  // ::quarvel::FromZeros` of the other tests.
  std::vector<std::string> tail =
      expected(block(kOnErrorGate + allow +
                     unsafe_impl("FromZeros", "", "E<>",
                                 "for<'qv> u8: ::quarvel::FromZeros,")) +
               " " + kOnErrorGate);
  // These two tokens close the entry's outer `const _: () = { ... };`, which `tail` does not open
  // because it covers just the end of the output.
  tail.push_back("}");
  tail.push_back(";");
  // The three-iterator `std::equal` below reads `tail.size()` tokens from `out` without checking
  // its end, so `out` must be at least that long. Comparing from the back lines up the two
  // endings.
  ASSERT_GT(out.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), out.rbegin()));
}

TEST(FromBytes, MostTraitsWritesNoImplWithoutItsSupertrait) {
  // `FromZeros` is refused: the chain keeps only `TryFromBytes`.
  std::vector<std::string> out = token_texts(
      expand_source("most_traits", enum_with("#[repr(u8)]", 256, "V0 = ZERO")));
  EXPECT_NE(std::find(out.begin(), out.end(), "TryFromBytes"), out.end());
  // Tokens are compared whole, so `TryFromBytes` does not count as a match for `FromBytes`. The
  // `is_safe` body must not name the trait either, which rules out `kTrivial` here.
  for (const char* trait : {"FromZeros", "FromBytes"}) {
    EXPECT_EQ(std::find(out.begin(), out.end(), trait), out.end()) << trait;
  }
}

// In contrast to the test above, where `TryFromBytes` outlives a refused `FromZeros`, an enum-size
// error removes all three impls, including the two that come before `FromBytes` in the chain.
TEST(FromBytes, MostTraitsDropsTheWholeChainOnAnEnumSizeError) {
  std::vector<std::string> out =
      token_texts(expand_source("most_traits", "#[repr(u32)] enum E { A }"));
  for (const char* trait : {"TryFromBytes", "FromZeros", "FromBytes"}) {
    EXPECT_EQ(std::find(out.begin(), out.end(), trait), out.end()) << trait;
  }
}

}  // namespace
}  // namespace qv::test
