// The `TryFromBytes` derive: the forms of `is_safe`, the field checks with
// and without invariants, and the enum tag match.
#include "derive/try_from_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "entry.h"
#include "enum_projection_texts.h"
#include "expansion.h"
#include "projection_texts.h"
#include "support.h"

namespace qv::test {
namespace {

namespace tfb = derive::try_from_bytes;

// The projections that the struct, union and enum forms carry are those of
// the `TryFromBytes` client.
const std::string kClient = "TryFromBytesDerive";

// The parameter is `_candidate` because the body never reads it. The branch under `if false` never
// runs, but the Rust compiler still type-checks it, so a `Self` that is not `FromBytes` fails to
// compile before the plain `true` could matter.
const std::string kTrivial =
    "#[inline(always)] fn is_safe<___QvAlignment>(_candidate: "
    "::quarvel::Maybe<'_, Self, ___QvAlignment>,) -> " +
    kCore +
    "::primitive::bool where ___QvAlignment: ::quarvel::invariant::Alignment, "
    "{ if false { fn assert_is_from_bytes<T>() where T: ::quarvel::FromBytes, "
    "T: ?" +
    kCore + "::marker::Sized, {} assert_is_from_bytes::<Self>(); } true }";
// This has the signature of the trivial form but no `FromBytes` assertion. It is the text
// FullEnumsSkipTheCheck wants for a fieldless enum whose variants use up the values of its tag.
const std::string kUnchecked =
    "#[inline(always)] fn is_safe<___QvAlignment>(_candidate: "
    "::quarvel::Maybe<'_, Self, ___QvAlignment>,) -> " +
    kCore +
    "::primitive::bool where ___QvAlignment: ::quarvel::invariant::Alignment, "
    "{ true }";

// The body is pasted in unchanged, so a caller that passes another `candidate` must build its
// `check` texts with the same name. The case with a field called `candidate` passes `candidate_`
// to both.
std::string general(const std::string& body,
                    const std::string& candidate = "candidate") {
  return "#[inline] fn is_safe<___QvAlignment>(mut " + candidate +
         ": ::quarvel::Maybe<'_, Self, ___QvAlignment>,) -> " + kCore +
         "::primitive::bool where ___QvAlignment: "
         "::quarvel::invariant::Alignment, { " +
         body + " }";
}

// The check of one field, without `.is_ok()`.
std::string check(const std::string& variant_id, const std::string& name,
                  const std::string& candidate = "candidate") {
  // The variant id is put inside one pair of braces here. Struct and enum callers pass a bare path
  // or macro call, while union callers pass text that already has braces, which gives `{ { ... }
  // }`. The comparison is by token, so that extra pair counts.
  return "::quarvel::into_inner!(" + candidate +
         ".project::<::quarvel::project_clients::TryFromBytesDerive, _, { " +
         variant_id + " }, { ::quarvel::ident_id!(" + name +
         ") },>()).try_into_safe::<_, ::quarvel::BecauseImmutable>()";
}

// This is kept without braces, unlike the union ids written out in the tests below, because the
// struct form has just the one pair that `check` adds.
const std::string kStructVariantId = "::quarvel::STRUCT_VARIANT_ID";

// `let #binding = match #check { ... };` of the form with invariants.
std::string bound_check(const std::string& binding, const std::string& chk) {
  // The `return false` leaves the nearest function or closure. In structs and enums that is
  // `is_safe` itself. In a union it is the closure around one field, so a failed field rules out
  // only its own alternative.
  return "#[allow(unused_variables)] let " + binding + " = match " + chk +
         " { " + kCore + "::result::Result::Ok(" + binding + ") => " + binding +
         ", " + kCore + "::result::Result::Err(_) => return false, };";
}

// One name binding of an invariant around `inner`.
std::string let_name(const std::string& name, const std::string& binding,
                     const std::string& inner) {
  // Calls nest from outside in: the outermost call gives the first `let`, and the innermost
  // `inner` is the invariant's expression. Each layer reads `binding` again and not the layer
  // before it. Names that differ only in their spans have the same text, so the tests repeat a
  // layer for each of them.
  return "{ #[allow(unused_variables, non_snake_case, "
         "clippy::redundant_pattern)] let " +
         name + " @ _ = " + binding + "; " + inner + " }";
}

// The expression runs in a closure of its own, so a `return` written inside it would end only that
// closure. The `return false` after it belongs to the code around the test.
std::string invariant_test(const std::string& bound) {
  return "if !{ #[inline(always)] || -> " + kCore + "::primitive::bool { " +
         bound + " } }() { return false; }";
}

// The bare constant block of an item with invariants.
std::string bare(const std::string& body) {
  // Tests apply this twice, one constant block inside the other, and put `kInvariantGate` first in
  // the inner one, ahead of the impl and its projections.
  return "const _: () = { " + body + " };";
}

// An item without fields has no projections, so the last member is empty for the three empty
// structs, the `repr(u8)` unit struct and the empty union.
struct RecordCase {
  const char* input;
  std::string impl;
  std::string projections;  // the block that follows the impl, if any
};

// A struct is a conjunction that starts from `true`, and a union is a disjunction that starts from
// `false`. With no fields only the starting value remains, so an empty struct accepts and an empty
// union rejects. Each union alternative sits in its own closure.
TEST(TryFromBytes, StructsAndUnions) {
  const std::string u8_pred = "u8: ::quarvel::TryFromBytes,";
  // The generated `TryFromBytes` predicates follow the item's own where clause, one per field in
  // declaration order. A union with `repr(C)`, packed or not, is projected with
  // REPR_C_UNION_VARIANT_ID, and one without it with UNION_VARIANT_ID.
  const RecordCase cases[] = {
      {"struct S;", unsafe_impl("TryFromBytes", "", "S<>", "", general("true")),
       ""},
      {"struct S {}",
       unsafe_impl("TryFromBytes", "", "S<>", "", general("true")), ""},
      {"struct S();",
       unsafe_impl("TryFromBytes", "", "S<>", "", general("true")), ""},
      // No field, no representation read.
      {"#[repr(u8)] struct S;",
       unsafe_impl("TryFromBytes", "", "S<>", "", general("true")), ""},
      {"struct S { a: u8, b: u16 }",
       unsafe_impl(
           "TryFromBytes", "", "S<>",
           u8_pred + " u16: ::quarvel::TryFromBytes,",
           general("true && " + check(kStructVariantId, "a") + ".is_ok() && " +
                   check(kStructVariantId, "b") + ".is_ok()")),
       projection_of("struct S { a: u8, b: u16 }", kClient)},
      {"struct S(u8, u16);",
       unsafe_impl(
           "TryFromBytes", "", "S<>",
           u8_pred + " u16: ::quarvel::TryFromBytes,",
           general("true && " + check(kStructVariantId, "0") + ".is_ok() && " +
                   check(kStructVariantId, "1") + ".is_ok()")),
       projection_of("struct S(u8, u16);", kClient)},
      {"struct S { r#type: u8 }",
       unsafe_impl("TryFromBytes", "", "S<>", u8_pred,
                   general("true && " + check(kStructVariantId, "r#type") +
                           ".is_ok()")),
       projection_of("struct S { r#type: u8 }", kClient)},
      {"struct S { candidate: u8 }",
       unsafe_impl(
           "TryFromBytes", "", "S<>", u8_pred,
           general("true && " +
                       check(kStructVariantId, "candidate", "candidate_") +
                       ".is_ok()",
                   "candidate_")),
       projection_of("struct S { candidate: u8 }", kClient)},
      {"struct S<T: Copy> where T: Sized { a: T }",
       unsafe_impl(
           "TryFromBytes", "T: Copy", "S<T>",
           "T: Sized, T: ::quarvel::TryFromBytes,",
           general("true && " + check(kStructVariantId, "a") + ".is_ok()")),
       projection_of("struct S<T: Copy> where T: Sized { a: T }", kClient)},
      {"union U { a: u8, b: bool }",
       unsafe_impl(
           "TryFromBytes", "", "U<>",
           u8_pred + " bool: ::quarvel::TryFromBytes,",
           general("false || { #[inline(always)] || { true && " +
                   check("{ ::quarvel::UNION_VARIANT_ID }", "a") +
                   ".is_ok() } }() || { #[inline(always)] || { true && " +
                   check("{ ::quarvel::UNION_VARIANT_ID }", "b") +
                   ".is_ok() } }()")),
       projection_of("union U { a: u8, b: bool }", kClient)},
      {"#[repr(C)] union U { a: u8 }",
       unsafe_impl(
           "TryFromBytes", "", "U<>", u8_pred,
           general("false || { #[inline(always)] || { true && " +
                   check("{ ::quarvel::REPR_C_UNION_VARIANT_ID }", "a") +
                   ".is_ok() } }()")),
       projection_of("#[repr(C)] union U { a: u8 }", kClient)},
      {"#[repr(C, packed)] union U { a: u8 }",
       unsafe_impl(
           "TryFromBytes", "", "U<>", u8_pred,
           general("false || { #[inline(always)] || { true && " +
                   check("{ ::quarvel::REPR_C_UNION_VARIANT_ID }", "a") +
                   ".is_ok() } }()")),
       projection_of("#[repr(C, packed)] union U { a: u8 }", kClient)},
      {"union U {}",
       unsafe_impl("TryFromBytes", "", "U<>", "", general("false")), ""},
  };
  for (const RecordCase& c : cases) {
    // The projections go after the impl, inside the same inner block. Both sides are compared as
    // lists of token texts, so line breaks and spacing in the expected strings have no effect.
    EXPECT_EQ(token_texts(expand_source("TryFromBytes", c.input)),
              expected(block(block(c.impl + " " + c.projections))))
        << c.input;
  }
}

// The short form needs three things at once: the derive in use is `FromBytes`, the item has no
// lifetime, type or const parameters, and `on_error = "skip"` is absent. A where clause alone does
// not prevent it. The last two cases repeat the first input and change only the trait.
TEST(TryFromBytes, TrivialFormOnlyForNonGenericFromBytes) {
  struct Case {
    const char* input;
    Trait::Kind top_level;
    bool trivial;
  } cases[] = {
      {"struct S { a: u8 }", Trait::Kind::FromBytes, true},
      {"struct S where u8: Copy { a: u8 }", Trait::Kind::FromBytes, true},
      {"#[repr(u8)] enum E { A }", Trait::Kind::FromBytes, true},
      {"struct S<'a> { a: &'a u8 }", Trait::Kind::FromBytes, false},
      {"struct S<T> { a: T }", Trait::Kind::FromBytes, false},
      {"struct S<const N: usize> { a: [u8; N] }", Trait::Kind::FromBytes,
       false},
      {"#[quarvel(on_error = \"skip\")] struct S { a: u8 }",
       Trait::Kind::FromBytes, false},
      {"struct S { a: u8 }", Trait::Kind::TryFromBytes, false},
      {"struct S { a: u8 }", Trait::Kind::FromZeros, false},
  };
  for (const Case& c : cases) {
    std::optional<TokenStream> trivial =
        tfb::try_gen_trivial_is_safe(ctx_for(c.input), c.top_level);
    ASSERT_EQ(trivial.has_value(), c.trivial) << c.input;
    if (trivial) {
      EXPECT_EQ(token_texts(*trivial), expected(kTrivial));
    }
  }
}

// The needle has to appear as one unbroken run of tokens. This lets a test look at a signature
// alone without spelling out the body or the other impls around it.
bool contains(const std::vector<std::string>& haystack,
              const std::string& needle) {
  std::vector<std::string> n = expected(needle);
  return std::search(haystack.begin(), haystack.end(), n.begin(), n.end()) !=
         haystack.end();
}

// A field called `___QvAlignment` pushes the general form to `___QvAlignment_`, while its
// `candidate` stays, since a field `_candidate` is a different name. `FromBytes` gives the trivial
// form here, which writes both of its names as they are even though the item has fields with the
// same names.
TEST(TryFromBytes, OnlyTheGeneralFormAvoidsTheItemsNames) {
  const char* input = "struct S { ___QvAlignment: u8, _candidate: u8 }";
  EXPECT_TRUE(contains(
      token_texts(expand_source("TryFromBytes", input)),
      "fn is_safe<___QvAlignment_>(mut candidate: ::quarvel::Maybe<'_, Self, "
      "___QvAlignment_>,)"));
  EXPECT_TRUE(contains(
      token_texts(expand_source("FromBytes", input)),
      "fn is_safe<___QvAlignment>(_candidate: ::quarvel::Maybe<'_, Self, "
      "___QvAlignment>,)"));
}

// Underscores are added until the name is free. With fields `candidate_` and `candidate`, the base
// is taken, one underscore is taken too, and the result is `candidate__`. With `candidate_` alone
// the base is free and stays. A raw `r#candidate` counts as `candidate`, and for an enum the
// fields of later variants count as well.
TEST(TryFromBytes, CandidateIsLengthenedPastFieldNames) {
  struct Case {
    const char* input;
    const char* name;
  } cases[] = {
      {"struct S { a: u8 }", "candidate"},
      {"struct S(u8);", "candidate"},
      {"struct S { candidate: u8 }", "candidate_"},
      {"struct S { r#candidate: u8 }", "candidate_"},
      {"struct S { candidate_: u8, candidate: u8 }", "candidate__"},
      {"struct S { candidate_: u8 }", "candidate"},
      {"union U { candidate: u8 }", "candidate_"},
      {"enum E { A(u8), B { candidate: u8 } }", "candidate_"},
  };
  for (const Case& c : cases) {
    Token ident = tfb::candidate_ident(ctx_for(c.input));
    EXPECT_EQ(ident.text(), c.name) << c.input;
    // The span is mixed-site in the unchanged cases too, so hygiene does not depend on whether the
    // name was lengthened.
    EXPECT_EQ(ident.span(), Span::mixed_site());
  }
}

TEST(TryFromBytes, InvariantsBindEarlierFieldsOnly) {
  const char* input =
      "struct S { x: u8, #[quarvel(invariant(y > x))] y: u8, z: u8 }";
  // `y` is bound under its declared name, its call-site copy and its use in
  // the expression, from outside in; then `x` likewise.
  std::string bound = let_name(
      "y", "field_1",
      let_name(
          "y", "field_1",
          let_name("y", "field_1",
                   let_name("x", "field_0",
                            let_name("x", "field_0",
                                     let_name("x", "field_0", "y > x"))))));
  // The order is part of what is tested. `x` and `y` are checked and bound, then the invariant of
  // `y` runs, and only then is `z` checked. The expression can therefore use `field_0` and
  // `field_1`, while `field_2` does not exist yet.
  std::string body =
      "{ " + bound_check("field_0", check(kStructVariantId, "x")) + " " +
      bound_check("field_1", check(kStructVariantId, "y")) + " " +
      invariant_test(bound) + " " +
      bound_check("field_2", check(kStructVariantId, "z")) + " true }";
  // The bound `u8: ::quarvel::TryFromBytes` appears three times because there is one predicate per
  // field, and equal field types are not merged.
  std::string text = bare(
      bare(kInvariantGate + " " +
           unsafe_impl(
               "TryFromBytes", "", "S<>",
               "u8: ::quarvel::TryFromBytes, u8: ::quarvel::TryFromBytes, u8: "
               "::quarvel::TryFromBytes,",
               general(body)) +
           " " + projection_of(input, kClient)));
  EXPECT_EQ(token_texts(expand_source("TryFromBytes", input)), expected(text));
}

// Both alternatives call their binding `field_0`, since each closure holds a single field. For a
// byte of 0, `a > 0` is false and the first closure returns false, but 0 is a valid `bool`, so the
// second closure accepts and the union passes.
TEST(TryFromBytes, UnionFieldInvariantsSeeTheirOwnFieldAlone) {
  const char* input = "union U { #[quarvel(invariant(a > 0))] a: u8, b: bool }";
  // The braces belong to the text that the union form passes on, and `check` adds a second pair
  // around them.
  const std::string variant_id = "{ ::quarvel::UNION_VARIANT_ID }";
  std::string bound_a =
      let_name("a", "field_0",
               let_name("a", "field_0", let_name("a", "field_0", "a > 0")));
  std::string check_a = "{ " + bound_check("field_0", check(variant_id, "a")) +
                        " " + invariant_test(bound_a) + " true }";
  // `b` has no invariant but still takes the binding form with a final `true`. One invariant in
  // the item switches the other fields away from the `.is_ok()` chain as well.
  std::string check_b =
      "{ " + bound_check("field_0", check(variant_id, "b")) + " true }";
  std::string body = "false || { #[inline(always)] || { " + check_a +
                     " } }() || { #[inline(always)] || { " + check_b + " } }()";
  std::string text = bare(bare(
      kInvariantGate + " " +
      unsafe_impl("TryFromBytes", "", "U<>",
                  "u8: ::quarvel::TryFromBytes, bool: ::quarvel::TryFromBytes,",
                  general(body)) +
      " " + projection_of(input, kClient)));
  EXPECT_EQ(token_texts(expand_source("TryFromBytes", input)), expected(text));
}

// The struct has a field called `field_0`, so the binding for position 0 becomes `field_0_`, while
// `field_1` is free and stays. The invariant still reads `field_0`, which the inner layers bind to
// `field_0_`.
TEST(TryFromBytes, BindingsAvoidTheItemsIdentifiers) {
  Ctx ctx = ctx_for(
      "struct S { field_0: u8, #[quarvel(invariant(field_0 < b))] b: "
      "u8 }");
  const auto& data = std::get<StructData>(ctx.ast.data);
  // These pointers refer to fields inside `ctx`, which must outlive the call below. The call is
  // made on the variant directly, so the result is just the check block, without `is_safe` or an
  // impl around it.
  std::vector<const FieldDecl*> fields = {&data.fields.fields[0],
                                          &data.fields.fields[1]};
  TokenStream variant_id = expected_stream(kStructVariantId);
  Result<TokenStream> out =
      tfb::derive_variant_is_safe(ctx, variant_id, fields);
  ASSERT_TRUE(out);
  std::string bound = let_name(
      "b", "field_1",
      let_name("b", "field_1",
               let_name("b", "field_1",
                        let_name("field_0", "field_0_",
                                 let_name("field_0", "field_0_",
                                          let_name("field_0", "field_0_",
                                                   "field_0 < b"))))));
  EXPECT_EQ(
      token_texts(*out),
      expected("{ " +
               bound_check("field_0_", check(kStructVariantId, "field_0")) +
               " " + bound_check("field_1", check(kStructVariantId, "b")) +
               " " + invariant_test(bound) + " true }"));
}

// Locations are collected in sets, so repeated uses fall together. Comparing with a one-element
// set then demands that the name occurs at least once and has that one location wherever it
// occurs.
TEST(TryFromBytes, GeneratedNamesCarryTheirSpans) {
  LexedSource src = lexed("struct S { a: u8, b: u16 }");
  TokenStream out = expand(*macro_by_name("TryFromBytes"), src.tokens);
  std::set<std::string> candidate, alignment, names;
  for (size_t i = 0; i < out.size(); ++i) {
    const Token& t = out[i];
    if (t.is_ident("candidate")) candidate.insert(where(src, t.span()));
    if (t.is_ident("___QvAlignment")) alignment.insert(where(src, t.span()));
    // The field names inside `ident_id!(...)`.
    if (t.is_ident("ident_id") && i + 3 < out.size()) {
      // Groups are flat in the stream: `ident_id` is at i, `!` at i + 1, the opening parenthesis
      // at i + 2 and the name at i + 3. The size test above keeps that last index in range.
      names.insert(where(src, out[i + 3].span()));
    }
  }
  EXPECT_EQ(candidate, std::set<std::string>{"mixed_site"});
  EXPECT_EQ(alignment, std::set<std::string>{"mixed_site"});
  // Columns count from 1. In `struct S { a: u8, b: u16 }` the `a` is the 12th character and the
  // `b` the 19th, so the generated names point at the fields as written.
  EXPECT_TRUE(names.contains("1:12"));  // a
  EXPECT_TRUE(names.contains("1:19"));  // b

  // The fixed forms write their two names literally, at the call site.
  Ctx ctx = ctx_for("struct S { a: u8 }");
  // The optional is dereferenced without a test, which holds because this struct is not generic
  // and the trait is `FromBytes`. The braced list keeps copies of both streams for the whole loop.
  for (const TokenStream& fixed :
       {*tfb::try_gen_trivial_is_safe(ctx, Trait::Kind::FromBytes),
        tfb::gen_trivial_is_safe_unchecked(ctx)}) {
    // Counting the matches keeps the span check from passing on a stream in which neither name
    // turns up.
    size_t literal_names = 0;
    for (size_t i = 0; i < fixed.size(); ++i) {
      const Token& t = fixed[i];
      if (t.is_ident("_candidate") || t.is_ident("___QvAlignment")) {
        EXPECT_EQ(t.span(), Span::call_site()) << t.text();
        ++literal_names;
      }
    }
    // The parameter, the candidate's type, the where predicate; the
    // candidate.
    EXPECT_EQ(literal_names, 4u);
  }

  // The tag local is hygienic; the tag constants keep the variant's span.
  LexedSource tagged = lexed("#[repr(u8)] enum E { A }");
  TokenStream checked = expand(*macro_by_name("TryFromBytes"), tagged.tokens);
  std::set<std::string> tag, tag_const;
  for (size_t i = 0; i < checked.size(); ++i) {
    const Token& t = checked[i];
    if (t.is_ident("tag")) tag.insert(where(tagged, t.span()));
    if (t.is_ident("___QUARVEL_TAG_A"))
      tag_const.insert(where(tagged, t.span()));
  }
  EXPECT_EQ(tag, std::set<std::string>{"mixed_site"});
  // `A` is the 22nd character of the source. The constant's text is generated, but its span is
  // that of the variant it stands for.
  EXPECT_EQ(tag_const, std::set<std::string>{"1:22"});
}

// `#[repr] enum E { V0, V1, ... }` with `count` unit variants and then
// `extra` as written.
std::string enum_with(const std::string& repr, size_t count,
                      const std::string& extra = "") {
  // Each counted variant ends in a comma, so `extra` can follow directly. A count of 2 with `L {}`
  // gives `enum E { V0, V1, L {}}`.
  std::string out = repr + " enum E { ";
  for (size_t i = 0; i < count; ++i)
    out.append("V").append(std::to_string(i)).append(", ");
  return out + extra + "}";
}

// `variants` is the body of the tag enum as written, with its commas and discriminants, and
// `consts` holds the names that get a constant. They are separate because `A = 3,` belongs in the
// enum but only `A` in the constant.
std::string tag_items(const std::string& repr, const std::string& variants,
                      const std::vector<std::string>& consts) {
  std::string out =
      repr +
      " #[allow(dead_code, clippy::derive_partial_eq_without_eq)] "
      "#[derive(Copy, Clone, PartialEq)] pub enum ___QuarvelTag { " +
      variants + " } unsafe impl ::quarvel::Immutable for ___QuarvelTag { " +
      kMarker +
      " } type ___QuarvelTagPrimitive = "
      "::quarvel::util::macro_util::SizeToTag<{ " +
      kCore + "::mem::size_of::<___QuarvelTag>() },>;";
  for (const std::string& v : consts) {
    out += " const ___QUARVEL_TAG_" + v +
           ": ___QuarvelTagPrimitive = ___QuarvelTag::" + v +
           " as ___QuarvelTagPrimitive;";
  }
  return out;
}

// In the enum form with invariants this attribute stands at the start of the body and applies to
// the `let tag` statement, which holds the generated items.
const std::string kAllowGeneratedCode =
    "#[allow(deprecated, private_bounds, non_local_definitions, "
    "non_camel_case_types, non_upper_case_globals, non_snake_case, "
    "non_ascii_idents, clippy::missing_inline_in_public_items,)]";

// The read goes through `candidate.reborrow()`, and the match arms use `candidate` again to
// project fields. FullEnumsSkipTheCheck takes the word `reborrow` as the sign that a tag is read.
const std::string kRead =
    "let tag = candidate.reborrow().cast::<___QuarvelTagPrimitive, "
    "::quarvel::pointer::cast::CastSized, (::quarvel::pointer::BecauseRead, "
    "_),>().recall_validity::<_, (_, (_, _))>().read::<"
    "::quarvel::BecauseImmutable>();";

// The arms match on constants and not on enum variants, because the value read is the primitive
// tag, which may equal none of them. Such a value reaches `_ => false`, the only arm of an empty
// enum. `A {}` and `B()` have no fields, so they become plain `A, B,` in the tag enum.
TEST(TryFromBytes, FieldlessEnumsMatchTheirTag) {
  struct Case {
    const char* input;
    std::string is_safe;
  } cases[] = {
      {"#[repr(u8)] enum E { A, B }",
       general(tag_items("#[repr(u8)]", "A, B,", {"A", "B"}) + " " + kRead +
               " match tag { ___QUARVEL_TAG_A => { true }, ___QUARVEL_TAG_B "
               "=> { true }, _ => false, }")},
      // The representation is copied without its alignment.
      {"#[repr(u32, align(8))] enum E { A = 3 }",
       general(tag_items("#[repr(u32)]", "A = 3,", {"A"}) + " " + kRead +
               " match tag { ___QUARVEL_TAG_A => { true }, _ => false, }")},
      {"#[repr(C)] enum E {}", general(tag_items("#[repr(C)]", "", {}) + " " +
                                       kRead + " match tag { _ => false, }")},
      {"#[repr(i8)] enum E { A {}, B() }",
       general(tag_items("#[repr(i8)]", "A, B,", {"A", "B"}) + " " + kRead +
               " match tag { ___QUARVEL_TAG_A => { true }, ___QUARVEL_TAG_B "
               "=> { true }, _ => false, }")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(token_texts(expand_source("TryFromBytes", c.input)),
              expected(block(block(
                  unsafe_impl("TryFromBytes", "", "E<>", "", c.is_safe)))))
        << c.input;
  }
  // A raw variant name: the constant drops the `r#`, the tag enum keeps it.
  std::vector<std::string> raw = token_texts(
      expand_source("TryFromBytes", "#[repr(u8)] enum E { r#type }"));
  // The text is written out because `tag_items` uses one name both in the constant and in the
  // path, and here the two differ: `___QUARVEL_TAG_type` against `___QuarvelTag::r#type`.
  std::vector<std::string> want = expected(block(block(unsafe_impl(
      "TryFromBytes", "", "E<>", "",
      general("#[repr(u8)] #[allow(dead_code, "
              "clippy::derive_partial_eq_without_eq)] #[derive(Copy, Clone, "
              "PartialEq)] pub enum ___QuarvelTag { r#type, } unsafe impl "
              "::quarvel::Immutable for ___QuarvelTag { " +
              kMarker +
              " } type ___QuarvelTagPrimitive = "
              "::quarvel::util::macro_util::SizeToTag<{ " +
              kCore +
              "::mem::size_of::<___QuarvelTag>() },>; const "
              "___QUARVEL_TAG_type: ___QuarvelTagPrimitive = "
              "___QuarvelTag::r#type as ___QuarvelTagPrimitive; " +
              kRead +
              " match tag { ___QUARVEL_TAG_type => { true }, _ => false, "
              "}")))));
  EXPECT_EQ(raw, want);
}

TEST(TryFromBytes, EnumsWithFieldsUseTheProjectionScaffolding) {
  const char* input = "#[repr(u8)] enum E { A(u8), B, C {} }";
  // Unlike those of a struct, the projection items of an enum stand inside `is_safe`, ahead of the
  // tag read. Variants without fields get a bare `true`, and only `A` has a chain of checks.
  std::string body = enum_projection_of(input, kClient) + " " + kRead +
                     " match tag { ___QUARVEL_TAG_A => { true && " +
                     check("::quarvel::ident_id!(A)", "0") +
                     ".is_ok() }, ___QUARVEL_TAG_B => { true }, "
                     "___QUARVEL_TAG_C => { true }, _ => false, }";
  std::string text =
      block(block(unsafe_impl("TryFromBytes", "", "E<>",
                              "u8: ::quarvel::TryFromBytes,", general(body))));
  EXPECT_EQ(token_texts(expand_source("TryFromBytes", input)), expected(text));
}

TEST(TryFromBytes, EnumInvariantsMatchOnVariantPositions) {
  // The raw variant is matched by its tag constant, which drops the `r#`,
  // and checked under its variant id, which keeps it.
  const char* input =
      "#[repr(C)] enum E { A, r#type { #[quarvel(invariant(x > 0))] x: u8, y: "
      "u8 } }";
  std::string defs = enum_projection_of(input, kClient);
  const std::string variant_id = "::quarvel::ident_id!(r#type)";
  std::string bound =
      let_name("x", "field_0",
               let_name("x", "field_0", let_name("x", "field_0", "x > 0")));
  std::string b_check = "{ " + bound_check("field_0", check(variant_id, "x")) +
                        " " + invariant_test(bound) + " " +
                        bound_check("field_1", check(variant_id, "y")) +
                        " true }";
  // The same text serves as a value in the first match and as a pattern in the second, so the
  // positions agree on both sides.
  auto some = [](const char* i) {
    return kCore + "::option::Option::Some(" + i + ")";
  };
  // The check takes two steps. The inner block turns the tag into a position, so the tag of
  // `r#type` gives `Some(1usize)` and an unknown tag gives `None`. The second match then runs the
  // field checks. The generated items are local to the inner block, so the invariant's expression,
  // which sits in the second match, cannot see them.
  std::string body = kAllowGeneratedCode + " let tag = { " + defs + " " +
                     kRead + " match tag { ___QUARVEL_TAG_A => " +
                     some("0usize") + ", ___QUARVEL_TAG_type => " +
                     some("1usize") + ", _ => " + kCore +
                     "::option::Option::None, } }; match tag { " +
                     some("0usize") + " => { true }, " + some("1usize") +
                     " => { " + b_check + " }, _ => false, }";
  std::string text = bare(bare(
      kInvariantGate + " " +
      unsafe_impl("TryFromBytes", "", "E<>",
                  "u8: ::quarvel::TryFromBytes, u8: ::quarvel::TryFromBytes,",
                  general(body))));
  EXPECT_EQ(token_texts(expand_source("TryFromBytes", input)), expected(text));
}

// The check is dropped when the fieldless variants number as many as the tag has values: 256 for
// one byte, 65536 for two. `L {}` counts as fieldless, so 255 + 1 is enough. `L(u8)` also makes
// 256 but has a field to check. With 255 variants one byte value is left over, and `repr(C)` with
// 256 is still checked.
TEST(TryFromBytes, FullEnumsSkipTheCheck) {
  const std::string unchecked =
      block(block(unsafe_impl("TryFromBytes", "", "E<>", "", kUnchecked)));
  struct Case {
    std::string input;
    bool unchecked;
  } cases[] = {
      {enum_with("#[repr(u8)]", 256), true},
      {enum_with("#[repr(i8)]", 256), true},
      {enum_with("#[repr(u8, align(2))]", 255, "L {}"), true},
      {enum_with("#[repr(u8)]", 255), false},
      {enum_with("#[repr(u8)]", 255, "L(u8)"), false},
      {enum_with("#[repr(u16)]", 256), false},
      {enum_with("#[repr(C)]", 256), false},
      {enum_with("#[repr(i16)]", 65536), true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> out =
        token_texts(expand_source("TryFromBytes", c.input));
    if (c.unchecked) {
      // Only the start of the input is printed on failure, since the largest case has 65536
      // variants.
      EXPECT_EQ(out, expected(unchecked)) << c.input.substr(0, 40);
    } else {
      EXPECT_NE(std::find(out.begin(), out.end(), "reborrow"), out.end())
          << c.input.substr(0, 40);
    }
  }
  // On the `FromBytes` road the trivial form wins over the unchecked one.
  std::optional<TokenStream> trivial = tfb::try_gen_trivial_is_safe(
      ctx_for(enum_with("#[repr(u8)]", 256)), Trait::Kind::FromBytes);
  ASSERT_TRUE(trivial);
  std::vector<std::string> from_bytes =
      token_texts(expand_source("FromBytes", enum_with("#[repr(u8)]", 256)));
  std::vector<std::string> want =
      expected(unsafe_impl("TryFromBytes", "", "E<>", "", kTrivial));
  // The impl is searched for as a run of tokens, because `FromBytes` also emits other code around
  // it.
  EXPECT_NE(std::search(from_bytes.begin(), from_bytes.end(), want.begin(),
                        want.end()),
            from_bytes.end());
}

// A missing layout is reported at the start of the item, and an unsupported hint at the hint
// itself: in `#[repr(u8, packed)]` that is column 12. Such a hint is an error even with `on_error
// = "skip"`. Structs and unions with fields refuse `u8` with the same message. Whole lists are
// compared, so an additional error also fails the case.
TEST(TryFromBytes, EnumRefusals) {
  const std::string layout =
      "1:1: must have #[repr(C)] or #[repr(Int)] attribute in order to "
      "guarantee this type's memory layout";
  const std::string packed =
      ": unsupported representation hint for the decorated type";
  struct Case {
    const char* derive;
    const char* input;
    std::vector<std::string> errors;
  } cases[] = {
      {"TryFromBytes", "enum E { A }", {layout}},
      {"TryFromBytes", "#[repr(Rust)] enum E { A }", {layout}},
      {"TryFromBytes", "#[repr(transparent)] enum E { A(u8) }", {layout}},
      {"TryFromBytes", "#[repr(align(4))] enum E { A }", {layout}},
      {"TryFromBytes", "#[repr(packed)] enum E { A }", {"1:8" + packed}},
      {"TryFromBytes",
       "#[quarvel(on_error = \"skip\")] #[repr(packed)] enum E { A }",
       {"1:38" + packed}},
      {"FromBytes", "#[repr(u8, packed)] enum E { A }", {"1:12" + packed}},
      {"TryFromBytes", "#[repr(u8)] struct S { a: u8 }", {"1:8" + packed}},
      {"TryFromBytes", "#[repr(u8)] union U { a: u8 }", {"1:8" + packed}},
      {"FromBytes", "#[repr(u8)] union U { a: u8 }", {"1:8" + packed}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_lines(c.derive, c.input), c.errors)
        << c.derive << " on " << c.input;
  }
}

TEST(TryFromBytes, RefusedEnumsSpanTheWholeItem) {
  LexedSource src = lexed("/// Doc.\nenum E { A }");
  Ctx ctx = *Ctx::try_from_derive_input(*parse_input_item(src.tokens));
  Result<repr::EnumTypeRepr> repr =
      repr::EnumTypeRepr::from_attrs(ctx.ast.attrs);
  // Reading the attributes succeeds even with no `repr` present. The refusal comes from
  // `derive_is_safe`.
  ASSERT_TRUE(repr);
  Result<TokenStream> out =
      tfb::derive_is_safe(ctx, std::get<EnumData>(ctx.ast.data), *repr);
  ASSERT_FALSE(out);
  // The span begins at the doc comment, which is an attribute of the item, and ends at the closing
  // brace, the 12th character of the second line.
  EXPECT_EQ(where(src, out.error().start()), "1:1");
  EXPECT_EQ(where(src, out.error().end()), "2:12");
}

// Without a `repr` the skipped derive leaves one block with only the gate, and neither an impl nor
// an error. With a valid `repr` the gate moves into the inner of two blocks, and the impl follows
// it under `#[allow(trivial_bounds)]`.
TEST(TryFromBytes, SkippedEnumRefusalLeavesTheGatesAlone) {
  EXPECT_EQ(
      token_texts(expand_source(
          "TryFromBytes", "#[quarvel(on_error = \"skip\")] enum E { A }")),
      expected(block(kOnErrorGate)));
  EXPECT_EQ(
      token_texts(expand_source("TryFromBytes",
                                "#[quarvel(on_error = \"skip\")] "
                                "#[repr(u8)] enum E { A }")),
      expected(block(block(
          kOnErrorGate + " #[allow(trivial_bounds)] " +
          unsafe_impl(
              "TryFromBytes", "", "E<>", "",
              general(tag_items("#[repr(u8)]", "A,", {"A"}) + " " + kRead +
                      " match tag { ___QUARVEL_TAG_A => { true }, _ => "
                      "false, }"))))));
}

// The names themselves are not spelled out, only that both ways agree and that results keep the
// order of `bases`. The sources place similar names in fields, a raw field, a type parameter and
// beside a macro call in a type.
TEST(FreshNames, BatchMatchesOneByOne) {
  for (const char* src :
       {"struct S { a: u8 }", "struct S { field_0: u8, field_1__: u8 }",
        "struct S { field_0: [u8; m!()], field_2: u8 }",
        "struct S<field_1_> { r#field_0: field_1_ }"}) {
    Ctx ctx = ctx_for(src);
    std::vector<std::string> bases = {"field_0", "field_1", "field_2",
                                      "___QvAlignment"};
    std::vector<Token> batch = ctx.fresh_idents(bases);
    ASSERT_EQ(batch.size(), bases.size());
    for (size_t i = 0; i < bases.size(); ++i) {
      // The single calls come after the batch on the same `ctx`, so they would give longer names
      // if the batch had marked its own results as taken.
      Token one = ctx.fresh_ident(bases[i]);
      EXPECT_EQ(batch[i].text(), one.text()) << src;
      EXPECT_EQ(batch[i].span(), Span::mixed_site());
    }
  }
}

}  // namespace
}  // namespace qv::test
