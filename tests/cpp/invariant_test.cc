/*
 * Checks how the arguments of `#[quarvel(...)]` field attributes are read, refused and turned into
 * code. The first two tests run the whole `Immutable` derive on source text and look at its
 * diagnostics, written as `line:column: message`. The later ones call `invariant::validate`,
 * `invariant::parse` and `invariant::bind_fields` directly on parsed items, so that spans and
 * tokens can be compared exactly. Where fields are passed on, the parsed item stays in a local,
 * because the references and pointers to its fields point into it.
 */
#include "invariant/invariant.h"

#include <gtest/gtest.h>

#include "support.h"

namespace qv::test {
namespace {

struct ErrorCase {
  const char* input;
  std::vector<std::string> errors;
};

TEST(Invariant, RefusesMalformedAndMisplacedInvariants) {
  const std::string expected_item = ": expected `invariant(...)`";
  const std::string named_only =
      ": invariants are only supported on named fields";
  // The position tells the two refusals apart: a malformed argument is reported at its own first
  // token, a misplaced invariant at the first token of its expression. In `struct
  // S(#[quarvel(invariant(a > 0))] u8);` column 20 holds `invariant` and column 30 the `a`, so
  // 1:30 is expected. The union row shows that a malformed argument is found even behind a
  // well-formed one.
  const ErrorCase cases[] = {
      {"struct S { #[quarvel(invariant)] a: u8 }", {"1:22" + expected_item}},
      {"struct S { #[quarvel(invariant = x)] a: u8 }",
       {"1:22" + expected_item}},
      {"struct S { #[quarvel(invariant[x > 0])] a: u8 }",
       {"1:22" + expected_item}},
      {"struct S { #[quarvel(invariant{x > 0})] a: u8 }",
       {"1:22" + expected_item}},
      {"struct S { #[quarvel(on_error = \"skip\")] a: u8 }",
       {"1:22" + expected_item}},
      {"struct S { #[quarvel(invariant(a), other)] a: u8 }",
       {"1:36" + expected_item}},
      {"struct S(#[quarvel(invariant(a > 0))] u8);", {"1:30" + named_only}},
      {"enum E { #[quarvel(invariant(a > 0))] A { a: u8 } }",
       {"1:30" + named_only}},
      // A variant-level invariant anywhere wins over the fields.
      {"enum E { A(#[quarvel(invariant(x))] u8), #[quarvel(invariant(y))] B }",
       {"1:62" + named_only}},
      {"union U { #[quarvel(invariant(a), x)] a: u8 }",
       {"1:35" + expected_item}},
  };
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(error_lines("Immutable", c.input), c.errors) << c.input;
  }
}

TEST(Invariant, ParserErrorsPointIntoTheAttribute) {
  // An empty `invariant()` is reported at its opening parenthesis, leftover tokens at the first
  // one left over, and an attribute without a parenthesised list at the name `quarvel` in column
  // 14.
  const char* cases[][2] = {
      {"struct S { #[quarvel(invariant())] a: u8 }", "1:31"},
      {"struct S { #[quarvel(invariant(a b))] a: u8 }", "1:34"},
      {"struct S { #[quarvel(invariant(a),,)] a: u8 }", "1:35"},
      {"struct S { #[quarvel] a: u8 }", "1:14"},
      {"struct S { #[quarvel = 1] a: u8 }", "1:14"},
  };
  for (const auto& [input, at] : cases) {
    std::vector<std::string> errors = error_lines("Immutable", input);
    // This also guards the `errors[0]` below. Only the position is compared, not the parser's
    // wording; the `: ` in the prefix keeps 1:14 from matching 1:140.
    ASSERT_EQ(errors.size(), 1u) << input;
    EXPECT_TRUE(errors[0].starts_with(std::string(at) + ": ")) << errors[0];
  }
}

TEST(Invariant, ValidateFindsTheFirstInvariant) {
  struct Case {
    const char* input;
    const char* first;  // where the first invariant's expression starts
  } cases[] = {
      {"struct S { a: u8 }", nullptr},
      {"struct S { #[quarvel()] a: u8, #[quarvel(invariant(x > 0),)] b: u8 }",
       "1:52"},
      {"struct S { a: u8, b: u8, #[quarvel(invariant(c))] c: u8 }", "1:46"},
      {"enum E { #[quarvel()] A, B { #[quarvel(invariant(b))] b: u8 } }",
       "1:50"},
  };
  for (const Case& c : cases) {
    LexedSource src = lexed(c.input);
    Result<std::optional<Span>> first =
        invariant::validate(*parse_input_item(src.tokens));
    // Failure and absence are separate: the outer result must hold no error, while the inner
    // optional is empty for an item without invariants. An empty `#[quarvel()]` counts as none.
    ASSERT_TRUE(first) << c.input;
    ASSERT_EQ(first->has_value(), c.first != nullptr) << c.input;
    if (c.first) {
      EXPECT_EQ(where(src, **first), c.first) << c.input;
    }
  }
}

TEST(Invariant, ParseKeepsSourceOrder) {
  // The same two invariants, once in one attribute and once split over two with an unrelated `doc`
  // attribute between them. Both must give `a` before `b`.
  InputItem one =
      item("struct S { #[quarvel(invariant(a), invariant(b))] x: u8 }");
  InputItem two = item(
      "struct S { #[quarvel(invariant(a))] #[doc = \"x\"] "
      "#[quarvel(invariant(b))] x: u8 }");
  for (const InputItem* it : {&one, &two}) {
    const auto& field = std::get<StructData>(it->data).fields.fields[0];
    Result<std::vector<ExprNode>> found = invariant::parse(field.attrs);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 2u);
    EXPECT_EQ(token_texts((*found)[0].tokens), expected("a"));
    EXPECT_EQ(token_texts((*found)[1].tokens), expected("b"));
  }
}

// Expected text of one binding block. `inner` stands after the `let` in the same block, so
// repeated calls build the nesting from the inside out and the last call gives the outermost
// block.
std::string let(const std::string& name, const std::string& binding,
                const std::string& inner) {
  return "{ #[allow(unused_variables, non_snake_case, "
         "clippy::redundant_pattern)] let " +
         name + " @ _ = " + binding + "; " + inner + " }";
}

TEST(Invariant, BindFieldsNestsOneBlockPerNameToken) {
  InputItem it = item("struct S { a: u8, b: u8 }");
  const auto& fields = std::get<StructData>(it.data).fields.fields;
  ExprNode inv = *parse_expr(lexed("b > a").tokens);
  Token b0 = expected_stream("b0")[0];
  Token b1 = expected_stream("b1")[0];
  TokenStream out =
      invariant::bind_fields({{&fields[0], b0}, {&fields[1], b1}}, inv);
  // The wraps follow the order of the field list, so the three `a` blocks end up next to the
  // expression and the three `b` blocks around them.
  std::string inner = "b > a";
  for (const char* binding : {"b0", "b0", "b0"})
    inner = let("a", binding, inner);
  for (const char* binding : {"b1", "b1", "b1"})
    inner = let("b", binding, inner);
  EXPECT_EQ(token_texts(out), expected(inner));
  // Outermost binding: the `b` of the expression, with its own span.
  EXPECT_EQ(out[16].text(), "b");
  // Index 16 comes from counting: `{` is 0, the `allow` attribute fills 1 to 14 and `let` is 15. A
  // longer lint list would shift it.
  EXPECT_EQ(out[16].span(), inv.tokens[0].span());
}

TEST(Invariant, BindFieldsSkipsPositionalFieldsAndMatchesRawNames) {
  // Positional fields have no name to bind, so the expression comes back unwrapped.
  InputItem tuple = item("struct S(u8, u16);");
  const auto& positional = std::get<StructData>(tuple.data).fields.fields;
  ExprNode inv = *parse_expr(lexed("x == \"a\"").tokens);
  Token b = expected_stream("b")[0];
  EXPECT_EQ(token_texts(invariant::bind_fields(
                {{&positional[0], b}, {&positional[1], b}}, inv)),
            expected("x == \"a\""));

  // A raw name keeps its `r#` in the emitted `let` as well as in the expression.
  InputItem raw = item("struct S { r#match: u8 }");
  const auto& field = std::get<StructData>(raw.data).fields.fields[0];
  ExprNode uses = *parse_expr(lexed("r#match > 0").tokens);
  std::string inner = "r#match > 0";
  for (const char* name : {"r#match", "r#match", "r#match"}) {
    inner = let(name, "b", inner);
  }
  EXPECT_EQ(token_texts(invariant::bind_fields({{&field, b}}, uses)),
            expected(inner));
}

}  // namespace
}  // namespace qv::test
