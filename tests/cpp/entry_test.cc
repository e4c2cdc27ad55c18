/*
 * Checks what surrounds an expansion as seen from the entry points, above all where an error
 * stands. Source goes through `expand_source` under a macro's name, and the resulting token texts
 * are compared with the block expected around them. An item that cannot be parsed, or whose
 * attributes are refused, yields a lone error, while a refusal by the derive itself stands inside
 * the constant block. The remaining tests cover aliases, the lookups between names and numbers,
 * and the end marker.
 */
#include "entry.h"

#include <gtest/gtest.h>

#include "expansion.h"
#include "platform/error.h"
#include "support.h"

namespace qv::test {
namespace {

// The first three sources fail in parsing and the last one in reading the attributes. In both
// stages there is no block yet for the error to stand in.
TEST(Entry, ParseAndContextErrorsStandAlone) {
  for (const char* src : {"struct S<T", "struct S {} x", "fn f() {}",
                          "#[quarvel(crate = \"Self\")] struct S;"}) {
    std::vector<std::string> texts =
        token_texts(expand_source("Immutable", src));
    // Guards the read of the first token below.
    ASSERT_FALSE(texts.empty()) << src;
    EXPECT_EQ(texts[0], ":") << src;  // `::core::compile_error!`, no block
    EXPECT_EQ(error_lines("Immutable", src).size(), 1u) << src;
  }
}

// The enum parses and its context is built, so `SplitAt` itself refuses it, by which time the
// result goes into the usual block.
TEST(Entry, BodyErrorsStandInsideTheBlock) {
  TokenStream out = expand_source("SplitAt", "enum E { A }");
  EXPECT_EQ(token_texts(out),
            expected(block("::core::compile_error! { \"can only be applied to "
                           "structs\" }")));
}

// The first token tells the two blocks apart: the bare one starts with `const`, the usual one with
// the `#` of its lint attributes. The same item under `Immutable` shows that the invariant alone
// does not choose the bare block, the macro matters too.
TEST(Entry, TryFromBytesWithInvariantsGetsTheBareBlock) {
  const char* src = "struct S { #[quarvel(invariant(a > 0))] a: u8 }";
  EXPECT_EQ(token_texts(expand_source("TryFromBytes", src))[0], "const");
  EXPECT_EQ(token_texts(expand_source("Immutable", src))[0], "#");
}

// The bare block is chosen for errors as well as for implementations. The refusal here is about
// `#[repr(u8)]`, which is not accepted on a struct.
TEST(Entry, TryFromBytesErrorWithInvariantsStandsInTheBareBlock) {
  const char* src =
      "#[repr(u8)] struct S { #[quarvel(invariant(a > 0))] a: u8 }";
  EXPECT_EQ(token_texts(expand_source("TryFromBytes", src)),
            expected("const _: () = { ::core::compile_error! { \"unsupported "
                     "representation hint for the decorated type\" } };"));
}

// The older names must give the same tokens as the current ones, with no trace of the alias in the
// output.
TEST(Entry, AliasesForwardTokenForToken) {
  const char* src = "#[repr(C)] struct S { a: u8 }";
  EXPECT_EQ(token_texts(expand_source("FromZeroes", src)),
            token_texts(expand_source("FromZeros", src)));
  EXPECT_EQ(token_texts(expand_source("AsBytes", src)),
            token_texts(expand_source("IntoBytes", src)));
}

TEST(Entry, MixedInvariantTestMacroExpandsToNothing) {
  EXPECT_TRUE(
      expand_source("__test_hygienically_mixed_invariant", "struct S { a: u8 }")
          .empty());
  // Input that is no item at all also gives nothing, so this macro reports no parse error.
  EXPECT_TRUE(
      expand_source("__test_hygienically_mixed_invariant", "garbage ! @ 1")
          .empty());
}

// The names themselves are checked against the Rust registrations by the
// bridge's tests; here, that names and numbers lead to one another.
TEST(Entry, NamesAndNumbersLeadToOneAnother) {
  // Numbers run from 1 up to but not including `End`, so a macro added before `End` is covered
  // without a change here.
  for (uint32_t number = 1; number < static_cast<uint32_t>(MacroId::End);
       ++number) {
    std::optional<MacroId> id = macro_by_number(number);
    ASSERT_TRUE(id) << number;
    std::string_view name = macro_name(*id);
    EXPECT_FALSE(name.empty()) << number;
    // The way back must reach the same id, which also fails if two macros share a name.
    EXPECT_EQ(macro_by_name(name), id) << name;
  }
  EXPECT_FALSE(macro_by_name("Hash"));
  EXPECT_FALSE(macro_by_name(""));
  EXPECT_FALSE(macro_by_number(0));
  // `End` marks the limit of the range and has no macro, so the number lookup refuses it just as
  // it refuses 0.
  EXPECT_FALSE(macro_by_number(static_cast<uint32_t>(MacroId::End)));
}

// The marker can still be passed to `expand` as a value of the enum. The result must then be one
// compile error and not an empty stream, which would pass for a successful expansion.
TEST(Entry, TheEndMarkerExpandsToAnError) {
  std::vector<FoundCompileError> errors =
      find_compile_errors(expand(MacroId::End, TokenStream()));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, "unknown macro");
}

}  // namespace
}  // namespace qv::test
