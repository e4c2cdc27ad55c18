/*
 * Checks which implementations `most_traits` emits when some of the derives it runs fail on an
 * item. The tests look for implementation headers in the rendered output, look at the first token
 * to tell the forms of output apart, and use `error_lines` to see what is reported. Rendered
 * tokens are separated by spaces, so the searched text has to be spaced in the same way.
 */
#include <gtest/gtest.h>

#include "expansion.h"
#include "support.h"

namespace qv::test {
namespace {

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

TEST(MostTraits, KeepsWhatSucceedsAndDropsErrors) {
  // Integer hints on a struct are errors of several bodies; they vanish,
  // while `Immutable`, which reads no representation, stands.
  for (const char* src : {"#[repr(u8)] struct S(u8);", "struct S { a: u8 }",
                          "enum S { A }", "union S { a: u8 }"}) {
    TokenStream out = expand_source("most_traits", src);
    EXPECT_TRUE(error_lines("most_traits", src).empty()) << src;
    EXPECT_TRUE(contains(to_string(out), ":: quarvel :: Immutable for S <"))
        << src;
    EXPECT_EQ(token_texts(out)[0], "#") << src;  // the lint-attributed block
  }
}

TEST(MostTraits, OverridesOnErrorFailButKeepsItsGate) {
  const char* src = "#[quarvel(on_error = \"fail\")] struct S;";
  std::vector<std::string> errors = error_lines("most_traits", src);
  // Without this check the loop would pass on an empty list. The loop then shows that nothing but
  // the gate's message is reported, even though the item asks for "fail".
  ASSERT_FALSE(errors.empty());
  for (const std::string& e : errors) {
    EXPECT_EQ(e,
              "1:11: `on_error` is experimental; pass '--cfg "
              "quarvel_unstable_linux' to enable");
  }
}

TEST(MostTraits, ContextErrorsStandAlone) {
  const char* src = "#[quarvel(crate = \"Self\")] struct S;";
  EXPECT_EQ(error_lines("most_traits", src),
            std::vector<std::string>{
                "1:19: `crate` attribute requires a valid module path"});
  // The output starts with a path, not with the `#` or `const` that opens the implementation
  // blocks in the other tests.
  EXPECT_EQ(token_texts(expand_source("most_traits", src))[0], ":");
}

TEST(MostTraits, InvariantsGetTheBareBlock) {
  const char* src = "struct S { #[quarvel(invariant(a > 0))] a: u8 }";
  TokenStream out = expand_source("most_traits", src);
  EXPECT_EQ(token_texts(out)[0], "const");
  // The `FromBytes` row refuses the item and takes its `FromZeros` with it;
  // `TryFromBytes` comes from the extra row for invariants.
  std::string text = to_string(out);
  // The leading `:: quarvel ::` matters: a search for `FromBytes for S <` alone would also match
  // the `TryFromBytes` header.
  EXPECT_TRUE(contains(text, ":: quarvel :: TryFromBytes for S <"));
  EXPECT_FALSE(contains(text, ":: quarvel :: FromZeros for S <"));
  EXPECT_FALSE(contains(text, ":: quarvel :: FromBytes for S <"));
}

TEST(MostTraits, RefusedEnumSizeDropsTheWholeFromBytesRow) {
  for (const char* src :
       {"#[repr(C)] enum E { A }", "#[repr(u32)] enum E { A }"}) {
    std::string text = to_string(expand_source("most_traits", src));
    EXPECT_TRUE(error_lines("most_traits", src).empty()) << src;
    // One refusal costs all three traits, because they stand or fail as a row. The traits in the
    // next loop do not depend on it and must survive for the same item.
    for (const char* gone : {"TryFromBytes", "FromZeros", "FromBytes"}) {
      EXPECT_FALSE(
          contains(text, std::string(":: quarvel :: ") + gone + " for E <"))
          << src << " " << gone;
    }
    for (const char* kept : {"KnownLayout", "Immutable", "IntoBytes"}) {
      EXPECT_TRUE(
          contains(text, std::string(":: quarvel :: ") + kept + " for E <"))
          << src << " " << kept;
    }
  }
}

}  // namespace
}  // namespace qv::test
