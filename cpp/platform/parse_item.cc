// Derive input: a struct, enum or union with its attributes, visibility,
// generics and fields; and visibility on its own.
#include "platform/lexer.h"
#include "platform/parser.h"

namespace qv {
namespace parse {
namespace {

// Whether the parenthesis group here restricts a `pub`: `(crate)`,
// `(self)`, `(super)` or `(in path)`. Anything else after `pub` is not part
// of the visibility (in a tuple struct, `pub (A, B)` is a public field of
// tuple type).
bool is_restriction(Cursor c) {
  Cursor inner = c.enter_group();
  if (inner.eat_ident("crate") || inner.eat_ident("self") ||
      inner.eat_ident("super")) {
    return inner.at_end();
  }
  if (!inner.eat_ident("in")) return false;
  return skip_path(inner, PathStyle::Mod) && inner.at_end();
}

// A `$vis:vis` fragment: an invisible group that is empty or starts with
// `pub`. Any other invisible group here is the field's type.
bool at_interpolated_visibility(Cursor c) {
  if (!c.is_group(Delimiter::None)) return false;
  Cursor inner = c.enter_group();
  return inner.at_end() || inner.is_ident("pub");
}

Span group_span(const Cursor& c) {
  const Token& close = (*c.stream)[c.stream->tree_end(c.pos) - 1];
  return c.token().span().join(close.span());
}

Result<FieldDecl> parse_field(Cursor& c, FieldList::Kind kind) {
  FieldDecl field;
  QV_TRY_ASSIGN(field.attrs, parse_outer_attrs(c));
  QV_TRY_ASSIGN(field.vis, parse_visibility_at(c));
  if (kind == FieldList::Kind::Named) {
    QV_TRY_ASSIGN(field.ident, expect_name(c));
    QV_CHECK(expect_colon(c));
  }
  size_t type_start = c.pos;
  QV_CHECK(skip_type(c));
  field.ty.tokens = c.since(type_start);
  return field;
}

// `{ a: A, b: B }` or `(A, B)`, the cursor at the group.
Result<FieldList> parse_fields(Cursor& c, FieldList::Kind kind) {
  FieldList list;
  list.kind = kind;
  list.group_span = group_span(c);
  Cursor inner = c.enter_group();
  while (!inner.at_end()) {
    QV_TRY_ASSIGN(FieldDecl field, parse_field(inner, kind));
    list.fields.push_back(std::move(field));
    if (inner.at_end()) break;
    QV_CHECK(expect_punct(inner, ','));
  }
  return list;
}

Result<VariantDecl> parse_variant(Cursor& c) {
  VariantDecl variant;
  QV_TRY_ASSIGN(variant.attrs, parse_outer_attrs(c));
  QV_TRY_ASSIGN(variant.ident, expect_name(c));
  if (c.is_group(Delimiter::Brace)) {
    QV_TRY_ASSIGN(variant.fields, parse_fields(c, FieldList::Kind::Named));
  } else if (c.is_group(Delimiter::Parenthesis)) {
    QV_TRY_ASSIGN(variant.fields, parse_fields(c, FieldList::Kind::Unnamed));
  } else {
    variant.fields.group_span = Span::call_site();
  }
  if (c.is_lone_eq()) {
    variant.eq_token = c.token();
    c.bump();
    size_t start = c.pos;
    QV_CHECK(skip_expr(c));
    variant.discriminant = expr_node(c.since(start));
  }
  return variant;
}

// The struct's body after its generics: `;`, `(...) where ...;`,
// `where ... { ... }`, `{ ... }` or `where ...;`.
Result<StructData> parse_struct_body(Cursor& c, Token struct_token,
                                     GenericsDecl& generics) {
  StructData data;
  data.struct_token = std::move(struct_token);
  data.fields.group_span = Span::call_site();
  if (c.is_group(Delimiter::Parenthesis)) {
    QV_TRY_ASSIGN(data.fields, parse_fields(c, FieldList::Kind::Unnamed));
    QV_TRY_ASSIGN(generics.where_clause, parse_where_clause(c));
    QV_CHECK(expect_punct(c, ';'));
    return data;
  }
  QV_TRY_ASSIGN(generics.where_clause, parse_where_clause(c));
  if (c.is_group(Delimiter::Brace)) {
    QV_TRY_ASSIGN(data.fields, parse_fields(c, FieldList::Kind::Named));
    return data;
  }
  if (c.eat_punct(';')) return data;
  if (generics.where_clause) return error_expected(c, "`{` or `;`");
  return error_expected(c, "`{`, `(` or `;`");
}

Result<EnumData> parse_enum_body(Cursor& c, Token enum_token) {
  EnumData data;
  data.enum_token = std::move(enum_token);
  if (!c.is_group(Delimiter::Brace)) return error_expected(c, "`{`");
  Cursor inner = c.enter_group();
  while (!inner.at_end()) {
    QV_TRY_ASSIGN(VariantDecl variant, parse_variant(inner));
    data.variants.push_back(std::move(variant));
    if (inner.at_end()) break;
    QV_CHECK(expect_punct(inner, ','));
  }
  return data;
}

Result<UnionData> parse_union_body(Cursor& c, Token union_token) {
  UnionData data;
  data.union_token = std::move(union_token);
  if (!c.is_group(Delimiter::Brace)) return error_expected(c, "`{`");
  QV_TRY_ASSIGN(data.fields, parse_fields(c, FieldList::Kind::Named));
  return data;
}

// `union` is a keyword only in front of the union's name.
bool at_union(const Cursor& c) {
  const Token* next = c.peek(1);
  return c.is_ident("union") && next != nullptr && is_name(*next);
}

}  // namespace

Result<VisibilityNode> parse_visibility_at(Cursor& c) {
  VisibilityNode vis;
  size_t start = c.pos;
  if (at_interpolated_visibility(c)) {
    NestingGuard guard(c);
    if (guard.too_deep()) return error_too_deep(c);
    Cursor inner = c.enter_group();
    QV_TRY_ASSIGN(VisibilityNode interpolated, parse_visibility_at(inner));
    vis.kind = interpolated.kind;
    QV_CHECK(expect_end(inner));
  } else if (c.eat_ident("pub")) {
    vis.kind = VisibilityNode::Kind::Public;
    if (c.is_group(Delimiter::Parenthesis) && is_restriction(c)) {
      vis.kind = VisibilityNode::Kind::Restricted;
      c.bump();
    }
  }
  vis.tokens = c.since(start);
  return vis;
}

}  // namespace parse

Result<InputItem> parse_input_item(const TokenStream& tokens) {
  // Checked first, in one pass: the parts of the item that the parser steps
  // over whole (expressions, attribute arguments) are never descended into,
  // and every later reading of a part stays within this depth.
  QV_CHECK(parse::check_group_depth(tokens));
  parse::Nesting nesting;
  parse::Cursor c = parse::Cursor::over(tokens, nesting);
  InputItem item;
  QV_TRY_ASSIGN(item.attrs, parse::parse_outer_attrs(c));
  QV_TRY_ASSIGN(item.vis, parse::parse_visibility_at(c));
  bool is_struct = c.is_ident("struct");
  bool is_enum = c.is_ident("enum");
  bool is_union = parse::at_union(c);
  if (!is_struct && !is_enum && !is_union) {
    return parse::error_expected(c, "one of `struct`, `enum` or `union`");
  }
  Token keyword = c.token();
  c.bump();
  QV_TRY_ASSIGN(item.ident, parse::expect_name(c));
  QV_TRY_ASSIGN(item.generics.params, parse::parse_generic_params(c));
  if (is_struct) {
    QV_TRY_ASSIGN(item.data, parse::parse_struct_body(c, std::move(keyword),
                                                      item.generics));
  } else {
    QV_TRY_ASSIGN(item.generics.where_clause, parse::parse_where_clause(c));
    if (is_enum) {
      QV_TRY_ASSIGN(item.data, parse::parse_enum_body(c, std::move(keyword)));
    } else {
      QV_TRY_ASSIGN(item.data, parse::parse_union_body(c, std::move(keyword)));
    }
  }
  QV_CHECK(parse::expect_end(c));
  item.tokens = tokens;
  return item;
}

Result<VisibilityNode> parse_visibility(const TokenStream& tokens) {
  parse::Nesting nesting;
  parse::Cursor c = parse::Cursor::over(tokens, nesting);
  QV_TRY_ASSIGN(VisibilityNode vis, parse::parse_visibility_at(c));
  QV_CHECK(parse::expect_end(c));
  return vis;
}

Result<TokenStream> tokens_of_str_literal(const StrLiteral& lit) {
  return lex_with_span(lit.value, lit.token.span());
}

}  // namespace qv
