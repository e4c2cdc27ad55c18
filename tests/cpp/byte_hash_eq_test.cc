/*
 * Checks what the `ByteHash` and `ByteEq` derives expand to. Each test writes an item as source
 * text, expands it, and compares the token texts with an expected implementation that is also
 * spelled as text. Two helpers hold the fixed parts of the expected code, so a test supplies just
 * what varies with the item: the crate root, the header and the item's own predicates. The
 * generated bodies work on the bytes of the whole value, so no field name or field type shows up
 * in the expected text.
 */
#include <gtest/gtest.h>

#include "expansion.h"
#include "support.h"

namespace qv::test {
namespace {

// `preds` is pasted right after a comma that is already there: "" leaves `Immutable,` as the end
// of the clause, and a trailing comma has to come from the caller.
std::string hash_impl(const std::string& root, const std::string& head,
                      const std::string& preds) {
  std::string core = root + "::util::macro_util::core_reexport";
  return "impl " + head + " where Self: " + root + "::IntoBytes + " + root +
         "::Immutable, " + preds + " { fn hash<H: " + core +
         "::hash::Hasher>(&self, state: &mut H) { " + core +
         "::hash::Hasher::write(state, " + root +
         "::IntoBytes::as_bytes(self)) } fn hash_slice<H: " + core +
         "::hash::Hasher>(data: &[Self], state: &mut H) { " + core +
         "::hash::Hasher::write(state, " + root +
         "::IntoBytes::as_bytes(data)) } }";
}

// Both implementations get the same where clause; the `Eq` one has an empty body.
std::string eq_impls(const std::string& root, const std::string& generics,
                     const std::string& ty, const std::string& preds) {
  std::string core = root + "::util::macro_util::core_reexport";
  std::string where = " where Self: " + root + "::IntoBytes + " + root +
                      "::Immutable, " + preds;
  return "impl " + generics + " " + core + "::cmp::PartialEq for " + ty +
         where + " { fn eq(&self, other: &Self) -> bool { " + core +
         "::cmp::PartialEq::eq(" + root + "::IntoBytes::as_bytes(self), " +
         root + "::IntoBytes::as_bytes(other),) } } impl " + generics + " " +
         core + "::cmp::Eq for " + ty + where + " {}";
}

struct Case {
  const char* input;
  std::string expected_hash;
};

TEST(ByteHash, WritesTheHashImplementation) {
  const std::string q = "::quarvel";
  const std::string hash = q + "::util::macro_util::core_reexport::hash::Hash";
  // Parameter defaults vanish from the header, so `T: Copy = u8` becomes `T: Copy`, and a const
  // parameter is passed on as plain `N`. The last case shows that `on_error`, `repr` and an
  // invariant leave this output unchanged.
  const Case cases[] = {
      {"struct S { a: u8 }", hash_impl(q, hash + " for S", "")},
      {"enum E { A, B }", hash_impl(q, hash + " for E", "")},
      {"union U { a: u8, b: i8 }", hash_impl(q, hash + " for U", "")},
      {"struct W<'a, T: Copy = u8, const N: usize = 4>(&'a [T; N]) where T: "
       "Send;",
       hash_impl(q,
                 "<'a, T: Copy, const N: usize> " + hash + " for W<'a, T, N>",
                 "T: Send")},
      {"struct T<A>(A) where A: Copy, A: Send,;",
       hash_impl(q, "<A> " + hash + " for T<A>", "A: Copy, A: Send,")},
      {"#[quarvel(crate = \"crate::rt\")] struct S(u8);",
       hash_impl("crate::rt",
                 "crate::rt::util::macro_util::core_reexport::hash::Hash for S",
                 "")},
      {"#[quarvel(on_error = \"skip\")] #[repr(u8)] struct S { "
       "#[quarvel(invariant(a > 0))] a: u8 }",
       hash_impl(q, hash + " for S", "")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(token_texts(expand_source("ByteHash", c.input)),
              expected(block(c.expected_hash)))
        << c.input;
  }
}

TEST(ByteEq, WritesPartialEqAndEq) {
  EXPECT_EQ(token_texts(expand_source("ByteEq", "struct S { a: u8 }")),
            expected(block(eq_impls("::quarvel", "", "S", ""))));
  // A one-segment crate name gains leading colons, `rt` giving `::rt`, while `crate::rt` in the
  // hash cases stays as written.
  EXPECT_EQ(
      token_texts(expand_source(
          "ByteEq",
          "#[quarvel(crate = \"rt\")] enum E<T = u8> where T: Copy { A(T) }")),
      expected(block(eq_impls("::rt", "<T>", "E<T>", "T: Copy"))));
}

}  // namespace
}  // namespace qv::test
