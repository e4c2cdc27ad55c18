// The syntax parsers: nodes keep exactly the tokens they were parsed from,
// their structured fields read those tokens, expressions and types end
// where the language ends them, and malformed input gives an error at the
// offending token rather than a crash.
#include "platform/syntax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry.h"
#include "platform/lexer.h"
#include "support.h"

namespace qv::test {
namespace {

// The input tokens `[lo, lo + node.size())` compared one by one with
// `node`, spans included: a node whose tokens are exactly a run of the
// input passes. `lo` is read from the node's first span, since `lexed`
// gives token i the span `input(i)`.
void expect_run_of_input(const TokenStream& input, const TokenStream& node,
                         std::string_view text) {
  // The texts are compared first because a mismatch there prints both lists; the loop below then
  // checks what texts leave out, such as spacing and spans. An empty node has no first span to
  // read `lo` from, so for it only the text check runs. A failing ASSERT ends only this helper,
  // and the calling test goes on.
  EXPECT_EQ(token_texts(node), expected(text));
  if (node.empty()) return;
  ASSERT_EQ(node[0].span().kind, Span::Kind::Input) << text;
  // For the list `c, d` in the first test the node starts at token 13 and has three tokens, so it
  // is compared with input tokens 13, 14 and 15. A list rebuilt from fresh tokens would fail on
  // their spans even though the texts agree.
  size_t lo = node[0].span().lo;
  ASSERT_LE(lo + node.size(), input.size()) << text;
  for (size_t i = 0; i < node.size(); ++i) {
    const Token& a = input[lo + i];
    const Token& b = node[i];
    EXPECT_TRUE(a.kind() == b.kind() && a.text() == b.text() &&
                a.ch() == b.ch() && a.spacing() == b.spacing() &&
                a.delimiter() == b.delimiter() && a.raw() == b.raw() &&
                a.inner_len() == b.inner_len() && a.span() == b.span())
        << text << ": token " << i;
  }
}

// An error at the end of the whole stream has no token to point at and prints `call_site`, while
// one at the end of a group points at the closing token: `[u8;]` gives `1:5`, the column of the
// `]`. A result that parsed gives `no error`, so a table row that unexpectedly parses shows up as
// a text mismatch.
template <class T>
std::string error_at(const LexedSource& source, const Result<T>& result) {
  if (result) return "no error";
  return where(source, result.error().start()) + ": " +
         result.error().message();
}

// `tokens` inside one invisible group, as a `$x:ty`-style fragment arrives.
TokenStream invisible(const TokenStream& tokens) {
  TokenStream out;
  out.push_group(Delimiter::None, tokens, Span::call_site());
  return out;
}

// Each lexing numbers its tokens from 0, so a joined stream can hold the same span twice and its
// spans fit no single source. Tests that join parts therefore compare texts, kinds, sizes and
// messages, not positions.
TokenStream concat(std::initializer_list<TokenStream> parts) {
  TokenStream out;
  for (const TokenStream& part : parts) out.append(part);
  return out;
}

// ---- Round trips
// -------------------------------------------------------------

TEST(Syntax, EveryNodeKeepsExactlyItsTokens) {
  const char* source =
      "#[doc = \"x\"] #[a::b(c, d)] pub(crate) struct W<#[m] 'a: 'b, 'b, "
      "T: Copy + 'a = u8, const N: usize = { 4 }> where T: 'a, [T; N]: "
      "Sized, { #[f] pub x: &'a [T; N], y: fn(u8) -> u16 }";
  // The helper called next lexes the text a second time. Spans can still be compared with `src`,
  // because a token's span is its index and the same text gives the same indexes.
  LexedSource src = lexed(source);
  // The `test::` is needed: inside this initializer `item` already names the variable, which hides
  // the function.
  InputItem item = test::item(source);
  expect_run_of_input(src.tokens, item.tokens, source);
  ASSERT_EQ(item.attrs.size(), 2u);
  expect_run_of_input(src.tokens, item.attrs[0].tokens, "#[doc = \"x\"]");
  expect_run_of_input(src.tokens, item.attrs[1].tokens, "#[a::b(c, d)]");
  expect_run_of_input(src.tokens, item.attrs[1].meta.path.tokens, "a::b");
  expect_run_of_input(src.tokens, item.attrs[1].meta.list, "c, d");
  expect_run_of_input(src.tokens, item.vis.tokens, "pub(crate)");

  const std::vector<GenericParamDecl>& params = item.generics.params;
  ASSERT_EQ(params.size(), 4u);
  expect_run_of_input(src.tokens, params[0].attrs[0].tokens, "#[m]");
  // A parameter is kept in pieces: attributes, head and default. The head stops before the `=` and
  // the default includes it, so `T: Copy + 'a = u8` splits into `T: Copy + 'a` and `= u8`.
  expect_run_of_input(src.tokens, params[0].head, "'a: 'b");
  expect_run_of_input(src.tokens, params[2].head, "T: Copy + 'a");
  expect_run_of_input(src.tokens, params[2].default_tokens, "= u8");
  expect_run_of_input(src.tokens, params[3].head, "const N: usize");
  expect_run_of_input(src.tokens, params[3].default_tokens, "= { 4 }");

  const WhereClause& clause = *item.generics.where_clause;
  EXPECT_TRUE(clause.where_token.is_ident("where"));
  ASSERT_EQ(clause.predicates.size(), 2u);
  // A predicate's own tokens stop before its comma, while predicate_tokens holds the whole list
  // with its separators and the trailing comma. Code that joins predicates must know which of the
  // two it has, or it doubles or loses a comma.
  expect_run_of_input(src.tokens, clause.predicates[0].tokens, "T: 'a");
  expect_run_of_input(src.tokens, clause.predicates[1].tokens, "[T; N]: Sized");
  expect_run_of_input(src.tokens, clause.predicate_tokens,
                      "T: 'a, [T; N]: Sized,");

  const FieldList& fields = std::get<StructData>(item.data).fields;
  ASSERT_EQ(fields.fields.size(), 2u);
  expect_run_of_input(src.tokens, fields.fields[0].attrs[0].tokens, "#[f]");
  expect_run_of_input(src.tokens, fields.fields[0].vis.tokens, "pub");
  expect_run_of_input(src.tokens, fields.fields[0].ty.tokens, "&'a [T; N]");
  expect_run_of_input(src.tokens, fields.fields[1].ty.tokens, "fn(u8) -> u16");
}

TEST(Syntax, VariantsAndDiscriminantsKeepTheirTokens) {
  const char* source =
      "enum E { #[a] A = 1 << 2, B(pub u8, (u16, u32)), C { x: [u8; 2] } }";
  LexedSource src = lexed(source);
  InputItem item = test::item(source);
  expect_run_of_input(src.tokens, item.tokens, source);
  const std::vector<VariantDecl>& variants =
      std::get<EnumData>(item.data).variants;
  ASSERT_EQ(variants.size(), 3u);
  expect_run_of_input(src.tokens, variants[0].attrs[0].tokens, "#[a]");
  // Unlike the default of a generic parameter, a discriminant's tokens leave out the `=`: `A = 1
  // << 2` keeps `1 << 2`.
  expect_run_of_input(src.tokens, variants[0].discriminant->tokens, "1 << 2");
  expect_run_of_input(src.tokens, variants[1].fields.fields[1].ty.tokens,
                      "(u16, u32)");
  expect_run_of_input(src.tokens, variants[2].fields.fields[0].ty.tokens,
                      "[u8; 2]");
}

// ---- Item structure
// -----------------------------------------------------------

struct FieldsCase {
  // `names` and `types` run in parallel, one entry per field. The field count is asserted against
  // `names` only, so both lists need the same length in every row.
  const char* source;
  FieldList::Kind kind;
  std::vector<std::string> names;  // "" for a positional field
  std::vector<std::string> types;
  bool has_where;
};

TEST(Syntax, StructForms) {
  using K = FieldList::Kind;
  // The rows put the where clause where each form allows it: before the `;` of a unit struct,
  // after the parentheses of a tuple struct, before the braces of a named one. They also check
  // that a trailing comma adds no field, that `S {}` is Named and not Unit although neither has
  // fields, and that `union` is an ordinary name after `struct`.
  const FieldsCase cases[] = {
      {"struct S;", K::Unit, {}, {}, false},
      {"struct S where u8: Copy;", K::Unit, {}, {}, true},
      {"struct S(u8, pub (u16, u32));",
       K::Unnamed,
       {"", ""},
       {"u8", "(u16, u32)"},
       false},
      {"struct S<T>(pub(crate) T,) where T: Copy;",
       K::Unnamed,
       {""},
       {"T"},
       true},
      {"struct S<T> where T: Copy { a: T }", K::Named, {"a"}, {"T"}, true},
      {"struct S { a: u8, r#type: Vec<u8>, }",
       K::Named,
       {"a", "type"},
       {"u8", "Vec<u8>"},
       false},
      {"struct S {}", K::Named, {}, {}, false},
      {"struct union { union: u8 }", K::Named, {"union"}, {"u8"}, false},
  };
  for (const FieldsCase& c : cases) {
    InputItem item = test::item(c.source);
    const FieldList& fields = std::get<StructData>(item.data).fields;
    EXPECT_EQ(fields.kind, c.kind) << c.source;
    ASSERT_EQ(fields.fields.size(), c.names.size()) << c.source;
    for (size_t i = 0; i < c.names.size(); ++i) {
      const FieldDecl& f = fields.fields[i];
      // A positional field has no ident and stands as an empty name. text() leaves out the raw
      // prefix, so `r#type` is expected as `type`.
      EXPECT_EQ(f.ident ? f.ident->text() : "", c.names[i]) << c.source;
      EXPECT_EQ(token_texts(f.ty.tokens), expected(c.types[i])) << c.source;
    }
    EXPECT_EQ(item.generics.where_clause.has_value(), c.has_where) << c.source;
  }
}

// start() and end() narrow the group's span to its first and last token. In `struct S { a: u8 }`
// the opening brace is token 2 at column 10 and the closing one token 6 at column 18.
TEST(Syntax, FieldGroupSpanCoversTheDelimiters) {
  LexedSource src = lexed("struct S { a: u8 }");
  InputItem item = test::item("struct S { a: u8 }");
  Span span = std::get<StructData>(item.data).fields.group_span;
  EXPECT_EQ(where(src, span.start()), "1:10");
  EXPECT_EQ(where(src, span.end()), "1:18");
}

TEST(Syntax, UnionsAndEnums) {
  InputItem u =
      test::item("pub union U<T: Copy> where T: Sized { a: T, b: u8 }");
  const UnionData& data = std::get<UnionData>(u.data);
  EXPECT_EQ(data.union_token.text(), "union");
  EXPECT_EQ(data.fields.kind, FieldList::Kind::Named);
  EXPECT_EQ(data.fields.fields.size(), 2u);

  // The comma after the last variant must not produce a fourth one, and the where clause stands
  // before the braces, as it does for a named struct.
  InputItem e = test::item("enum E<T> where T: Copy { A, B(T), C { x: u8 }, }");
  const std::vector<VariantDecl>& variants =
      std::get<EnumData>(e.data).variants;
  ASSERT_EQ(variants.size(), 3u);
  EXPECT_EQ(variants[0].fields.kind, FieldList::Kind::Unit);
  EXPECT_EQ(variants[1].fields.kind, FieldList::Kind::Unnamed);
  EXPECT_EQ(variants[2].fields.kind, FieldList::Kind::Named);
  EXPECT_EQ(variants[2].ident.text(), "C");
  EXPECT_FALSE(variants[0].discriminant.has_value());

  EXPECT_TRUE(
      std::get<EnumData>(test::item("enum E {}").data).variants.empty());
}

TEST(Syntax, Visibilities) {
  using K = VisibilityNode::Kind;
  // Empty input is a valid visibility, Inherited with no tokens, because an item or field may have
  // none. A restriction is `crate`, `self` or `super` alone, or `in` with a path. The distinction
  // matters in tuple fields: in `pub (u16, u32)` the group is the field's type, as a row of
  // StructForms checks.
  const struct {
    const char* source;
    K kind;
  } cases[] = {
      {"", K::Inherited},
      {"pub", K::Public},
      {"pub(crate)", K::Restricted},
      {"pub(self)", K::Restricted},
      {"pub(super)", K::Restricted},
      {"pub(in a::b)", K::Restricted},
      {"pub(in crate::a)", K::Restricted},
  };
  for (const auto& c : cases) {
    Result<VisibilityNode> vis = parse_visibility(lexed(c.source).tokens);
    ASSERT_TRUE(vis) << c.source << ": " << vis.error().message();
    EXPECT_EQ(vis->kind, c.kind) << c.source;
    EXPECT_EQ(token_texts(vis->tokens), expected(c.source));
  }
  // `crate` alone is not a visibility, and neither is `pub` with a group
  // that does not restrict it.
  for (const char* source : {"crate", "pub(a)", "pub(in)"}) {
    EXPECT_FALSE(parse_visibility(lexed(source).tokens)) << source;
  }
}

TEST(Syntax, ImplAndTypeGenerics) {
  // impl_generics keeps attributes and bounds and drops defaults, since Rust does not allow
  // defaults on the parameters of an impl; type_generics keeps just the names, a lifetime with its
  // quote. Both move lifetimes to the front in their written order, so `<T, #[cfg(x)] 'a: 'b, 'b>`
  // ends up as `<'a, 'b, T>` in the second. A trailing comma is not copied. Without parameters, be
  // it `S` or `S<>`, the result has no tokens at all rather than an empty `<>`.
  const struct {
    const char* source;
    const char* impl_generics;
    const char* type_generics;
  } cases[] = {
      {"struct W<'a, T: Copy = u8, const N: usize = 4> where T: 'a;",
       "<'a, T: Copy, const N: usize>", "<'a, T, N>"},
      {"struct S<T, #[cfg(x)] 'a: 'b, 'b>(T);", "<#[cfg(x)] 'a: 'b, 'b, T>",
       "<'a, 'b, T>"},
      {"struct S<T: ?Sized + for<'b> Fn(&'b u8) -> u8 + (Send),>;",
       "<T: ?Sized + for<'b> Fn(&'b u8) -> u8 + (Send)>", "<T>"},
      {"struct S<const N: i8 = -1, const M: u8 = N>;",
       "<const N: i8, const M: u8>", "<N, M>"},
      {"struct S;", "", ""},
      {"struct S<>;", "", ""},
  };
  for (const auto& c : cases) {
    InputItem item = test::item(c.source);
    EXPECT_EQ(token_texts(item.generics.impl_generics()),
              expected(c.impl_generics))
        << c.source;
    EXPECT_EQ(token_texts(item.generics.type_generics()),
              expected(c.type_generics))
        << c.source;
  }
}

TEST(Syntax, GenericsWrittenTokensAreAtTheCallSiteCopiesKeepTheirSpans) {
  // The brackets and commas are new tokens, the rest are copies. Token 0 of the result is the new
  // `<`, so the copied quote is token 1, from column 10, and `T` is token 4, from column 14.
  const char* source = "struct S<'a, T>;";
  LexedSource src = lexed(source);
  InputItem item = test::item(source);
  TokenStream impl = item.generics.impl_generics();
  ASSERT_EQ(impl.size(), 6u);  // < ' a , T >
  EXPECT_EQ(impl[0].span(), Span::call_site());
  EXPECT_EQ(where(src, impl[1].span()), "1:10");
  // The quote must stay Joint, because a quote and a name form a lifetime only when the mark is
  // joined to what follows.
  EXPECT_EQ(impl[1].spacing(), Spacing::Joint);
  EXPECT_EQ(impl[3].span(), Span::call_site());
  EXPECT_EQ(where(src, impl[4].span()), "1:14");
  EXPECT_EQ(impl[5].span(), Span::call_site());
  TokenStream ty = item.generics.type_generics();
  ASSERT_EQ(ty.size(), 6u);
  EXPECT_EQ(where(src, ty[2].span()), "1:11");
}

TEST(Syntax, GenericParamParts) {
  using K = GenericParamDecl::Kind;
  // An `=` starts a default only outside angle brackets: in `T: Tr<Item = u8> + 'a` it belongs to
  // an argument, so the head is the whole text. `'a:` with no bounds is valid and keeps its colon.
  // The ident of a lifetime is the bare name `a`; the quote is found in `head` and in `lifetime`,
  // which the check after the loop reads.
  const struct {
    const char* source;
    K kind;
    const char* name;
    size_t attrs;
    const char* head;
    const char* default_tokens;
  } cases[] = {
      {"'a: 'b + 'c", K::Lifetime, "a", 0, "'a: 'b + 'c", ""},
      {"'a:", K::Lifetime, "a", 0, "'a:", ""},
      {"#[a] #[b] T: Copy = Vec<u8>", K::Type, "T", 2, "T: Copy", "= Vec<u8>"},
      {"T: Tr<Item = u8> + 'a", K::Type, "T", 0, "T: Tr<Item = u8> + 'a", ""},
      {"const N: usize = 4", K::Const, "N", 0, "const N: usize", "= 4"},
      {"const N: i32 = -4", K::Const, "N", 0, "const N: i32", "= -4"},
      {"const N: usize = { 2 * M }", K::Const, "N", 0, "const N: usize",
       "= { 2 * M }"},
      {"const N: usize = a::M", K::Const, "N", 0, "const N: usize", "= a::M"},
  };
  for (const auto& c : cases) {
    Result<GenericParamDecl> param =
        parse_generic_param(lexed(c.source).tokens);
    ASSERT_TRUE(param) << c.source << ": " << param.error().message();
    EXPECT_EQ(param->kind, c.kind) << c.source;
    EXPECT_EQ(param->ident.text(), c.name) << c.source;
    EXPECT_EQ(param->attrs.size(), c.attrs) << c.source;
    EXPECT_EQ(token_texts(param->head), expected(c.head)) << c.source;
    EXPECT_EQ(token_texts(param->default_tokens), expected(c.default_tokens))
        << c.source;
  }
  Result<GenericParamDecl> lifetime = parse_generic_param(lexed("'a").tokens);
  ASSERT_TRUE(lifetime);
  EXPECT_EQ(token_texts(lifetime->lifetime), expected("'a"));
}

TEST(Syntax, WherePredicates) {
  // The left side may be any type, so the colon before the bounds can be found only after a full
  // type has been read: in `<T as Tr>::A: Z` the first two colons belong to the path. The bound
  // list may be empty, as in `T:`.
  for (const char* source :
       {"T: X", "'a: 'b + 'c", "for<'a> &'a T: Y", "<T as Tr>::A: Z",
        "T:", "Vec<T>: Clone + Send", "T::Assoc: Copy",
        "for<'a> fn(&'a u8): Copy", "[T; N]: Sized"}) {
    Result<BoundPredicate> pred = parse_where_predicate(lexed(source).tokens);
    ASSERT_TRUE(pred) << source << ": " << pred.error().message();
    EXPECT_EQ(token_texts(pred->tokens), expected(source));
  }
  // The function takes exactly one predicate. The comma that would end it in a where clause is
  // left over here, so `T: X,` fails at column 5, and splitting a clause is up to the caller.
  const struct {
    const char* source;
    const char* error;
  } failures[] = {
      {"T", "call_site: unexpected end of input, expected `:`"},
      {"T: X,", "1:5: unexpected token"},
      {"'a 'b", "1:4: expected `:`"},
  };
  for (const auto& c : failures) {
    LexedSource src = lexed(c.source);
    EXPECT_EQ(error_at(src, parse_where_predicate(src.tokens)), c.error);
  }
}

// ---- Expressions
// --------------------------------------------------------------

TEST(Syntax, DiscriminantsEndAtTheTopLevelComma) {
  using K = ExprNode::Kind;
  // Each expression stands before `, B` in an enum, so the parser must find its end by itself. The
  // comma in `m!(a, b)` is hidden in a group, but those in `Foo::<A, B>::X` and `|a, b| a + b` are
  // on the same level as the one that ends the variant: stopping at the first comma would leave
  // `Foo::<A`. In `if S == T {} else {}` the braces after `T` are the body, not a struct literal.
  const struct {
    const char* expr;
    // NegIntLit is exactly a minus and an integer literal. `-(1)`, `--1` and `-1 + 2` are Other,
    // so a reader of the literal kinds has nothing to evaluate.
    K kind;
  } cases[] = {
      {"1", K::IntLit},
      {"-1", K::NegIntLit},
      {"1 + 1", K::Other},
      {"-(1)", K::Other},
      {"--1", K::Other},
      {"-1 + 2", K::Other},
      {"\"s\"", K::StrLit},
      {"'c'", K::Other},
      {"Foo::<A, B>::X", K::Other},
      {"<T as Tr<A, B>>::X", K::Other},
      {"a.b::<X, Y>(c, d).e", K::Other},
      {"m!(a, b)", K::Other},
      {"[1, 2][0]", K::Other},
      {"S { a: 1, b: 2 }.a", K::Other},
      {"|a, b| a + b", K::Other},
      {"move || -> u8 { 1 }", K::Other},
      {"if a { 1 } else if b { 2 } else { 3 }", K::Other},
      {"if let Some(x) = y { x } else { 0 }", K::Other},
      {"if S == T {} else {}", K::Other},
      {"match x { _ => 1 }", K::Other},
      {"'a: loop { break 'a 1; }", K::Other},
      {"for x in 0..4 {}", K::Other},
      {"unsafe { f() }", K::Other},
      {"x as u8 + y as u8", K::Other},
      {"x as Vec<u8>", K::Other},
      {"a <<= b >> c", K::Other},
      {"a..=b", K::Other},
      {"..", K::Other},
      {"&raw const x", K::Other},
      {"f()?.await", K::Other},
      {"return 1", K::Other},
  };
  for (const auto& c : cases) {
    std::string source = std::string("enum E { A = ") + c.expr + ", B }";
    InputItem item = test::item(source);
    const std::vector<VariantDecl>& variants =
        std::get<EnumData>(item.data).variants;
    // `variants[1]` is read below, so the count is an ASSERT, which ends the test at the first row
    // that fails it.
    ASSERT_EQ(variants.size(), 2u) << c.expr;
    ASSERT_TRUE(variants[0].discriminant) << c.expr;
    EXPECT_EQ(token_texts(variants[0].discriminant->tokens), expected(c.expr));
    EXPECT_EQ(variants[0].discriminant->kind, c.kind) << c.expr;
    EXPECT_EQ(variants[1].ident.text(), "B") << c.expr;
  }
}

TEST(Syntax, LiteralExpressionsCarryTheirValue) {
  // `digits` is decimal, without prefix, underscores or suffix: `0x10u8` gives `16` and the suffix
  // `u8`. The sign is not part of it either: `-1_000` gives `1000`, and the kind alone tells that
  // the value is negative.
  Result<ExprNode> hex = parse_expr(lexed("0x10u8").tokens);
  ASSERT_TRUE(hex);
  EXPECT_EQ(hex->kind, ExprNode::Kind::IntLit);
  EXPECT_EQ(hex->int_lit->digits, "16");
  EXPECT_EQ(hex->int_lit->suffix, "u8");

  Result<ExprNode> neg = parse_expr(lexed("-1_000").tokens);
  ASSERT_TRUE(neg);
  EXPECT_EQ(neg->kind, ExprNode::Kind::NegIntLit);
  EXPECT_EQ(neg->int_lit->digits, "1000");

  // The Rust text here holds a backslash and a `t`; `value` is the decoded string, with one tab
  // character between the letters.
  Result<ExprNode> str = parse_expr(lexed("\"a\\tb\"").tokens);
  ASSERT_TRUE(str);
  EXPECT_EQ(str->kind, ExprNode::Kind::StrLit);
  EXPECT_EQ(str->str_lit->value, "a\tb");

  // Byte strings and floats are literals, but none of the three shapes.
  for (const char* source : {"b\"a\"", "1.5", "true"}) {
    Result<ExprNode> e = parse_expr(lexed(source).tokens);
    ASSERT_TRUE(e) << source;
    EXPECT_EQ(e->kind, ExprNode::Kind::Other) << source;
  }
}

TEST(Syntax, MalformedExpressions) {
  // The whole stream must be one expression. `1 2` and `a => b` begin with a complete one, so what
  // follows is reported as left over, in both at column 3. `1 +` and `a.` run out where an operand
  // or a name is due. Rust has no unary plus, so `+ 1` fails at its first token.
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"", "call_site: unexpected end of input, expected expression"},
      {"1 2", "1:3: unexpected token"},
      {"1 +", "call_site: unexpected end of input, expected expression"},
      {"+ 1", "1:1: expected expression, found `+`"},
      {"a => b", "1:3: unexpected token"},
      {"if a", "call_site: unexpected end of input, expected `{`"},
      {"a.",
       "call_site: unexpected end of input, expected field or method "
       "name"},
      {"struct", "1:1: expected expression, found `struct`"},
      {"|a", "call_site: unexpected end of input, expected `|`"},
  };
  for (const auto& c : cases) {
    LexedSource src = lexed(c.source);
    EXPECT_EQ(error_at(src, parse_expr(src.tokens)), c.error) << c.source;
  }
}

// ---- Types
// --------------------------------------------------------------------

TEST(Syntax, TypesEndWhereTheFieldEnds) {
  // Punctuation comes as single characters, so the `>>>` in `Vec<Vec<Vec<u8>>>` is taken one mark
  // per list. The `>` of an arrow must not close anything: in `PhantomData<fn() -> T>` it is the
  // last one that ends the arguments. Names need not exist, since only the syntax is read.
  const char* types[] = {
      "u8",
      "::std::vec::Vec<u8>",
      "Vec::<u8>",
      "Vec<Vec<Vec<u8>>>",
      "HashMap<K, V, S>",
      "HashMap<std::string::String, a::B<C>>",
      "Iterator<Item = u8>",
      "Tr<Item: Copy + 'a>",
      "Tr<Assoc<'a> = &'a u8, N = 3>",
      "S<3, -1, { N + 1 }, N, 'a', true, 'a>",
      "Box<dyn Fn(A, B) -> C + Send + 'static>",
      "PhantomData<fn() -> T>",
      "<T as Tr>::A::B",
      "<T>::A",
      "Option<<T as Tr<u8>>::A>",
      "<<T as A>::B as C>::D",
      "&'a mut T",
      "&&T",
      "*const T",
      "*mut [u8]",
      "[T; 4]",
      "[T; N * size_of::<A, B>()]",
      "[[u8; 2]; 3]",
      "[u8]",
      "()",
      "(u8,)",
      "(u8, u16)",
      "(u8)",
      "!",
      "_",
      "fn()",
      "unsafe extern \"C\" fn(x: u8, _: u16, ...) -> !",
      "extern fn(u8)",
      "for<'a> fn(&'a u8) -> &'a u8",
      "dyn Tr + 'a",
      "dyn for<'a> Tr<'a> + Send",
      "dyn ?Sized",
      "impl Tr + Send",
      "Tr + Send",
      "m!(a, b)",
      "m![x]",
      "a::m!{ y }",
      "Self",
      "Self::A",
      "crate::a::B",
      "super::A",
      "self::A",
      "Fn(u8) -> u16",
      "r#type",
  };
  for (const char* ty : types) {
    // The field `b` shows where the type ended: if a comma inside `HashMap<K, V, S>` were taken as
    // the end, the parse or the count of two fields would fail. The parse_type call at the end of
    // the loop reads the same type where the stream stops instead of a comma.
    std::string source = std::string("struct S { a: ") + ty + ", b: u8 }";
    Result<InputItem> item = parse_input_item(lexed(source).tokens);
    ASSERT_TRUE(item) << ty << ": " << item.error().message();
    const FieldList& fields = std::get<StructData>(item->data).fields;
    ASSERT_EQ(fields.fields.size(), 2u) << ty;
    EXPECT_EQ(token_texts(fields.fields[0].ty.tokens), expected(ty));
    EXPECT_TRUE(parse_type(lexed(ty).tokens)) << ty;
  }
}

TEST(Syntax, GarbageIsNotAType) {
  // Angle brackets are plain punctuation, so an unclosed `Vec<u8` runs to the end of the stream
  // and reports `call_site`. Square brackets and parentheses form groups with a closing token, so
  // the missing type in `[]` is reported at column 2, on the `]`. In `Vec<u8>>` the type is
  // complete at column 7 and the mark at column 8 is left over. `m!` fails in the same way,
  // because `m` alone is already a type.
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"", "call_site: unexpected end of input, expected type"},
      {"=", "1:1: expected type, found `=`"},
      {"1", "1:1: expected type, found `1`"},
      {"'a", "1:1: expected type, found `'a`"},
      {"struct", "1:1: expected type, found `struct`"},
      {"{ u8 }", "1:1: expected type, found `{`"},
      {"u8 u16", "1:4: unexpected token"},
      {"Vec<", "call_site: unexpected end of input, expected type"},
      {"Vec<u8", "call_site: unexpected end of input, expected `,` or `>`"},
      {"Vec<u8>>", "1:8: unexpected token"},
      {"Vec<u8,,>", "1:8: expected type, found `,`"},
      {"Tr<Item = >", "1:11: expected type, found `>`"},
      {"&", "call_site: unexpected end of input, expected type"},
      {"&'a", "call_site: unexpected end of input, expected type"},
      {"*u8", "1:2: expected `const` or `mut`"},
      {"[]", "1:2: unexpected end of input, expected type"},
      {"[u8;]", "1:5: unexpected end of input, expected expression"},
      {"[u8; 1 2]", "1:8: unexpected token"},
      {"[u8 u8]", "1:5: expected `;` or `]`"},
      {"(u8 u16)", "1:5: expected `,`"},
      {"(,)", "1:2: expected type, found `,`"},
      {"fn u8", "1:4: expected `(`"},
      {"extern 1 fn()", "1:8: expected `fn`"},
      {"<T>", "call_site: unexpected end of input, expected `::`"},
      {"<T as>::A", "1:6: expected identifier"},
      {"a::", "call_site: unexpected end of input, expected identifier"},
      {"impl", "call_site: unexpected end of input, expected trait bound"},
      {"Fn(u8) ->", "call_site: unexpected end of input, expected type"},
      {"m!", "1:2: unexpected token"},
  };
  for (const auto& c : cases) {
    LexedSource src = lexed(c.source);
    EXPECT_EQ(error_at(src, parse_type(src.tokens)), c.error) << c.source;
  }
}

// ---- Paths
// --------------------------------------------------------------------

TEST(Syntax, PathSegmentsAndArguments) {
  // The `::` of a turbofish belongs to the segment's arguments, while a `::` between segments
  // belongs to neither: `a::<T, U>::b` gives the idents `a` and `b` with the arguments `::<T, U>`
  // and nothing. The parenthesised form includes its return type. Each row needs one entry per
  // segment in both lists.
  const struct {
    const char* source;
    bool leading_colon;
    std::vector<std::string> idents;
    std::vector<std::string> arguments;
  } cases[] = {
      {"::core::marker::Copy", true, {"core", "marker", "Copy"}, {"", "", ""}},
      {"Vec<u8>", false, {"Vec"}, {"<u8>"}},
      {"a::<T, U>::b", false, {"a", "b"}, {"::<T, U>", ""}},
      {"Fn(u8, u16) -> u32", false, {"Fn"}, {"(u8, u16) -> u32"}},
      {"crate::a", false, {"crate", "a"}, {"", ""}},
  };
  for (const auto& c : cases) {
    Result<PathNode> path = parse_path(lexed(c.source).tokens);
    ASSERT_TRUE(path) << c.source << ": " << path.error().message();
    EXPECT_EQ(path->leading_colon.has_value(), c.leading_colon) << c.source;
    ASSERT_EQ(path->segments.size(), c.idents.size()) << c.source;
    for (size_t i = 0; i < c.idents.size(); ++i) {
      EXPECT_EQ(path->segments[i].ident.text(), c.idents[i]) << c.source;
      EXPECT_EQ(token_texts(path->segments[i].arguments),
                expected(c.arguments[i]))
          << c.source;
    }
    EXPECT_EQ(token_texts(path->tokens), expected(c.source));
  }
}

TEST(Syntax, ModulePaths) {
  // A module path has no generic arguments, and its segments are identifiers or the path keywords
  // `crate`, `self`, `super` and `Self`. Another keyword needs the raw prefix: `r#type::a` is
  // accepted and `type` is not. In `a::fn` the separator is read first, so the error is at column
  // 4, on `fn`.
  for (const char* source : {"a", "::a::b", "crate::a", "self::a",
                             "super::super::a", "Self", "r#type::a"}) {
    Result<PathNode> path = parse_mod_path(lexed(source).tokens);
    ASSERT_TRUE(path) << source << ": " << path.error().message();
    EXPECT_EQ(token_texts(path->tokens), expected(source));
  }
  const struct {
    const char* source;
    const char* error;
  } failures[] = {
      {"", "call_site: unexpected end of input, expected identifier"},
      {"a<T>", "1:2: unexpected token"},
      {"a::", "call_site: unexpected end of input, expected identifier"},
      {"a b", "1:3: unexpected token"},
      {"type", "1:1: expected identifier"},
      {"a::fn", "1:4: expected identifier"},
  };
  for (const auto& c : failures) {
    LexedSource src = lexed(c.source);
    EXPECT_EQ(error_at(src, parse_mod_path(src.tokens)), c.error) << c.source;
  }
}

TEST(Syntax, AngleBracketedArgumentsComeBackUnchanged) {
  // The leading `::` is optional and stays in the result. `<>` is a valid empty list, but an empty
  // argument between two commas is not. The refused inputs below also cover a missing bracket on
  // either side and a token left over after the list.
  for (const char* source :
       {"<T, 'a, N = 3, Item: Copy, { 1 + 2 }>", "::<u8>", "<>", "<Vec<u8>>"}) {
    LexedSource src = lexed(source);
    Result<TokenStream> args = parse_angle_bracketed_args(src.tokens);
    ASSERT_TRUE(args) << source << ": " << args.error().message();
    expect_run_of_input(src.tokens, *args, source);
  }
  for (const char* source : {"<T", "T", "<T> x", "<T,,>"}) {
    EXPECT_FALSE(parse_angle_bracketed_args(lexed(source).tokens)) << source;
  }
}

TEST(Syntax, StringLiteralContentIsLexedAtTheLiteralSpan) {
  // The literal is one token with index 0, so what is lexed from its content takes that same span,
  // and an error in the path inside can be shown at the literal.
  LexedSource src = lexed("\"::a::b\"");
  std::optional<StrLiteral> lit = parse_str_literal(src.tokens[0]);
  ASSERT_TRUE(lit);
  Result<TokenStream> tokens = tokens_of_str_literal(*lit);
  ASSERT_TRUE(tokens);
  EXPECT_EQ(token_texts(*tokens), expected("::a::b"));
  for (const Token& t : tokens->tokens()) EXPECT_EQ(t.span(), Span::input(0));
  Result<PathNode> path = parse_mod_path(*tokens);
  ASSERT_TRUE(path);
  EXPECT_TRUE(path->leading_colon.has_value());
}

// ---- Attributes and meta lists
// ------------------------------------------------

struct MetaCase {
  MetaItem::Form form;
  const char* path;
  const char* rest;  // the list's inner tokens, or the value
};

TEST(Syntax, MetaLists) {
  using F = MetaItem::Form;
  // All three visible delimiters give the List form. A trailing comma adds no item, and an empty
  // list is valid. Paths are wider here than in parse_mod_path: `type` is accepted as a key.
  const struct {
    const char* source;
    std::vector<MetaCase> items;
  } cases[] = {
      {"", {}},
      {"C,", {{F::Path, "C", ""}}},
      {"C, packed(2), align[4], x{y}",
       {{F::Path, "C", ""},
        {F::List, "packed", "2"},
        {F::List, "align", "4"},
        {F::List, "x", "y"}}},
      {"crate = \"a::b\", on_error = \"skip\"",
       {{F::NameValue, "crate", "\"a::b\""},
        {F::NameValue, "on_error", "\"skip\""}}},
      // The value runs to the next top-level comma: not the ones inside a
      // turbofish or a closure's parameters.
      {"a = Foo::<A, B>::X, b = |x, y| x, c",
       {{F::NameValue, "a", "Foo::<A, B>::X"},
        {F::NameValue, "b", "|x, y| x"},
        {F::Path, "c", ""}}},
      // A value that is no expression is kept for the key's reader to judge.
      {"crate = , on_error =",
       {{F::NameValue, "crate", ""}, {F::NameValue, "on_error", ""}}},
      {"crate = + b, c", {{F::NameValue, "crate", "+ b"}, {F::Path, "c", ""}}},
      {"type, self::a, ::b::c, invariant(x > 0)",
       {{F::Path, "type", ""},
        {F::Path, "self::a", ""},
        {F::Path, "::b::c", ""},
        {F::List, "invariant", "x > 0"}}},
  };
  for (const auto& c : cases) {
    Result<std::vector<MetaItem>> items =
        parse_meta_list(lexed(c.source).tokens);
    ASSERT_TRUE(items) << c.source << ": " << items.error().message();
    ASSERT_EQ(items->size(), c.items.size()) << c.source;
    for (size_t i = 0; i < c.items.size(); ++i) {
      const MetaItem& item = (*items)[i];
      const MetaCase& want = c.items[i];
      EXPECT_EQ(item.form, want.form) << c.source << " #" << i;
      EXPECT_EQ(token_texts(item.path.tokens), expected(want.path)) << c.source;
      // A bare path has neither a list nor a value; its list is read here and must be empty.
      const TokenStream& rest =
          item.form == F::NameValue ? item.value : item.list;
      EXPECT_EQ(token_texts(rest), expected(want.rest)) << c.source;
    }
  }
}

TEST(Syntax, MetaItemSpans) {
  // list_span covers the delimiters, columns 6 and 8, while `list` holds what stands between them.
  // The item's tokens run from `align` to the `)` and leave out the comma. The `=` of the second
  // item is at column 13.
  LexedSource src = lexed("align(8), a = 1");
  Result<std::vector<MetaItem>> items = parse_meta_list(src.tokens);
  ASSERT_TRUE(items);
  const MetaItem& list = (*items)[0];
  EXPECT_EQ(list.delimiter, Delimiter::Parenthesis);
  EXPECT_EQ(where(src, list.list_span.start()), "1:6");
  EXPECT_EQ(where(src, list.list_span.end()), "1:8");
  expect_run_of_input(src.tokens, list.tokens, "align(8)");
  EXPECT_EQ(where(src, (*items)[1].eq_span), "1:13");
}

TEST(Syntax, MalformedMetaLists) {
  // After an item only a comma or the end may follow. `==` is not the `=` of a value, so in `a ==
  // b` the item `a` ends as a bare path and the comma is missed at column 3.
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {",", "1:1: expected identifier"},
      {"C u8", "1:3: expected `,`"},
      {"\"x\"", "1:1: expected identifier"},
      {"a::", "call_site: unexpected end of input, expected identifier"},
      {"a(b) c", "1:6: expected `,`"},
      {"a == b", "1:3: expected `,`"},
      // A value that is an expression must be followed by a comma.
      {"crate = \"a\" on_error", "1:13: expected `,`"},
  };
  for (const auto& c : cases) {
    LexedSource src = lexed(c.source);
    EXPECT_EQ(error_at(src, parse_meta_list(src.tokens)), c.error) << c.source;
  }
}

TEST(Syntax, AttributeForms) {
  using F = MetaItem::Form;
  // A value may be any expression, not just a literal, and is kept as tokens. `unsafe(no_mangle)`
  // comes out in the List form, so code that looks for `no_mangle` has to look inside that list.
  const char* source =
      "#[a] #[a::b(c)] #[doc = \"x\"] #[x = 1 + 2] #[unsafe(no_mangle)] "
      "#[m = include_str!(\"f\")] struct S;";
  InputItem item = test::item(source);
  const std::vector<F> forms = {F::Path,      F::List, F::NameValue,
                                F::NameValue, F::List, F::NameValue};
  ASSERT_EQ(item.attrs.size(), forms.size());
  for (size_t i = 0; i < forms.size(); ++i) {
    EXPECT_EQ(item.attrs[i].meta.form, forms[i]) << i;
  }
  EXPECT_EQ(token_texts(item.attrs[3].meta.value), expected("1 + 2"));
  EXPECT_EQ(token_texts(item.attrs[5].meta.value),
            expected("include_str!(\"f\")"));
}

// ---- Interpolated fragments
// ---------------------------------------------------

TEST(Syntax, InvisibleGroupsAreAtomicOrReadThrough) {
  // struct S { «pub(crate)» a: «Vec<u8>», } with `#[«repr(C)»]` on top.
  TokenStream attr_inner = invisible(lexed("repr(C)").tokens);
  TokenStream attr;
  attr.push_punct('#', Spacing::Alone, Span::call_site());
  attr.push_group(Delimiter::Bracket, attr_inner, Span::call_site());
  TokenStream fields =
      concat({invisible(lexed("pub(crate)").tokens), lexed("a:").tokens,
              invisible(lexed("Vec<u8>").tokens), lexed(",").tokens});
  TokenStream body;
  body.push_group(Delimiter::Brace, fields, Span::call_site());
  TokenStream input = concat({attr, lexed("struct S").tokens, body});

  Result<InputItem> item = parse_input_item(input);
  ASSERT_TRUE(item) << item.error().message();
  const MetaItem& meta = item->attrs[0].meta;
  EXPECT_EQ(meta.form, MetaItem::Form::List);
  EXPECT_EQ(token_texts(meta.path.tokens), expected("repr"));
  const FieldDecl& field = std::get<StructData>(item->data).fields.fields[0];
  EXPECT_EQ(field.vis.kind, VisibilityNode::Kind::Restricted);
  // The type keeps its group as one unit: four tokens for `Vec<u8>` and the two invisible
  // delimiters make six. The visibility and the attribute are read through theirs, which is why
  // the kind and the form above are the usual ones.
  EXPECT_EQ(field.ty.tokens.size(), 6u);  // « Vec < u8 > »
  EXPECT_EQ(field.ty.tokens[0].delimiter(), Delimiter::None);

  // In a meta list, an item that is one invisible group is read inside.
  TokenStream list =
      concat({invisible(lexed("packed(2)").tokens), lexed(", C").tokens});
  Result<std::vector<MetaItem>> items = parse_meta_list(list);
  ASSERT_TRUE(items) << items.error().message();
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ((*items)[0].form, MetaItem::Form::List);
  EXPECT_EQ(token_texts((*items)[0].list), expected("2"));

  // An interpolated expression is one operand, whatever it holds.
  TokenStream expr = invisible(lexed("1 + 2").tokens);
  // If the group were read through, the product would turn into `1 + 2 * 3`, which is 7 instead of
  // 9. In the same way the grouped `u8` below is one finished type, so the second `u8` is left
  // over and parse_type fails.
  Result<ExprNode> e = parse_expr(concat({expr, lexed("* 3").tokens}));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, ExprNode::Kind::Other);
  EXPECT_FALSE(
      parse_type(concat({invisible(lexed("u8").tokens), lexed("u8").tokens})));
}

TEST(Syntax, InvisibleGroupsHoldingOneLifetimeLiteralNameOrPathReadAsIt) {
  // `@(...)` is an invisible group, as `macro_rules!` passes on fragments.
  const char* accepted[] = {
      "struct R<@('a)> { a: &@('a) u8 }",
      "struct R { a: &@('static) u8 }",
      "struct R<'b> where 'b: @('static), { a: &'b u8 }",
      "struct R<'b, @('a): @('b) + 'b, T: @('a)> where @('a): 'b, T: @('a);",
      "struct R { a: &@('a) mut u8, b: X<@('a)>, c: &@('a) (dyn A + @('a)) }",
      "struct R<@(@('a))> { a: &@(@('a)) u8 }",
      "struct R<F> where for<@('a)> F: Fn(&@('a) u8) { f: F }",
      "struct R(extern @(\"C\") fn());",
      "struct R<const N: usize = @(3)>([u8; @(3)]);",
      "struct @(R)<@(T)> { @(a): @(T) }",
      "enum E { @(A) = @(1) }",
      "enum E { A = @('a): loop { break @('a) 1 } }",
      "#[@(repr)(C)] #[@(@(a::b)) = 1] struct R;",
  };
  for (const char* source : accepted) {
    Result<InputItem> item = parse_input_item(lexed_with_groups(source).tokens);
    EXPECT_TRUE(item) << source << ": " << (item ? "" : item.error().message());
  }

  // A group that holds more than the one token is not read inside.
  const struct {
    // A group refused as a whole is reported at its parenthesis: column 9 in `struct @(R S);`. The
    // last two rows show groups that are entered. After the lifetime in `&@('a)` the type is
    // missing at the closing brace, column 22. In `#[@(a b)(C)]` the path `a` is read, and the
    // leftover `b` is reported at column 7.
    const char* source;
    const char* error;
  } refused[] = {
      {"struct R<@('a 'b)>;", "1:11: expected generic parameter"},
      {"struct R<@(@('a) x)>;", "1:11: expected generic parameter"},
      {"struct @(R S);", "1:9: expected identifier"},
      {"struct R { a: &@('a) }",
       "1:22: unexpected end of input, expected type"},
      {"#[@(a b)(C)] struct R;", "1:7: unexpected token"},
  };
  for (const auto& c : refused) {
    LexedSource src = lexed_with_groups(c.source);
    EXPECT_EQ(error_at(src, parse_input_item(src.tokens)), c.error) << c.source;
  }
}

TEST(Syntax, GroupedParametersAreCopiedAsGiven) {
  LexedSource src = lexed_with_groups("struct R<@('a): 'b, @(T)>;");
  Result<InputItem> parsed = parse_input_item(src.tokens);
  ASSERT_TRUE(parsed) << parsed.error().message();
  const GenericParamDecl& lifetime = parsed->generics.params[0];
  EXPECT_EQ(lifetime.kind, GenericParamDecl::Kind::Lifetime);
  EXPECT_EQ(lifetime.ident.text(), "a");
  // impl_generics copies a parameter with its groups intact, whereas type_generics writes a type
  // parameter by its bare name: `@(T)` is three tokens in the first and one in the second. The
  // lifetime keeps its group in both.
  EXPECT_EQ(token_texts(parsed->generics.impl_generics()),
            (std::vector<std::string>{"<", "«", "'", "a", "»", ":", "'", "b",
                                      ",", "«", "T", "»", ">"}));
  TokenStream args = parsed->generics.type_generics();
  EXPECT_EQ(token_texts(args),
            (std::vector<std::string>{"<", "«", "'", "a", "»", ",", "T", ">"}));
  EXPECT_EQ(where(src, args[1].span()), "1:11");  // the group, with its span
}

TEST(Syntax, LiteralOfLooksThroughInvisibleGroups) {
  // Exactly one literal is wanted, and only invisible groups are unwrapped. `@((8))` holds a real
  // pair of parentheses, `-8` is two tokens, and `@(8) 8` goes on after the group, so none of them
  // counts as a literal.
  const struct {
    const char* source;
    const char* literal;  // null when there is none
  } cases[] = {
      {"8", "8"},         {"@(8)", "8"},       {"@(@(\"a\"))", "\"a\""},
      {"@()", nullptr},   {"@(8 8)", nullptr}, {"@(8) 8", nullptr},
      {"@(-8)", nullptr}, {"@((8))", nullptr}, {"x", nullptr},
  };
  for (const auto& c : cases) {
    // The stream is held in a local variable so that a pointer to one of its tokens stays valid
    // while it is read below.
    TokenStream tokens = lexed_with_groups(c.source).tokens;
    const Token* literal = literal_of(tokens);
    if (c.literal == nullptr) {
      EXPECT_EQ(literal, nullptr) << c.source;
    } else {
      ASSERT_NE(literal, nullptr) << c.source;
      EXPECT_EQ(literal->text(), c.literal) << c.source;
    }
  }
}

// ---- Malformed input
// ----------------------------------------------------------

TEST(Syntax, MalformedItems) {
  // The message names what could still follow at that point. After `struct S` that is `{`, `(` or
  // `;`, but after a where clause `(` is gone, since a tuple struct has its clause behind the
  // fields. `union` with no name after it is not taken as a keyword and is refused at column 1.
  // The default of a const parameter is not a full expression unless it is in braces, so the `+`
  // in `1 + 2` is refused at column 29.
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"",
       "call_site: unexpected end of input, expected one of `struct`, "
       "`enum` or `union`"},
      {"fn f() {}", "1:1: expected one of `struct`, `enum` or `union`"},
      {"crate struct S;", "1:1: expected one of `struct`, `enum` or `union`"},
      {"union", "1:1: expected one of `struct`, `enum` or `union`"},
      {"struct", "call_site: unexpected end of input, expected identifier"},
      {"struct fn;", "1:8: expected identifier"},
      {"struct S",
       "call_site: unexpected end of input, expected `{`, `(` or "
       "`;`"},
      {"struct S where T: Copy",
       "call_site: unexpected end of input, "
       "expected `{` or `;`"},
      {"struct S<T",
       "call_site: unexpected end of input, expected `,` or "
       "`>`"},
      {"struct S<T: Copy",
       "call_site: unexpected end of input, expected `,` "
       "or `>`"},
      {"struct S<'a,",
       "call_site: unexpected end of input, expected generic "
       "parameter"},
      {"struct S<1>;", "1:10: expected generic parameter"},
      {"struct S<T = >;", "1:14: expected type, found `>`"},
      {"struct S<const N>;", "1:17: expected `:`"},
      {"struct S<const N: usize = 1 + 2>;", "1:29: expected `,` or `>`"},
      {"struct S<T> where T { }", "1:21: expected `:`"},
      {"struct S { a }", "1:14: unexpected end of input, expected `:`"},
      {"struct S { a: }", "1:15: unexpected end of input, expected type"},
      {"struct S { a: u8 b: u8 }", "1:18: expected `,`"},
      {"struct S { a: u8 = 1 }", "1:18: expected `,`"},
      {"struct S { fn: u8 }", "1:12: expected identifier"},
      {"struct S { #[a] }",
       "1:17: unexpected end of input, expected "
       "identifier"},
      {"struct S(u8) u8;", "1:14: expected `;`"},
      {"struct S(u8)", "call_site: unexpected end of input, expected `;`"},
      {"struct S {} x", "1:13: unexpected token"},
      {"struct S; struct T;", "1:11: unexpected token"},
      {"enum E;", "1:7: expected `{`"},
      {"enum E { A = }", "1:14: unexpected end of input, expected expression"},
      {"enum E { A B }", "1:12: expected `,`"},
      {"enum E { pub A }", "1:10: expected identifier"},
      {"union U(u8);", "1:8: expected `{`"},
      {"#![x] struct S;", "1:1: inner attributes are not allowed here"},
      {"#[] struct S;", "1:3: unexpected end of input, expected identifier"},
      {"#[a b] struct S;", "1:5: unexpected token"},
      {"#[a = ] struct S;",
       "1:7: unexpected end of input, expected "
       "expression"},
      {"#[a = 1 2] struct S;", "1:9: unexpected token"},
      {"# struct S;", "1:3: expected `[`"},
  };
  for (const auto& c : cases) {
    LexedSource src = lexed(c.source);
    EXPECT_EQ(error_at(src, parse_input_item(src.tokens)), c.error) << c.source;
  }
}

std::string repeated(std::string_view part, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += part;
  return out;
}

TEST(Syntax, DeepNestingIsAnErrorNotACrash) {
  // A parser that recurses without a limit could use up its stack at this depth. Counting token
  // groups alone would not catch each row: `Vec<`, `&`, `|x| ` and `if ` nest without putting one
  // group inside another, so the parser's own levels have to count too.
  constexpr size_t kDeep = 10000;
  const std::string sources[] = {
      "struct S { a: " + repeated("(", kDeep) + "u8" + repeated(")", kDeep) +
          " }",
      "struct S { a: " + repeated("Vec<", kDeep) + "u8" + repeated(">", kDeep) +
          " }",
      "struct S { a: " + repeated("&", kDeep) + "u8 }",
      "struct S { a: " + repeated("[", kDeep) + "u8" + repeated("; 1]", kDeep) +
          " }",
      "struct S { a: " + repeated("<", kDeep) + "T" + repeated(">::A", kDeep) +
          " }",
      "struct S<T: " + repeated("(", kDeep) + "Send" + repeated(")", kDeep) +
          ">;",
      "enum E { A = " + repeated("|x| ", kDeep) + "1 }",
      "enum E { A = " + repeated("if ", kDeep) + "x" + repeated(" {}", kDeep) +
          " }",
  };
  for (const std::string& source : sources) {
    Result<InputItem> item = parse_input_item(lexed(source).tokens);
    ASSERT_FALSE(item) << source.substr(0, 40);
    EXPECT_EQ(item.error().message(), "nesting too deep");
  }

  // Nested invisible groups, as macros that pass fragments on make them,
  // written out directly: wrapping one group at a time would copy the
  // stream at every level.
  TokenStream inner = lexed("repr(C)").tokens;
  TokenStream meta;
  std::vector<size_t> opens;
  for (size_t i = 0; i < kDeep; ++i) {
    // open_group returns the handle that close_group needs. Groups close from the inside out, so
    // the second loop walks `opens` backwards, from index 9999 down to 0.
    opens.push_back(meta.open_group(Delimiter::None, Span()));
  }
  meta.append(inner);
  for (size_t i = 0; i < kDeep; ++i) {
    meta.close_group(opens[kDeep - 1 - i]);
  }
  Result<std::vector<MetaItem>> items = parse_meta_list(meta);
  ASSERT_FALSE(items);
  EXPECT_EQ(items.error().message(), "nesting too deep");
}

// Groups of every delimiter, invisible ones included, nest at most 256 deep,
// counted from the item's top level wherever they stand: the first group past
// the limit is the one refused.
TEST(Syntax, GroupsNestAtMostTheLimitDeepAnywhereInTheItem) {
  const struct {
    std::string before;
    std::string open;  // a group's opening text; `@(` is invisible
    std::string inner;
    std::string close;
    std::string after;
    size_t enclosing;  // groups around the first `open`
  } positions[] = {
      {"enum E { A = ", "(", "1", ")", " }", 1},
      {"struct S<const N: usize = {", "(", "1", ")", "}>;", 1},
      {"#[quarvel(invariant(", "(", "1", ")", "))] struct S;", 3},
      {"struct S { #[quarvel(invariant(", "[", "a", "]", "))] a: u8 }", 4},
      {"#[repr(C, align(", "{", "1", "}", "))] struct S;", 3},
      {"struct S { a: [u8; ", "(", "1", ")", "] }", 2},
      {"struct S { a: ", "@(", "u8", ")", " }", 1},
      {"struct S<T = ", "@(", "u8", ")", ">;", 0},
      {"#[", "@(", "inline", ")", "] struct S;", 1},
  };
  for (const auto& p : positions) {
    // Groups already open around the position use up part of the limit. `#[quarvel(invariant(`
    // opens a bracket and two parentheses, so 253 more fit; in `struct S<T = ` the angle bracket
    // is no group and all 256 fit.
    size_t fits = 256 - p.enclosing;
    auto source = [&](size_t levels) {
      return p.before + repeated(p.open, levels) + p.inner +
             repeated(p.close, levels) + p.after;
    };
    std::string deepest = source(fits);
    Result<InputItem> accepted =
        parse_input_item(lexed_with_groups(deepest).tokens);
    EXPECT_TRUE(accepted) << deepest.substr(0, 40) << ": "
                          << (accepted ? "" : accepted.error().message());
    std::string too_deep = source(fits + 1);
    LexedSource src = lexed_with_groups(too_deep);
    // The group's span is that of the last character of `open`.
    std::string at =
        "1:" + std::to_string(p.before.size() + (fits + 1) * p.open.size());
    // With `enum E { A = `, which has 13 characters and one enclosing brace, 255 parentheses fit,
    // and the 256th is refused at column 13 + 256 = 269. With `@(` a level takes two characters,
    // so for the field type the column is 14 + 2 * 256 = 526.
    EXPECT_EQ(error_at(src, parse_input_item(src.tokens)),
              at + ": nesting too deep")
        << too_deep.substr(0, 40);
  }
}

// `levels` groups of `delimiter` around `inner`, built flat: wrapping one
// group at a time would copy the stream at every level.
TokenStream nested(Delimiter delimiter, size_t levels,
                   const TokenStream& inner) {
  TokenStream out;
  std::vector<size_t> opens;
  for (size_t i = 0; i < levels; ++i) {
    opens.push_back(out.open_group(delimiter, Span::call_site()));
  }
  out.append(inner);
  // The test comes before the decrement, so the unsigned index runs from `levels - 1` down to 0
  // without wrapping, and with no levels the loop does nothing.
  for (size_t i = levels; i-- > 0;) out.close_group(opens[i]);
  return out;
}

TEST(Syntax, AMillionLevelsAreRefusedOnTheWholeRoad) {
  // The input goes through parsing and expansion, and the output is then searched for errors. A
  // step that recursed once per group could run out of stack, so each one has to work in a loop or
  // stop at the limit. Refused input must end in a single `compile_error!`, not in a partial
  // expansion with further errors.
  constexpr size_t kMillion = 1000000;
  TokenStream discriminant =
      concat({lexed("A =").tokens,
              nested(Delimiter::Parenthesis, kMillion, lexed("1").tokens)});
  TokenStream field =
      concat({lexed("a:").tokens,
              nested(Delimiter::None, kMillion, lexed("u8").tokens)});
  TokenStream inputs[2];
  inputs[0] = lexed("enum E").tokens;
  inputs[0].push_group(Delimiter::Brace, discriminant, Span::call_site());
  inputs[1] = lexed("struct S").tokens;
  inputs[1].push_group(Delimiter::Brace, field, Span::call_site());
  for (const TokenStream& input : inputs) {
    std::vector<FoundCompileError> errors =
        find_compile_errors(expand(MacroId::KnownLayout, input));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "nesting too deep");
  }
}

TEST(Syntax, NestingBelowTheLimitAndLongFlatInputParse) {
  // 200 parentheses and the struct's brace make 201 groups, below the 256 allowed. The chains have
  // 20000 links, twice the depth that DeepNestingIsAnErrorNotACrash sees refused, so they pass
  // only if a link does not count as a nesting level.
  const std::string sources[] = {
      "struct S { a: " + repeated("(", 200) + "u8" + repeated(")", 200) + " }",
      "struct S { a: " + repeated("Vec<", 200) + "u8" + repeated(">", 200) +
          " }",
      // Operators, prefix operators, postfix chains and `else if` chains
      // repeat without nesting.
      "enum E { A = " + repeated("1 + ", 20000) + "1 }",
      "enum E { A = " + repeated("- ", 20000) + "1 }",
      "enum E { A = a" + repeated(".b()", 20000) + " }",
      "enum E { A = if a {}" + repeated(" else if a {}", 20000) + " }",
      "struct S<T: " + repeated("A + ", 20000) + "B>;",
  };
  for (const std::string& source : sources) {
    Result<InputItem> item = parse_input_item(lexed(source).tokens);
    EXPECT_TRUE(item) << source.substr(0, 40) << ": "
                      << (item ? "" : item.error().message());
  }
}

}  // namespace
}  // namespace qv::test
