// Outer attributes and meta items: `#[path]`, `#[path(...)]`,
// `#[path = value]`, and comma-separated meta lists.
#include "platform/parser.h"

namespace qv {
namespace parse {
namespace {

// Where a meta item stands: alone in an attribute's brackets, or as one item
// of a comma-separated list.
enum class MetaPlace : uint8_t { Attribute, ListItem };

bool at_item_end(const Cursor& c, MetaPlace place) {
  return c.at_end() || (place == MetaPlace::ListItem && c.is_punct(','));
}

// The value after `path =`. In an attribute it must be one expression. In a
// list it is the expression that starts there (what follows it must then be a
// comma), or, when no expression starts there, whatever tokens stand before
// the next comma: the reader of the key judges the value, so that it can word
// its own error.
Result<TokenStream> skip_meta_value(Cursor& c, MetaPlace place) {
  size_t start = c.pos;
  Cursor expr = c;
  Result<void> parsed = skip_expr(expr);
  if (parsed && (place == MetaPlace::ListItem || at_item_end(expr, place))) {
    c = expr;
    return c.since(start);
  }
  if (place == MetaPlace::Attribute) {
    if (!parsed) return fail(std::move(parsed.error()));
    return fail(expr.token().span(), "unexpected token");
  }
  while (!at_item_end(c, place)) c.bump();
  return c.since(start);
}

Result<MetaItem> parse_meta_item(Cursor& c, MetaPlace place);

// A `$m:meta` fragment: one invisible group holding the whole item.
Result<MetaItem> parse_interpolated_meta(Cursor& c) {
  NestingGuard guard(c);
  if (guard.too_deep()) return error_too_deep(c);
  size_t start = c.pos;
  Cursor inner = c.enter_group();
  QV_TRY_ASSIGN(MetaItem item, parse_meta_item(inner, MetaPlace::Attribute));
  item.tokens = c.since(start);
  return item;
}

Result<MetaItem> parse_meta_item(Cursor& c, MetaPlace place) {
  if (c.is_group(Delimiter::None)) {
    Cursor after = c;
    after.bump();
    if (at_item_end(after, place)) return parse_interpolated_meta(c);
  }
  size_t start = c.pos;
  MetaItem item;
  if (c.is_group(Delimiter::None)) {
    // A `$p:path` fragment as the item's path.
    Cursor path = c.unwrapped();
    QV_CHECK(skip_path(path, PathStyle::Meta, &item.path));
    QV_CHECK(expect_end(path));
    c.bump();
  } else {
    QV_CHECK(skip_path(c, PathStyle::Meta, &item.path));
  }
  item.path.tokens = c.since(start);
  if (c.is_group() && !c.is_group(Delimiter::None)) {
    const Token& open = c.token();
    const Token& close = (*c.stream)[c.stream->tree_end(c.pos) - 1];
    item.form = MetaItem::Form::List;
    item.delimiter = open.delimiter();
    item.list_span = open.span().join(close.span());
    item.list = c.stream->group_inner(c.pos);
    c.bump();
  } else if (c.is_lone_eq()) {
    item.form = MetaItem::Form::NameValue;
    item.eq_span = c.token().span();
    c.bump();
    QV_TRY_ASSIGN(item.value, skip_meta_value(c, place));
  }
  if (!at_item_end(c, place)) {
    if (place == MetaPlace::ListItem) return error_expected(c, "`,`");
    return fail(c.token().span(), "unexpected token");
  }
  item.tokens = c.since(start);
  return item;
}

}  // namespace

Result<std::vector<AttributeNode>> parse_outer_attrs(Cursor& c) {
  std::vector<AttributeNode> attrs;
  while (c.is_punct('#')) {
    size_t start = c.pos;
    const Token* next = c.peek(1);
    if (next != nullptr && next->is_punct('!')) {
      return fail(c.token().span(), "inner attributes are not allowed here");
    }
    c.bump();
    if (!c.is_group(Delimiter::Bracket)) return error_expected(c, "`[`");
    Cursor inner = c.enter_group();
    AttributeNode attr;
    QV_TRY_ASSIGN(attr.meta, parse_meta_item(inner, MetaPlace::Attribute));
    attr.tokens = c.since(start);
    attrs.push_back(std::move(attr));
  }
  return attrs;
}

}  // namespace parse

Result<std::vector<MetaItem>> parse_meta_list(const TokenStream& tokens,
                                              Span end_span) {
  parse::Nesting nesting;
  parse::Cursor c = parse::Cursor::over(tokens, nesting);
  c.end_span = end_span;
  std::vector<MetaItem> items;
  while (!c.at_end()) {
    QV_TRY_ASSIGN(MetaItem item,
                  parse::parse_meta_item(c, parse::MetaPlace::ListItem));
    items.push_back(std::move(item));
    c.eat_punct(',');  // present unless this was the last item
  }
  return items;
}

}  // namespace qv
