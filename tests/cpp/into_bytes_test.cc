// The `IntoBytes` derive: how each form proves that a layout has no padding,
// and the layouts it refuses.
#include "derive/into_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "entry.h"
#include "expansion.h"
#include "support.h"

namespace qv::test {
namespace {

// Stands for an absent `align` or `packed` number. The padding macros get these two as their first
// arguments after `Self`, `align` first and `packed` second, so `none, none` means neither number
// is passed on.
const std::string none =
    "(" + kCore + "::option::Option::None::<" + kCore + "::num::NonZeroUsize>)";

// `n` holds just the digits, because the `u32` suffix is glued on here: `non_zero("2")` gives
// `new(2u32 as usize)`.
std::string non_zero(const std::string& n) {
  return "(" + kCore + "::num::NonZeroUsize::new(" + n + "u32 as usize))";
}

// The padding predicate over `macro` with the arguments after `Self`.
std::string padding(const std::string& validator, const std::string& macro,
                    const std::string& args, const std::string& context = "") {
  // `context` lands inside the const block ahead of the macro call, so items declared there are
  // visible to the macro's arguments and the block still evaluates to the macro's result. The text
  // ends in `>,`, so it can close a where clause directly, but a predicate placed before it must
  // bring its own comma.
  return "(): ::quarvel::util::macro_util::" + validator + "<Self, { " +
         context + " ::quarvel::" + macro + "!(Self, " + args + ") }>,";
}

// `args` must be the `align` number, the `packed` number and then one bracketed list of
// parenthesised field types, such as `[(u8), (u16)]`.
std::string struct_padding(const std::string& args) {
  return padding("PaddingFree", "struct_padding", args);
}

// A predicate `X: Identity<Type = T>` ties the element type of a field, as written, to the type
// parameter `T`.
const std::string identity = "::quarvel::util::macro_util::Identity";

// The lines of `error_lines` for a refusal at the call site.
std::vector<std::string> at_call_site(const std::string& message) {
  // The list has exactly one entry, so a case that uses it also fails when a second error is
  // reported along with the expected one.
  return {"call_site: " + message};
}

// Reported at the call site and not at a hint, since the trouble is a representation that is
// absent or insufficient, so there is no single token to point at. The enum and union texts below
// are used in the same way.
const std::string kStructLayout =
    "must have a non-align #[repr(...)] attribute in order to guarantee this "
    "type's memory layout";
const std::string kEnumLayout =
    "must have #[repr(C)] or #[repr(Int)] attribute in order to guarantee "
    "this type's memory layout";
const std::string kUnionLayout =
    "must be #[repr(C)], #[repr(packed)], or #[repr(transparent)]";
const std::string kUnionGeneric = "unsupported on types with type parameters";
// Unlike the layout messages, this one is reported at the offending hint, so the cases put a line
// and column in front of it.
const std::string kUnsupportedHint =
    "unsupported representation hint for the decorated type";
// Holds a real newline, because it is compared with the message as reported. `kUnionGate` spells
// the same break as an escape, since that text is Rust source.
const std::string kGateMessage =
    "requires --cfg quarvel_derive_union_into_bytes;\nplease let us know you "
    "use this feature: the quarvel-derive issue tracker";

// Thirty characters long with its trailing space, which moves the positions in the cases that use
// it: the `u8` of `#[repr(u8)]` is at 1:8 alone and at 1:38 after this prefix. It is a plain
// pointer, so it has to be wrapped in `std::string` before a literal can be appended.
const char* const kSkip = "#[quarvel(on_error = \"skip\")] ";

// `input` is the source of one item, and `output` is the text of its full expansion, wrapper
// included.
struct ExpansionCase {
  std::string input;
  std::string output;
};

// Both sides are reduced to token texts, so spacing in the expected strings does not matter but
// token order and trailing commas do. Spans are not compared here; separate tests look at those.
void expect_expansions(const std::vector<ExpansionCase>& cases) {
  for (const ExpansionCase& c : cases) {
    EXPECT_EQ(token_texts(expand_source("IntoBytes", c.input)),
              expected(c.output))
        << c.input;
  }
}

// `errors` is the complete list in the order reported, with each entry written as a position, a
// colon and the message.
struct ErrorCase {
  std::string input;
  std::vector<std::string> errors;
};

// Whole vectors are compared, so an extra, missing or reordered error fails the case.
void expect_errors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(error_lines("IntoBytes", c.input), c.errors) << c.input;
  }
}

// None of these expansions calls a padding macro: the `IntoBytes` bounds on the fields are the
// whole where clause, which is empty for a struct without fields. `align(1)` raises nothing and
// leaves the single-field `C` case here, whereas `align(8)` on such a struct leads to the padding
// check in the next test.
TEST(IntoBytesStruct, FieldBoundsSufficeForTransparentPackedAndSmallC) {
  expect_expansions({
      {"#[repr(transparent)] struct S<T>(T);",
       derived(
           unsafe_impl("IntoBytes", "T", "S<T>", "T: ::quarvel::IntoBytes,"))},
      {"#[repr(transparent)] struct S { a: u32, b: () }",
       derived(unsafe_impl(
           "IntoBytes", "", "S<>",
           "u32: ::quarvel::IntoBytes, (): ::quarvel::IntoBytes,"))},
      {"#[repr(packed)] struct S { a: u8, b: u32 }",
       derived(unsafe_impl(
           "IntoBytes", "", "S<>",
           "u8: ::quarvel::IntoBytes, u32: ::quarvel::IntoBytes,"))},
      {"#[repr(packed(1))] struct S<T> { a: T, b: u16 }",
       derived(
           unsafe_impl("IntoBytes", "T", "S<T>",
                       "T: ::quarvel::IntoBytes, u16: ::quarvel::IntoBytes,"))},
      {"#[repr(C, packed)] struct S(u16, u8);",
       derived(unsafe_impl(
           "IntoBytes", "", "S<>",
           "u16: ::quarvel::IntoBytes, u8: ::quarvel::IntoBytes,"))},
      // At most one field under `C`, generic or not.
      {"#[repr(C)] struct S<T> { a: T }",
       derived(
           unsafe_impl("IntoBytes", "T", "S<T>", "T: ::quarvel::IntoBytes,"))},
      {"#[repr(C)] struct S<T>;",
       derived(unsafe_impl("IntoBytes", "T", "S<T>", ""))},
      {"#[repr(C)] struct S(u64);",
       derived(
           unsafe_impl("IntoBytes", "", "S<>", "u64: ::quarvel::IntoBytes,"))},
      {"#[repr(C, align(1))] struct S<T>(T);",
       derived(
           unsafe_impl("IntoBytes", "T", "S<T>", "T: ::quarvel::IntoBytes,"))},
  });
}

// Without generics the derive accepts any representation tried here, even none, and leaves the
// verdict to the emitted predicate. An expansion therefore does not mean that the layout passes:
// `u8` and `u16` add up to 3 bytes, but the alignment of 2 makes the default struct at least 4
// bytes, and it still expands.
TEST(IntoBytesStruct, NonGenericStructsGetAPaddingCheck) {
  // Ends in a comma so that the padding predicate can follow it directly.
  const std::string u8_u16 =
      "u8: ::quarvel::IntoBytes, u16: ::quarvel::IntoBytes,";
  expect_expansions({
      {"struct S { a: u8, b: u16 }",
       derived(unsafe_impl(
           "IntoBytes", "", "S<>",
           u8_u16 + struct_padding(none + ", " + none + ", [(u8), (u16)]")))},
      {"#[repr(Rust)] struct S(u8, u16);",
       derived(unsafe_impl(
           "IntoBytes", "", "S<>",
           u8_u16 + struct_padding(none + ", " + none + ", [(u8), (u16)]")))},
      {"#[repr(packed(2))] struct S(u8, u16);",
       derived(unsafe_impl("IntoBytes", "", "S<>",
                           u8_u16 + struct_padding(none + ", " + non_zero("2") +
                                                   ", [(u8), (u16)]")))},
      {"#[repr(align(8))] struct S(u8, u16);",
       derived(unsafe_impl("IntoBytes", "", "S<>",
                           u8_u16 + struct_padding(non_zero("8") + ", " + none +
                                                   ", [(u8), (u16)]")))},
      // Over-aligned, so a single field does not suffice.
      {"#[repr(C, align(8))] struct S { a: u8 }",
       derived(unsafe_impl(
           "IntoBytes", "", "S<>",
           "u8: ::quarvel::IntoBytes," +
               struct_padding(non_zero("8") + ", " + none + ", [(u8)]")))},
      {"struct Unit;",
       derived(unsafe_impl("IntoBytes", "", "Unit<>",
                           struct_padding(none + ", " + none + ", []")))},
      // Two fields of the element type would do, but only without generics.
      {"#[repr(C)] struct S { a: u16, b: [u16; 2] }",
       derived(unsafe_impl(
           "IntoBytes", "", "S<>",
           "u16: ::quarvel::IntoBytes, [u16; 2]: ::quarvel::IntoBytes," +
               struct_padding(none + ", " + none + ", [(u16), ([u16; 2])]")))},
  });
}

// The dynamic predicate needs three things at once: `repr(C)`, a slice in last position, and a
// type written as a bare `[...]`. The last three cases each drop one of them, by parentheses, by
// no `repr(C)`, and by a slice that comes first, and fall back to the ordinary struct check.
TEST(IntoBytesStruct, OnlyAWrittenSliceTailOfACStructIsCheckedDynamically) {
  // The trailing comma and space let the bound of the second field follow. The last case does not
  // use this string because its fields are in the opposite order.
  const std::string preds = "u16: ::quarvel::IntoBytes, ";
  expect_expansions({
      {"#[repr(C)] struct S { len: u16, data: [u8] }",
       derived(unsafe_impl(
           "IntoBytes", "", "S<>",
           preds + "[u8]: ::quarvel::IntoBytes," +
               padding("DynamicPaddingFree", "repr_c_struct_has_padding",
                       none + ", " + none + ", [(u16), ([u8])]")))},
      {"#[repr(C, packed(2))] struct S { len: u16, data: [u8] }",
       derived(unsafe_impl(
           "IntoBytes", "", "S<>",
           preds + "[u8]: ::quarvel::IntoBytes," +
               padding("DynamicPaddingFree", "repr_c_struct_has_padding",
                       none + ", " + non_zero("2") + ", [(u16), ([u8])]")))},
      {"#[repr(C)] struct S { len: u16, data: ([u8]) }",
       derived(unsafe_impl(
           "IntoBytes", "", "S<>",
           preds + "([u8]): ::quarvel::IntoBytes," +
               struct_padding(none + ", " + none + ", [(u16), (([u8]))]")))},
      {"struct S { len: u16, data: [u8] }",
       derived(unsafe_impl(
           "IntoBytes", "", "S<>",
           preds + "[u8]: ::quarvel::IntoBytes," +
               struct_padding(none + ", " + none + ", [(u16), ([u8])]")))},
      {"#[repr(C)] struct S { data: [u8], len: u16 }",
       derived(unsafe_impl(
           "IntoBytes", "", "S<>",
           "[u8]: ::quarvel::IntoBytes, u16: ::quarvel::IntoBytes," +
               struct_padding(none + ", " + none + ", [([u8]), (u16)]")))},
  });
}

// The padding predicate names `Self` in a const argument, which Rust does not accept for a type
// with type parameters, so these structs need another proof. If the fields are `T`, `[T; N]` or a
// final `[T]`, they share one alignment and have sizes that are multiples of it. With a 4-byte `T`
// aligned to 4, `a` is at 0, `b: [T; 4]` at 4 and `c` at 20, with no gap.
TEST(IntoBytesStruct, FieldsOfOneTypeParameterAreTiedToIt) {
  // `elem` is the element type as the field yields it and `param` is the declared parameter. They
  // differ for `[(T); 2]`, which gives `(T): Identity<Type = T>`.
  auto tie = [](const std::string& elem, const std::string& param) {
    return elem + ": " + identity + "<Type = " + param + ">, ";
  };
  // The bounds on the fields come first, followed by one tie per field in field order, with
  // repeats kept. In the case with `N`, the impl generics list the const parameter after `T`,
  // while the type's arguments keep the declared order and put the const in braces.
  expect_expansions({
      {"#[repr(C)] struct S<T> { a: T, b: [T; 4], c: [T] }",
       derived(
           unsafe_impl("IntoBytes", "T", "S<T>",
                       "T: ::quarvel::IntoBytes, [T; 4]: ::quarvel::IntoBytes, "
                       "[T]: ::quarvel::IntoBytes, " +
                           tie("T", "T") + tie("T", "T") + tie("T", "T")))},
      // The first parameter fails, the second ties the fields.
      {"#[repr(C)] struct S<T, U> { a: U, b: [U; 2] }",
       derived(unsafe_impl(
           "IntoBytes", "T, U", "S<T, U>",
           "U: ::quarvel::IntoBytes, [U; 2]: ::quarvel::IntoBytes, " +
               tie("U", "U") + tie("U", "U")))},
      // A parenthesised field is stripped; an array element is not.
      {"#[repr(C)] struct S<T> { a: (T), b: [(T); 2], c: ((T)) }",
       derived(unsafe_impl(
           "IntoBytes", "T", "S<T>",
           "(T): ::quarvel::IntoBytes, [(T); 2]: ::quarvel::IntoBytes, "
           "((T)): ::quarvel::IntoBytes, " +
               tie("T", "T") + tie("(T)", "T") + tie("T", "T")))},
      // Lifetime and const parameters are passed over.
      {"#[repr(C)] struct S<'a, const N: usize, T> { a: [T; N], b: T }",
       derived(unsafe_impl(
           "IntoBytes", "'a, T, const N: usize", "S<'a, { N }, T>",
           "[T; N]: ::quarvel::IntoBytes, T: ::quarvel::IntoBytes, " +
               tie("T", "T") + tie("T", "T")))},
      {"#[repr(C, packed(2))] struct S<T>(T, [T; 3]);",
       derived(unsafe_impl(
           "IntoBytes", "T", "S<T>",
           "T: ::quarvel::IntoBytes, [T; 3]: ::quarvel::IntoBytes, " +
               tie("T", "T") + tie("T", "T")))},
  });
}

// One field that is not the parameter, an array of it or a final slice of it is enough to move the
// whole struct to this form, and then every field carries both bounds, including a plain `T`. Only
// one array level is looked through, so `[[T; 2]; 3]` does not qualify. A lifetime parameter alone
// also makes a struct generic here, as the first case shows.
TEST(IntoBytesStruct, OtherGenericCStructsNeedUnalignedFields) {
  // Both traits are joined by `+` in a single predicate, so a field's type is written once and not
  // in two separate bounds.
  auto both = [](const std::string& ty) {
    return ty + ": ::quarvel::IntoBytes + ::quarvel::Unaligned, ";
  };
  expect_expansions({
      {"#[repr(C)] struct S<'a> { a: &'a u8, b: u8 }",
       derived(unsafe_impl("IntoBytes", "'a", "S<'a>",
                           both("&'a u8") + both("u8")))},
      {"#[repr(C)] struct S<T> { a: T, b: u8 }",
       derived(unsafe_impl("IntoBytes", "T", "S<T>", both("T") + both("u8")))},
      // A slice that is not the last field has no element type.
      {"#[repr(C)] struct S<T> { a: [T], b: T }",
       derived(unsafe_impl("IntoBytes", "T", "S<T>", both("[T]") + both("T")))},
      {"#[repr(C)] struct S<T> { a: T, b: [[T; 2]; 3] }",
       derived(unsafe_impl("IntoBytes", "T", "S<T>",
                           both("T") + both("[[T; 2]; 3]")))},
      {"#[repr(C)] struct S<T> { a: T, b: Option<T> }",
       derived(unsafe_impl("IntoBytes", "T", "S<T>",
                           both("T") + both("Option<T>")))},
      {"#[repr(C)] struct S<T> { a: T, b: ::T }",
       derived(unsafe_impl("IntoBytes", "T", "S<T>", both("T") + both("::T")))},
      {"#[repr(C)] struct S<T> { a: T, b: <T as Tr>::T }",
       derived(unsafe_impl("IntoBytes", "T", "S<T>",
                           both("T") + both("<T as Tr>::T")))},
      {"#[repr(C)] struct S<T> { a: T, b: (T,) }",
       derived(
           unsafe_impl("IntoBytes", "T", "S<T>", both("T") + both("(T,)")))},
      {"#[repr(C, packed(2))] struct S<T> { a: T, b: u8 }",
       derived(unsafe_impl("IntoBytes", "T", "S<T>", both("T") + both("u8")))},
  });
}

// The `for<'qv>` binder goes on each predicate, the ties as well as the field bounds, and the gate
// item stands before the implementation.
TEST(IntoBytesStruct, SkipModeMakesTheBoundsHigherRanked) {
  std::string src =
      std::string(kSkip) + "#[repr(C)] struct S<T> { a: T, b: [T; 2] }";
  expect_expansions(
      {{src, derived(kOnErrorGate + " #[allow(trivial_bounds)] " +
                     unsafe_impl("IntoBytes", "T", "S<T>",
                                 "for<'qv> T: ::quarvel::IntoBytes, "
                                 "for<'qv> [T; 2]: ::quarvel::IntoBytes, "
                                 "for<'qv> T: " +
                                     identity + "<Type = T>, for<'qv> T: " +
                                     identity + "<Type = T>,"))}});
}

// A generic struct needs `C`, `transparent` or one-byte packing to be accepted. A single field
// does not help without a representation, and a lifetime parameter alone is enough to lose the
// padding check that a non-generic `align(2)` struct would get. `C` does not save the first case
// either, because `align(4)` can add padding at the end that the field types do not show.
TEST(IntoBytesStruct, Refusals) {
  expect_errors({
      {"#[repr(C, align(4))] struct S<T> { a: T, b: T }",
       at_call_site(kStructLayout)},
      {"struct S<T>(T);", at_call_site(kStructLayout)},
      {"#[repr(packed(2))] struct S<T>(T, T);", at_call_site(kStructLayout)},
      {"#[repr(align(2))] struct S<'a>(&'a u8);", at_call_site(kStructLayout)},
      {"#[repr(u8)] struct S(u8);", {"1:8: " + kUnsupportedHint}},
      // Representation errors stand in skip-errors mode too.
      {std::string(kSkip) + "#[repr(u8)] struct S<T>(T);",
       {"1:38: " + kUnsupportedHint}},
  });
  // In skip-errors mode a refused layout leaves only the gate items.
  expect_expansions(
      {{std::string(kSkip) + "struct S<T>(T);", block(kOnErrorGate)}});
}

// `@(...)` in the text marks an invisible group around its contents. Source text has no spelling
// for such a group; in Rust they arise when a macro passes on a captured fragment such as a type.
TokenStream grouped(std::string_view text) {
  TokenStream tokens = expected_stream(text);
  return with_invisible_groups(tokens);
}

// Wraps the tokens in a node without running a type parser here, so fragments such as `@()` can be
// handed to the helpers as they are.
TypeNode type(std::string_view text) { return TypeNode{grouped(text)}; }

// Stripping repeats from the outside through any mix of the two wrappers and stops at the first
// thing that is neither. Parentheses deeper inside stay, as in `Vec<(u8)>`. An opening parenthesis
// is not enough, since in `(T) + Send` it closes before the end of the type.
TEST(IntoBytesStruct, StripsParenthesesAndInvisibleGroups) {
  // Both members go through `grouped`, so the expected text may contain `@` groups too, as the
  // final case does.
  struct Case {
    const char* ty;
    const char* stripped;
  } cases[] = {
      {"u8", "u8"},
      {"((u8))", "u8"},
      {"@(u8)", "u8"},
      {"(@((@([u8]))))", "[u8]"},
      {"(Vec<(u8)>)", "Vec<(u8)>"},
      {"(dyn Tr + Send)", "dyn Tr + Send"},
      {"(&'a T)", "&'a T"},
      // Tuples and the unit type are no parentheses around a type.
      {"(T,)", "(T,)"},
      {"((A, B))", "(A, B)"},
      {"()", "()"},
      {"(T) + Send", "(T) + Send"},
      {"@()", "@()"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        token_texts(
            derive::into_bytes::strip_parens_and_groups(type(c.ty)).tokens),
        token_texts(grouped(c.stripped)))
        << c.ty;
  }
}

// Wrappers are stripped before the comparison, and then a single identifier must remain. The raw
// spelling `r#T` names the same parameter and matches.
TEST(IntoBytesStruct, TypeIsParameterOnlyForTheBareName) {
  // This token comes from a stream of its own and not from the types under test, so a match has to
  // rest on the name and not on the position.
  Token t = expected_stream("T")[0];
  for (const char* yes : {"T", "(T)", "@(T)", "(@((T)))", "r#T"}) {
    EXPECT_TRUE(derive::into_bytes::type_is_parameter(type(yes), t)) << yes;
  }
  // These contain the name `T` as a path segment, an argument or an element, or else are different
  // names. `::T` and `<T as Tr>::T` end in `T` yet refer to something other than the parameter,
  // and `TT` rules out a prefix match.
  for (const char* no : {"U", "::T", "T<u8>", "self::T", "<T as Tr>::T", "[T]",
                         "(T,)", "&T", "TT"}) {
    EXPECT_FALSE(derive::into_bytes::type_is_parameter(type(no), t)) << no;
  }
}

// Takes the place of `expand_source`, which works from plain text, so that marked groups reach the
// derive as tokens.
std::vector<std::string> expand_grouped(std::string_view source) {
  return token_texts(expand(MacroId::IntoBytes, grouped(source)));
}

// The expected text is put through `grouped` as well, because the field types are copied into the
// bounds with their groups intact. Stripping affects which form is chosen and what is tied, not
// how a field's own bound is written.
TEST(IntoBytesStruct, InvisibleGroupsAroundFieldTypes) {
  // A slice inside an invisible group is not written as a slice.
  EXPECT_EQ(
      expand_grouped("#[repr(C)] struct S { a: u16, b: @([u8]) }"),
      token_texts(grouped(derived(unsafe_impl(
          "IntoBytes", "", "S<>",
          "u16: ::quarvel::IntoBytes, @([u8]): ::quarvel::IntoBytes," +
              struct_padding(none + ", " + none + ", [(u16), (@([u8]))]"))))));
  // The group is stripped from a field, not from an array's element.
  EXPECT_EQ(
      expand_grouped("#[repr(C)] struct S<T> { a: @(T), b: [@(T); 2] }"),
      token_texts(grouped(derived(unsafe_impl(
          "IntoBytes", "T", "S<T>",
          "@(T): ::quarvel::IntoBytes, [@(T); 2]: ::quarvel::IntoBytes, T: " +
              identity + "<Type = T>, @(T): " + identity + "<Type = T>,")))));
}

// The tie is generated code, but its right-hand side reuses the token of the parameter's
// declaration, so a compiler message about it can point into the user's source.
TEST(IntoBytesStruct, TiedParameterKeepsItsSpan) {
  LexedSource src = lexed("#[repr(C)] struct S<T> { a: T, b: [T; 2] }");
  TokenStream out = expand(MacroId::IntoBytes, src.tokens);
  size_t ties = 0;
  // The bound `i + 2 < out.size()` covers the two tokens of lookahead and, being an addition, does
  // not wrap around on a short or empty stream.
  for (size_t i = 0; i + 2 < out.size(); ++i) {
    if (out[i].is_ident("Type") && out[i + 1].is_punct('=')) {
      // Column 21 is the declaration between the angle brackets. The later uses in `a: T` and `[T;
      // 2]` have other columns, so taking the span from a field would fail here.
      EXPECT_EQ(where(src, out[i + 2].span()), "1:21");  // `T` in `S<T>`
      // `Type` is a name the user did not write, so it has the call site as its span.
      EXPECT_EQ(out[i].span(), Span::call_site());
      ++ties;
    }
  }
  // One tie for each of the two fields. Without this count the test would pass even if the loop
  // matched nothing.
  EXPECT_EQ(ties, 2u);
}

// The tag enum that the enum form places before the padding macro call.
std::string tag_enum(const std::string& repr, const std::string& variants) {
  // `variants` lists names and any discriminants but no fields, with a comma after each, and is
  // empty for an enum without variants. `repr` is the tag's own attribute, which leaves out an
  // `align` hint on the decorated enum.
  return repr +
         " #[allow(dead_code, clippy::derive_partial_eq_without_eq)] "
         "#[derive(Copy, Clone, PartialEq)] pub enum ___QuarvelTag { " +
         variants + " } unsafe impl ::quarvel::Immutable for ___QuarvelTag { " +
         kMarker + " }";
}

// The tag enum is passed as the context, so it is declared in the same const block as the macro
// call that names `___QuarvelTag`. Note that the arguments here are in the reverse order of those
// of `padding`.
std::string enum_padding(const std::string& tag, const std::string& args) {
  return padding("PaddingFree", "enum_padding", args, tag);
}

// After the tag comes one bracketed list per variant in declaration order, `[]` for a variant
// without fields, so `A(u8), B` gives `[(u8)], []`. With no variants the arguments end at the
// comma after the tag. There is no shortcut as for structs: even one variant with one field gets
// the check. `align(4)` shows up as the first number and not on the tag enum.
TEST(IntoBytesEnum, TagEnumOpensThePaddingCheck) {
  expect_expansions({
      {"#[repr(u8)] enum E { A(u8), B }",
       derived(unsafe_impl(
           "IntoBytes", "", "E<>",
           "u8: ::quarvel::IntoBytes," +
               enum_padding(
                   tag_enum("#[repr(u8)]", "A, B,"),
                   none + ", " + none + ", ___QuarvelTag, [(u8)], []")))},
      {"#[repr(C)] enum E { A = 1, B { x: u16, y: [u8; 2] } }",
       derived(unsafe_impl(
           "IntoBytes", "", "E<>",
           "u16: ::quarvel::IntoBytes, [u8; 2]: ::quarvel::IntoBytes," +
               enum_padding(tag_enum("#[repr(C)]", "A = 1, B,"),
                            none + ", " + none +
                                ", ___QuarvelTag, [], [(u16), ([u8; "
                                "2])]")))},
      {"#[repr(u8, align(4))] enum E { A }",
       derived(unsafe_impl(
           "IntoBytes", "", "E<>",
           enum_padding(tag_enum("#[repr(u8)]", "A,"),
                        non_zero("4") + ", " + none + ", ___QuarvelTag, []")))},
      {"#[repr(i64)] enum E { A(i64) }",
       derived(unsafe_impl(
           "IntoBytes", "", "E<>",
           "i64: ::quarvel::IntoBytes," +
               enum_padding(tag_enum("#[repr(i64)]", "A,"),
                            none + ", " + none + ", ___QuarvelTag, [(i64)]")))},
      {"#[repr(u32)] enum E {}",
       derived(
           unsafe_impl("IntoBytes", "", "E<>",
                       enum_padding(tag_enum("#[repr(u32)]", ""),
                                    none + ", " + none + ", ___QuarvelTag,")))},
  });
}

// A representation that is missing or insufficient is reported at the call site, while a
// conflicting or unsupported hint is reported where it is written. `packed` after `u8, ` starts at
// column 12.
TEST(IntoBytesEnum, Refusals) {
  expect_errors({
      {"enum E { A }", at_call_site(kEnumLayout)},
      {"#[repr(Rust)] enum E { A }", at_call_site(kEnumLayout)},
      {"#[repr(transparent)] enum E { A(u8) }", at_call_site(kEnumLayout)},
      {"#[repr(align(2))] enum E { A }", at_call_site(kEnumLayout)},
      {"#[repr(C, u8)] enum E { A }",
       {"1:8: this conflicts with another representation hint"}},
      {"#[repr(u8, packed)] enum E { A }", {"1:12: " + kUnsupportedHint}},
      {std::string(kSkip) + "#[repr(packed)] enum E { A }",
       {"1:38: " + kUnsupportedHint}},
  });
  // A refused layout is dropped in skip mode, unlike the unsupported hint just above, which is
  // still reported with the same prefix.
  expect_expansions(
      {{std::string(kSkip) + "enum E { A }", block(kOnErrorGate)}});
}

// The `cfg(not(...))` sits on the `compile_error!` inside the const item, so with the flag set the
// item remains but is empty. The `\\n` yields a backslash and an `n`, which the Rust string
// literal then reads as a newline.
const std::string kUnionGate =
    "#[allow(unused_attributes, unexpected_cfgs)] const _: () = { "
    "#[cfg(not(quarvel_derive_union_into_bytes))] " +
    kCore +
    "::compile_error!(\"requires --cfg quarvel_derive_union_into_bytes;\\n"
    "please let us know you use this feature: the quarvel-derive issue "
    "tracker\"); };";

// The gate and the implementation share an outer block, and the implementation has a block of its
// own inside it. `packed` reaches the macro as the number 1, and even packed and transparent
// unions get the padding check, which structs with those hints do not.
TEST(IntoBytesUnion, GateItemComesBeforeTheImplementation) {
  expect_expansions({
      {"#[repr(C)] union U { a: u32, b: [u8; 4] }",
       block(kUnionGate + " " +
             block(unsafe_impl(
                 "IntoBytes", "", "U<>",
                 "u32: ::quarvel::IntoBytes, [u8; 4]: ::quarvel::IntoBytes," +
                     padding("PaddingFree", "union_padding",
                             none + ", " + none + ", [(u32), ([u8; 4])]"))))},
      {"#[repr(packed)] union U { a: u16 }",
       block(kUnionGate + " " +
             block(unsafe_impl(
                 "IntoBytes", "", "U<>",
                 "u16: ::quarvel::IntoBytes," +
                     padding("PaddingFree", "union_padding",
                             none + ", " + non_zero("1") + ", [(u16)]"))))},
      {"#[repr(transparent)] union U { a: u16 }",
       block(
           kUnionGate + " " +
           block(unsafe_impl("IntoBytes", "", "U<>",
                             "u16: ::quarvel::IntoBytes," +
                                 padding("PaddingFree", "union_padding",
                                         none + ", " + none + ", [(u16)]"))))},
  });
  // An accepted union still reports this one error, because the gate is part of a successful
  // expansion.
  EXPECT_EQ(error_lines("IntoBytes", "#[repr(C)] union U { a: u8 }"),
            at_call_site(kGateMessage));
}

// Calls the derive directly and not through `expand`, so the output starts with the gate item
// itself and token 0 belongs to it.
TEST(IntoBytesUnion, GateItemIsAtTheCallSite) {
  // Even the path of the runtime library, which here carries the span of the
  // `crate` string.
  const char* text = "#[quarvel(crate = \"rt\")] #[repr(C)] union U { a: u8 }";
  // Lexed from the same text as the item, so that `where` can turn spans of the output into
  // columns of `text`.
  LexedSource src = lexed(text);
  Result<Ctx> ctx = Ctx::try_from_derive_input(item(text));
  // Has to be an ASSERT, because `ctx` is dereferenced in the next statement; the same goes for
  // `out` below.
  ASSERT_TRUE(ctx);
  Result<TokenStream> out =
      derive::into_bytes::derive_into_bytes(*ctx, Trait::Kind::IntoBytes);
  ASSERT_TRUE(out);
  // `# [...] const _ : () = {...} ;`
  size_t gate_end = 0;
  // Each step skips one token tree, and a bracketed group counts as one: `#`, `[...]`, `const`,
  // `_`, `:`, `()`, `=`, `{...}` and `;` make nine. The check on `;` after the loop catches a
  // change in the item's shape that would make this count wrong.
  for (int tree = 0; tree < 9; ++tree) gate_end = out->tree_end(gate_end);
  ASSERT_TRUE((*out)[gate_end - 1].is_punct(';'));
  bool saw_rt = false;
  for (size_t i = 0; i < gate_end; ++i) {
    EXPECT_EQ((*out)[i].span(), Span::call_site()) << i;
    saw_rt |= (*out)[i].is_ident("rt");
  }
  // Shows that the loop did meet the runtime path, without which the span checks would say nothing
  // about it.
  EXPECT_TRUE(saw_rt);
  // The implementation's own paths keep the string's span.
  size_t rt = gate_end;
  while (rt < out->size() && !(*out)[rt].is_ident("rt")) ++rt;
  // Stops the test if the search ran off the end, since the next line indexes with `rt`.
  ASSERT_LT(rt, out->size());
  // Column 19 is the opening quote of `"rt"`, so the span is that of the whole string literal.
  EXPECT_EQ(where(src, (*out)[rt].span()), "1:19");
}

// The gate message would appear as an extra entry in these lists, so their exact match shows that
// a refusal emits no gate. The order of checks is generics, then hints, then layout. Plain
// `packed` is accepted for a union, but `packed(2)` is not.
TEST(IntoBytesUnion, RefusalsDropTheGateItem) {
  expect_errors({
      {"#[repr(C)] union U<T> { a: T }", at_call_site(kUnionGeneric)},
      {"#[repr(C)] union U<'a> { a: &'a u8 }", at_call_site(kUnionGeneric)},
      {"#[repr(C)] union U<const N: usize> { a: [u8; N] }",
       at_call_site(kUnionGeneric)},
      // Generic parameters are refused before the hints are read.
      {"#[repr(u8)] union U<T> { a: T }", at_call_site(kUnionGeneric)},
      {"#[repr(u8)] union U { a: u8 }", {"1:8: " + kUnsupportedHint}},
      {"union U { a: u8 }", at_call_site(kUnionLayout)},
      {"#[repr(packed(2))] union U { a: u8 }", at_call_site(kUnionLayout)},
      {"#[repr(Rust)] union U { a: u8 }", at_call_site(kUnionLayout)},
      {"#[repr(align(1))] union U { a: u8 }", at_call_site(kUnionLayout)},
      {std::string(kSkip) + "#[repr(u8)] union U { a: u8 }",
       {"1:38: " + kUnsupportedHint}},
  });
  // What remains in skip mode is the gate of the `on_error` option, not the union gate, so a
  // skipped union does not ask for the flag.
  expect_expansions({
      {std::string(kSkip) + "#[repr(C)] union U<T> { a: T }",
       block(kOnErrorGate)},
      {std::string(kSkip) + "union U { a: u8 }", block(kOnErrorGate)},
  });
}

// `most_traits` may report other things for this union, so the gate message is counted and not
// compared as the full list. Exactly one is expected.
TEST(IntoBytesUnion, MostTraitsKeepsTheGate) {
  std::vector<std::string> errors =
      error_lines("most_traits", "#[repr(C)] union U { a: u8 }");
  EXPECT_EQ(
      std::count(errors.begin(), errors.end(), "call_site: " + kGateMessage),
      1);
  // Here the refused layout is silent: there is neither a layout error nor a gate message,
  // although no skip option is written on the union.
  EXPECT_TRUE(error_lines("most_traits", "union U { a: u8 }").empty());
}

}  // namespace
}  // namespace qv::test
