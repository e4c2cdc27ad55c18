// Syntax nodes of the served language, as far as derive input needs them,
// with their parsers and printers.
//
// Every node keeps the tokens it was parsed from (`tokens`), with their
// spans, so printing a node gives back the input "as written". The other
// fields are a structured view of those same tokens; they never hold
// anything the tokens do not.
//
// Parsers take whole token streams (or a cursor inside one) and return
// `Result<Node>`; their errors say what was expected, at the offending token
// (at the call site when the input ends too early).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/error.h"
#include "platform/token.h"

namespace qv {

// ---- Literals ---------------------------------------------------------------

// An integer literal: its source token, its value's base-10 digits (no
// underscores, no leading zeros, "0" for zero, whatever base it was written
// in) and its suffix (`u8`, `usize`, ... or empty).
struct IntLiteral {
  Token token;
  std::string digits;
  std::string suffix;

  // The value when it fits in 64 bits.
  std::optional<uint64_t> value_u64() const;
};
// Parses one literal token as an integer literal (`0x1F`, `1_000u32`, `0b1`,
// `0o7`); nullopt for any other literal.
std::optional<IntLiteral> parse_int_literal(const Token& token);

// A string literal (plain or raw; not byte or C strings) with its value,
// escapes resolved.
struct StrLiteral {
  Token token;
  std::string value;
};
std::optional<StrLiteral> parse_str_literal(const Token& token);

// The literal that `tokens` consist of, bare or as the whole content of
// invisible groups (as a macro passes on a `$x:literal` or `$x:expr`
// fragment); null for anything else.
const Token* literal_of(const TokenStream& tokens);

// ---- Paths ------------------------------------------------------------------

struct PathSegment {
  Token ident;            // an identifier, possibly a keyword (`crate`, `self`)
  TokenStream arguments;  // generic arguments as written, with `::`/`<`/`>`;
                          // empty when none
};

// A path such as `::a::b<T>::c`, also a path read from a string literal.
struct PathNode {
  TokenStream tokens;
  std::optional<Span> leading_colon;  // span of a leading `::`
  std::vector<PathSegment> segments;
};

// ---- Attributes -------------------------------------------------------------

// The content of an attribute or one nested item: `path`, `path(...)` (any
// delimiter) or `path = value`.
struct MetaItem {
  enum class Form : uint8_t { Path, List, NameValue };

  TokenStream tokens;  // the whole item
  PathNode path;
  Form form = Form::Path;
  // List: the delimiter, the delimited tokens' inner stream and the group's
  // span; NameValue: the tokens after `=` in `value`, `eq_span` for `=`.
  Delimiter delimiter = Delimiter::Parenthesis;
  TokenStream list;
  Span list_span;
  Span eq_span;
  TokenStream value;
};

// An outer attribute `#[...]` (doc comments arrive as `#[doc = "..."]`).
struct AttributeNode {
  TokenStream tokens;  // `#` and the bracket group
  MetaItem meta;
};

// A comma-separated list of meta items (empty list and trailing comma
// allowed), e.g. the arguments of `#[quarvel(...)]` or `#[repr(...)]`.
// `end_span` is where a premature end of the tokens is reported: the group
// they came from (the call site by default).
Result<std::vector<MetaItem>> parse_meta_list(
    const TokenStream& tokens, Span end_span = Span::call_site());

// ---- Types, expressions, visibility -----------------------------------------

struct TypeNode {
  TokenStream tokens;
};

// An expression. `kind` tells the three shapes that derives care about apart:
// an integer literal, a negated integer literal, and everything else; a
// string literal is told apart too (`crate = "..."`).
struct ExprNode {
  enum class Kind : uint8_t { IntLit, NegIntLit, StrLit, Other };

  TokenStream tokens;
  Kind kind = Kind::Other;
  std::optional<IntLiteral> int_lit;  // for IntLit and NegIntLit
  std::optional<StrLiteral> str_lit;  // for StrLit
};

struct VisibilityNode {
  enum class Kind : uint8_t { Inherited, Public, Restricted };

  TokenStream tokens;  // empty for Inherited
  Kind kind = Kind::Inherited;
};

// ---- Generics ---------------------------------------------------------------

struct GenericParamDecl {
  enum class Kind : uint8_t { Lifetime, Type, Const };

  Kind kind = Kind::Type;
  std::vector<AttributeNode> attrs;
  // The parameter without attributes and default: `'a: 'b`, `T: Copy + 'a`,
  // `T: ?Sized`, `const N: usize`.
  TokenStream head;
  // `= default` including the `=`; empty when there is no default.
  TokenStream default_tokens;
  // The name: for a lifetime the identifier after the `'`, otherwise the
  // parameter's identifier.
  Token ident;
  // A lifetime parameter's lifetime as written: `'a`, or the invisible group
  // that holds it when a macro passed it on.
  TokenStream lifetime;
};

// One where-clause predicate, `T: Copy`, `'a: 'b` or `for<'a> &'a T: Trait`.
struct BoundPredicate {
  TokenStream tokens;
};

struct WhereClause {
  Token where_token;
  std::vector<BoundPredicate> predicates;
  // The predicates as written, with separating commas and a trailing comma
  // if the input has one.
  TokenStream predicate_tokens;
};

struct GenericsDecl {
  std::vector<GenericParamDecl> params;
  std::optional<WhereClause> where_clause;

  // `<` params without defaults `>`, empty when there are no parameters.
  TokenStream impl_generics() const;
  // `<'a, T, N>` names only, empty when there are no parameters.
  TokenStream type_generics() const;
};

// ---- Items ------------------------------------------------------------------

struct FieldDecl {
  std::vector<AttributeNode> attrs;
  VisibilityNode vis;
  std::optional<Token> ident;  // absent for positional fields
  TypeNode ty;
};

struct FieldList {
  enum class Kind : uint8_t { Named, Unnamed, Unit };

  Kind kind = Kind::Unit;
  std::vector<FieldDecl> fields;
  Span group_span;  // the braces or parentheses; call site for Unit
};

struct VariantDecl {
  std::vector<AttributeNode> attrs;
  Token ident;
  FieldList fields;
  std::optional<Token> eq_token;
  std::optional<ExprNode> discriminant;
};

struct StructData {
  Token struct_token;
  FieldList fields;
};

struct EnumData {
  Token enum_token;
  std::vector<VariantDecl> variants;
};

struct UnionData {
  Token union_token;
  FieldList fields;  // always Named
};

using ItemData = std::variant<StructData, EnumData, UnionData>;

struct InputItem {
  TokenStream tokens;  // the whole item as given
  std::vector<AttributeNode> attrs;
  VisibilityNode vis;
  Token ident;
  GenericsDecl generics;
  ItemData data;
};

// ---- Parsers ----------------------------------------------------------------

// A derive's input: outer attributes, visibility, `struct`/`enum`/`union`,
// name, generics, body. Every token must be consumed.
Result<InputItem> parse_input_item(const TokenStream& tokens);

// Each of these parses the whole stream as one node; leftover tokens are an
// error.
Result<TypeNode> parse_type(const TokenStream& tokens);
Result<ExprNode> parse_expr(const TokenStream& tokens,
                            Span end_span = Span::call_site());
Result<PathNode> parse_path(
    const TokenStream& tokens);  // a type path, generic arguments allowed
Result<PathNode> parse_mod_path(
    const TokenStream& tokens);  // identifiers and `::` only
Result<BoundPredicate> parse_where_predicate(const TokenStream& tokens);
Result<GenericParamDecl> parse_generic_param(const TokenStream& tokens);
Result<VisibilityNode> parse_visibility(const TokenStream& tokens);
// `<...>` generic arguments as in a path segment; returns them unchanged.
Result<TokenStream> parse_angle_bracketed_args(const TokenStream& tokens);

// The parse of tokens that the system built itself to be a `what`; failing
// is a bug of ours and throws `std::logic_error`, which the C ABI turns into
// a compile error.
[[noreturn]] void throw_unparsed(std::string_view what,
                                 const ExpansionError& error);
template <class Node>
Node expect_parsed(Result<Node> parsed, std::string_view what) {
  if (!parsed) throw_unparsed(what, parsed.error());
  return std::move(*parsed);
}

// The tokens of a string literal's content, each at the literal's span, by
// lexing the content. Used to read paths from `crate = "..."`.
Result<TokenStream> tokens_of_str_literal(const StrLiteral& lit);

}  // namespace qv
