// Field projection: the `HasTag`, `HasField` and `ProjectField`
// implementations of structs, unions and enums, the internal types of the
// enum projection, and the refusals of the `Project` derive.
#include "derive/project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "enum_projection_texts.h"
#include "expansion.h"
#include "projection_texts.h"
#include "support.h"
#include "util/data.h"

namespace qv::test {
namespace {

// The expected variant id expressions. Structs share one, while unions have two, depending on
// whether `repr(C)` is present.
const std::string kStructId = "{ ::quarvel::STRUCT_VARIANT_ID }";
const std::string kUnionId = "{ ::quarvel::UNION_VARIANT_ID }";
const std::string kReprCUnionId = "{ ::quarvel::REPR_C_UNION_VARIANT_ID }";

using derive::project::derive_enum;
using derive::project::derive_projection_struct_union;

// Reports the first token where `actual` and the hand-written text differ,
// with some context, instead of two screens of tokens.
void expect_tokens(const TokenStream& actual, const std::string& text,
                   const std::string& what) {
  std::vector<std::string> got = token_texts(actual);
  std::vector<std::string> want = expected(text);
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  // If one sequence is merely the beginning of the other, `i` stops at the shorter end and the
  // sizes differ, so the extra tokens are still reported.
  if (i == got.size() && i == want.size()) return;
  auto around = [i](const std::vector<std::string>& texts) {
    std::string out;
    // The test against 12 keeps the unsigned subtraction from wrapping near the start. A
    // difference at token 20 shows tokens 8 to 31 with `>>` before the 20th; one at token 5 starts
    // from 0.
    size_t from = i < 12 ? 0 : i - 12;
    for (size_t k = from; k < texts.size() && k < i + 12; ++k) {
      out += (k == i ? " >>" : " ") + texts[k];
    }
    return out;
  };
  // Records the failure without ending the test, so the loops over many inputs go on to the next
  // case.
  ADD_FAILURE() << what << ": first difference at token " << i << " (got "
                << got.size() << ", want " << want.size()
                << ")\n  got: " << around(got) << "\n want: " << around(want);
}

// An input and the complete list of errors it must give, each written as `LINE:COL: message`.
struct ErrorCase {
  const char* input;
  std::vector<std::string> errors;
};

TEST(ProjectStructUnion, Implementations) {
  // The entry's block around the projection.
  for (const ProjectionCase& c : kStructUnionProjections) {
    expect_tokens(expand_source("Project", c.input),
                  block(spelled(c.projection)), c.input);
  }
}

TEST(ProjectStructUnion, ClientsDifferOnlyInTheClientPath) {
  for (const char* src : {"struct S { a: u8 }", "union S { a: u8 }"}) {
    Ctx ctx = ctx_for(src);
    for (auto [client, name] :
         {std::pair{Client::ProjectDerive, "ProjectDerive"},
          std::pair{Client::TryFromBytesDerive, "TryFromBytesDerive"}}) {
      // Called directly, so the result lacks the block that the entry puts around it. Both clients
      // use the same context, which leaves the client argument as the only source of a difference.
      Result<TokenStream> out =
          derive_projection_struct_union(ctx, ItemView(ctx.ast.data), client);
      ASSERT_TRUE(out) << out.error().message();
      expect_tokens(*out, projection_of(src, name),
                    std::string(src) + " for " + name);
    }
  }
}

TEST(ProjectStructUnion, Spans) {
  // The lexed source is kept because `where` needs it to turn a token's span back into a line and
  // column.
  LexedSource src = lexed("struct S { pub(crate) len: u32 }");
  Ctx ctx = *Ctx::try_from_derive_input(*parse_input_item(src.tokens));
  TokenStream out = *derive_projection_struct_union(ctx, ItemView(ctx.ast.data),
                                                    Client::ProjectDerive);
  // Collects every place at which each identifier occurs. Comparing with a set of one element
  // therefore checks all its occurrences at once: a single stray span adds a second element.
  std::map<std::string, std::set<std::string>> spans;
  for (size_t i = 0; i < out.size(); ++i) {
    const Token& t = out[i];
    if (t.is_ident()) spans[std::string(t.text())].insert(where(src, t.span()));
  }
  // Generated parameters and markers are hygienic; input tokens keep their
  // place; everything else is at the call site.
  using Set = std::set<std::string>;
  EXPECT_EQ(spans["___QvField_len"], Set{"mixed_site"});
  EXPECT_EQ(spans["___QvAliasing"], Set{"mixed_site"});
  EXPECT_EQ(spans["___QvAlignment"], Set{"mixed_site"});
  // Columns count from 1: `struct S { ` takes 11 characters, so `pub` is at 12.
  EXPECT_EQ(spans["pub"], Set{"1:12"});
  EXPECT_EQ(spans["crate"], Set{"1:16"});
  EXPECT_EQ(spans["len"], Set{"1:23"});
  EXPECT_EQ(spans["u32"], Set{"1:28"});
  EXPECT_EQ(spans["S"], Set{"1:8"});
  for (const char* generated :
       {"enum", "ident_id", "STRUCT_VARIANT_ID", "ProjectDerive", "Uninit",
        "addr_of_mut", "slf", "Infallible", "CastToUnit"}) {
    // An identifier missing from the output fails here too, since looking it up yields an empty
    // set.
    EXPECT_EQ(spans[generated], Set{"call_site"}) << generated;
  }
}

TEST(ProjectStructUnion, MacroCallsInTheInputHashTheGeneratedNames) {
  Ctx ctx = ctx_for("struct S { a: [u8; m!()] }");
  TokenStream out = *derive_projection_struct_union(ctx, ItemView(ctx.ast.data),
                                                    Client::ProjectDerive);
  // The set removes repeats and sorts the names, and the checks below rely on that order:
  // `___QvAliasing`, `___QvAlignment`, then `___QvField`.
  std::set<std::string> generated;
  for (const std::string& text : token_texts(out)) {
    if (text.starts_with("___Qv")) generated.insert(text);
  }
  // Three names are required before the iterator is advanced three times.
  ASSERT_EQ(generated.size(), 3u);
  auto it = generated.begin();
  EXPECT_TRUE(
      std::regex_match(*it++, std::regex("___QvAliasing_[0-9a-f]{32}")));
  EXPECT_TRUE(
      std::regex_match(*it++, std::regex("___QvAlignment_[0-9a-f]{32}")));
  // The field's name comes after the hash, because the hash belongs to the prefix shared by all
  // fields.
  EXPECT_TRUE(std::regex_match(*it++, std::regex("___QvField_[0-9a-f]{32}_a")));
}

// Only `C` among the hints changes a union's id, wherever it stands in the list. For structs the
// hints are not even read, so `repr(u8)` passes here on a struct but is an error on a union.
TEST(ProjectStructUnion, VariantIds) {
  struct Case {
    const char* input;
    std::string result;  // the expression, or `LINE:COL: message`
  } cases[] = {
      {"struct S { a: u8 }", kStructId},
      {"#[repr(u8)] struct S { a: u8 }", kStructId},  // hints not read
      {"union U { a: u8 }", kUnionId},
      {"#[repr(Rust)] union U { a: u8 }", kUnionId},
      {"#[repr(transparent)] union U { a: u8 }", kUnionId},
      {"#[repr(packed)] union U { a: u8 }", kUnionId},
      {"#[repr(align(4))] union U { a: u8 }", kUnionId},
      {"#[repr(C)] union U { a: u8 }", kReprCUnionId},
      {"#[repr(C, packed)] union U { a: u8 }", kReprCUnionId},
      {"#[repr(align(4), C)] union U { a: u8 }", kReprCUnionId},
      {"#[repr(u8)] union U { a: u8 }",
       "1:8: unsupported representation hint for the decorated type"},
  };
  for (const Case& c : cases) {
    LexedSource src = lexed(c.input);
    Ctx ctx = *Ctx::try_from_derive_input(*parse_input_item(src.tokens));
    Result<ExprNode> variant_id = derive::project::struct_union_variant_id(ctx);
    // Handles both outcomes with one expected string. An unexpected error fails as well, because
    // its position and message cannot equal an expression.
    if (!variant_id) {
      EXPECT_EQ(where(src, variant_id.error().start()) + ": " +
                    variant_id.error().message(),
                c.result)
          << c.input;
      continue;
    }
    EXPECT_EQ(token_texts(variant_id->tokens), expected(c.result)) << c.input;
  }
}

// ---- Enums ------------------------------------------------------------------

TEST(ProjectEnum, Scaffolding) {
  // The entry's block around the derive's block around the scaffolding.
  for (const ProjectionCase& c : kEnumProjections) {
    expect_tokens(expand_source("Project", c.input),
                  block(block(spelled(c.projection))), c.input);
  }
}

TEST(ProjectEnum, ClientsDifferOnlyInTheClientPath) {
  for (const ProjectionCase& c : kEnumProjections) {
    Ctx ctx = ctx_for(c.input);
    // Refers into `ctx`, which therefore has to outlive every use of `data`. `std::get` throws if
    // a listed input is not an enum.
    const EnumData& data = std::get<EnumData>(ctx.ast.data);
    for (auto [client, name] :
         {std::pair{Client::ProjectDerive, "ProjectDerive"},
          std::pair{Client::TryFromBytesDerive, "TryFromBytesDerive"}}) {
      // Compared without any `block`: both layers seen in the scaffolding test are added by the
      // callers of this function.
      Result<TokenStream> out = derive_enum(ctx, data, client);
      ASSERT_TRUE(out) << out.error().message();
      expect_tokens(*out, spelled(c.projection, name),
                    std::string(c.input) + " for " + name);
    }
  }
}

TEST(ProjectEnum, GeneratedNamesTakeTheVariantSpan) {
  LexedSource src = lexed("#[repr(u8)] enum E { r#type(u16) }");
  InputItem input = *parse_input_item(src.tokens);
  // A reference into `input`, which is moved into the context further down. Everything that reads
  // `variant` has to come before that move.
  const Token& variant = std::get<EnumData>(input.data).variants[0].ident;
  struct Case {
    Token ident;
    const char* text;
  } cases[] = {
      {derive::project::tag_ident(variant), "___QUARVEL_TAG_type"},
      {derive::project::variant_struct_ident(variant),
       "___QuarvelVariantStruct_type"},
      {derive::project::variants_union_field_ident(variant), "__field_type"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.ident.text(), c.text);
    // A variant written `r#type` contributes just `type`. With text in front of it the name is no
    // longer a keyword, so the result is not raw.
    EXPECT_FALSE(c.ident.raw());
    EXPECT_EQ(where(src, c.ident.span()), "1:22") << c.text;
  }

  Ctx ctx = *Ctx::try_from_derive_input(std::move(input));
  TokenStream out = *derive_enum(ctx, std::get<EnumData>(ctx.ast.data),
                                 Client::ProjectDerive);
  std::map<std::string, std::set<std::string>> spans;
  for (size_t i = 0; i < out.size(); ++i) {
    const Token& t = out[i];
    if (t.is_ident()) {
      // The key keeps the `r#`, so that the variant's own raw identifier is not mixed up with a
      // plain `type`.
      spans[(t.raw() ? "r#" : "") + std::string(t.text())].insert(
          where(src, t.span()));
    }
  }
  using Set = std::set<std::string>;
  EXPECT_EQ(spans["___QuarvelVariantStruct_type"], Set{"1:22"});
  EXPECT_EQ(spans["__field_type"], Set{"1:22"});
  EXPECT_EQ(spans["___QUARVEL_TAG_type"], Set{"1:22"});
  EXPECT_EQ(spans["r#type"], Set{"1:22"});
  EXPECT_EQ(spans["u16"], Set{"1:29"});
  EXPECT_EQ(spans["E"], Set{"1:18"});
  // Projections of the enum and of its internal types alike.
  EXPECT_EQ(spans["___QvAliasing"], Set{"mixed_site"});
  // The set holds one element even though several types get projections, so the spans are the same
  // for the enum and its internal types.
  EXPECT_EQ(spans["___QvAlignment"], Set{"mixed_site"});
  for (const char* generated :
       {"___QuarvelTag", "___QuarvelRawEnum", "___QuarvelVariants",
        "___QuarvelTagPrimitive", "variants", "value", "__nonempty",
        "is_projectable", "tag", "Reference"}) {
    EXPECT_EQ(spans[generated], Set{"call_site"}) << generated;
  }
}

// The enum's own parameter is named `___QvAlignment`, which forces the generated one to become
// `___QvAlignment_`. The internal types must use that longer name too, as they repeat the enum's
// parameter and would otherwise declare the same name twice.
TEST(ProjectEnum, GeneratedParametersAvoidTheEnumsIdentifiers) {
  Ctx ctx = ctx_for(
      "#[repr(u8)] enum E<___QvAlignment> { A(___QvAlignment), B(u8) }");
  TokenStream out = *derive_enum(ctx, std::get<EnumData>(ctx.ast.data),
                                 Client::ProjectDerive);
  // The enum and the internal types, which carry its parameter, all get the
  // lengthened alignment parameter in their invariant tuples.
  std::vector<std::string> texts = token_texts(out);
  size_t tuples = 0;
  // Looks for `(`, `___QvAliasing`, a separator and the alignment name, in that order. The bounds
  // keep both `i - 1` and `i + 2` inside the vector.
  for (size_t i = 1; i + 2 < texts.size(); ++i) {
    if (texts[i - 1] != "(" || texts[i] != "___QvAliasing") continue;
    ++tuples;
    EXPECT_EQ(texts[i + 2], "___QvAlignment_") << "tuple " << tuples;
  }
  // Two tuples (the trait's and `Invariants`) per `ProjectField`: three of
  // those per field of the enum (2 fields), of the variant structs (3 each)
  // and of the raw enum (2), two per field of the union (3).
  EXPECT_EQ(tuples, 2u * (3 * 2 + 3 * 3 * 2 + 3 * 2 + 2 * 3));
}

TEST(ProjectEnum, InternalTypesKeepTheEnumsOptions) {
  TokenStream out = expand_source("Project",
                                  "#[quarvel(on_error = \"skip\")] #[repr(u8)] "
                                  "enum E { A(u8), B { x: u16 } "
                                  "}");
  std::vector<std::string> texts = token_texts(out);
  // Counts whole tokens, compared by content, so `impl` inside a longer identifier does not count.
  auto count = [&](const char* text) {
    return std::count(texts.begin(), texts.end(), text);
  };
  // Every implementation but the tag enum's `Immutable` comes from the
  // builder, in skip-errors mode and with the `on_error` gate, also those of
  // the internal types.
  long impls = count("impl") - 1;
  // `HasTag`, then `HasField` and the `ProjectField`s per field: the enum
  // (2 fields), the variant structs (3 fields each), the union (3 fields,
  // no `Safe`) and the raw enum (2 fields).
  EXPECT_EQ(impls, (1 + 2 * 4) + 2 * (1 + 3 * 4) + (1 + 3 * 3) + (1 + 2 * 4));
  // Equal totals stand for one bound relaxation and one gate per implementation. An internal type
  // built without the enum's options would lower both counts.
  EXPECT_EQ(count("trivial_bounds"), impls);
  EXPECT_EQ(count("quarvel_unstable_linux"), impls);
}

// ---- The derive's output and refusals
// -----------------------------------------

TEST(Project, EmptyOutputs) {
  // With no fields there is nothing to project, and the hints are then not refused either.
  // `#[repr(packed)] enum E { A }` gives an empty block here, while the same enum with `A(u8)` is
  // an error in the next test.
  for (const char* src : {
           "struct S;",
           "struct S {}",
           "struct S();",
           "#[repr(u8)] struct S;",
           "#[repr(u8)] union U {}",
           "enum E {}",
           "enum E { A, B }",
           "enum E { A {}, B() }",
           "#[repr(packed)] enum E { A }",
           "#[repr(transparent)] enum E { A }",
       }) {
    EXPECT_EQ(token_texts(expand_source("Project", src)), expected(block("")))
        << src;
  }
}

// The position tells the two kinds of refusal apart. A missing layout guarantee is reported at the
// start of the item, attributes included, hence 1:1. A bad hint is reported at the hint itself: in
// `#[repr(C, u8)]` the `u8` is at column 11. Setting `on_error` to "skip" silences neither.
TEST(Project, Refusals) {
  const std::string layout =
      ": must have #[repr(C)] or #[repr(Int)] attribute in order to guarantee "
      "this type's memory layout";
  const std::string unsupported =
      ": unsupported representation hint for the decorated type";
  const ErrorCase cases[] = {
      {"enum E { A(u8) }", {"1:1" + layout}},
      {"#[repr(transparent)] enum E { A(u8) }", {"1:1" + layout}},
      {"#[repr(Rust)] enum E { A, B(u8) }", {"1:1" + layout}},
      {"#[repr(align(4))] enum E { A { x: u8 } }", {"1:1" + layout}},
      {"#[quarvel(on_error = \"skip\")] enum E { A(u8) }", {"1:1" + layout}},
      {"#[repr(packed)] enum E { A(u8) }", {"1:8" + unsupported}},
      {"#[repr(u8)] struct S { a: u8 }", {"1:8" + unsupported}},
      {"#[repr(C, u8)] union U { a: u8 }", {"1:11" + unsupported}},
      {"#[quarvel(on_error = \"skip\")] #[repr(u16)] struct S(u8);",
       {"1:38" + unsupported}},
      {"#[repr(C, C)] struct S(u8);",
       {"1:8: this conflicts with another representation hint"}},
      {"#[repr(foo)] struct S(u8);", {"1:8: unrecognized representation hint"}},
  };
  for (const ErrorCase& c : cases) {
    // Compares the whole list, so a second error for the same item would fail the case.
    EXPECT_EQ(error_lines("Project", c.input), c.errors) << c.input;
  }
}

// The error takes the place of all implementations but stays inside the entry's block, so no
// partial output comes with it.
TEST(Project, RefusalReplacesTheWholeOutput) {
  EXPECT_EQ(
      token_texts(expand_source("Project", "#[repr(u8)] struct S { a: u8 }")),
      expected(block("::core::compile_error! { \"unsupported "
                     "representation hint for the decorated type\" }")));
}

TEST(Project, LayoutRefusalSpansTheWholeItem) {
  LexedSource src = lexed("#[repr(Rust)] enum E { A(u8) }");
  Ctx ctx = *Ctx::try_from_derive_input(*parse_input_item(src.tokens));
  // Calls the derive itself to get at the error object, because the `LINE:COL` texts above show
  // only where an error starts.
  Result<TokenStream> out = derive::project::derive(ctx, Trait::Kind::Project);
  ASSERT_FALSE(out);
  EXPECT_EQ(where(src, out.error().start()), "1:1");
  // Column 30 is the closing brace, so the end of the range is the position of the item's last
  // token.
  EXPECT_EQ(where(src, out.error().end()), "1:30");
}

}  // namespace
}  // namespace qv::test
