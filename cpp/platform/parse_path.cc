// Paths: `::a::b<T>::c`, `Fn(A) -> B`, turbofish `a::<T>`, qualified
// `<T as Trait>::A`, and their generic arguments.
#include "platform/parser.h"

namespace qv {
namespace parse {
namespace {

// The keywords that can stand as path segments.
bool is_path_keyword(const Token& token) {
  return token.is_ident("self") || token.is_ident("super") ||
         token.is_ident("crate") || token.is_ident("Self") ||
         token.is_ident("$crate");
}

// Attribute paths take any identifier, even a reserved word. The other styles need an ordinary
// name or one of the path keywords.
bool is_segment_ident(const Token& token, PathStyle style) {
  if (!token.is_ident()) return false;
  if (style == PathStyle::Meta) return true;
  return is_name(token) || is_path_keyword(token);
}

// Two tokens make up the `::`, so the `<` is looked for at offset 2. In `a::b` the test fails and
// the `::` is left for skip_path_tail.
bool at_turbofish(const Cursor& c) {
  const Token* after = c.peek(2);
  return c.is_puncts("::") && after != nullptr && after->is_punct('<');
}

// `(A, B) -> C` after a segment such as `Fn`.
Result<void> skip_parenthesized_args(Cursor& c) {
  Cursor inner = c.enter_group();
  while (!inner.at_end()) {
    QV_CHECK(skip_type(inner));
    if (inner.at_end()) break;
    QV_CHECK(expect_punct(inner, ','));
  }
  // In `Fn(A) -> B + Send` the return type stops at `B`, which leaves `+ Send` to the bound list
  // around it.
  if (c.eat_puncts("->")) return skip_type(c, /*allow_plus=*/false);
  return {};
}

// One argument of `<...>`: a lifetime, a type, a constant, an associated
// binding `Item = T` or an associated constraint `Item: Bound`.
Result<void> skip_generic_arg(Cursor& c) {
  // The order matters: lifetimes and clear constants go first, then whatever cannot be a binding's
  // name. What remains starts with a name, and the token after its first segment decides: `Item =
  // u8`, `Item: Bound` or a longer path such as `a::B<T>`.
  if (c.is_lifetime()) return skip_lifetime(c);
  if (at_const_arg_start(c)) return skip_const_arg(c);
  if (c.at_end() || !is_name(c.token()) || at_dyn_object(c)) {
    return skip_type(c);
  }
  // The first segment is read once and then taken as a binding's name or
  // as the start of a type path, so nested arguments are never re-read.
  QV_CHECK(skip_path_segment(c, PathStyle::Type));
  if (c.is_lone_eq()) {
    c.bump();
    return at_const_arg_start(c) ? skip_const_arg(c) : skip_type(c);
  }
  if (c.is_lone_colon()) {
    c.bump();
    return skip_bound_list(c);
  }
  QV_CHECK(skip_path_tail(c, PathStyle::Type));
  return skip_type_after_path(c, /*allow_plus=*/true);
}

}  // namespace

bool at_path_start(const Cursor& c, PathStyle style) {
  if (c.is_puncts("::")) return true;
  return !c.at_end() && is_segment_ident(c.token(), style);
}

// When `out` is given it collects the leading colons and the segments, but not the path's tokens,
// which the caller fills in. The peek cannot be null, since `::` has just matched two tokens.
Result<void> skip_path(Cursor& c, PathStyle style, PathNode* out) {
  if (c.is_puncts("::")) {
    if (out != nullptr) {
      out->leading_colon = c.token().span().join(c.peek(1)->span());
    }
    c.bump_tokens(2);
  }
  QV_CHECK(skip_path_segment(c, style, out));
  return skip_path_tail(c, style, out);
}

Result<void> skip_path_tail(Cursor& c, PathStyle style, PathNode* out) {
  while (c.is_puncts("::")) {
    c.bump_tokens(2);
    // A segment must follow each `::`, so a trailing one as in `a::` is an error.
    QV_CHECK(skip_path_segment(c, style, out));
  }
  return {};
}

Result<void> skip_path_segment(Cursor& c, PathStyle style, PathNode* out) {
  if (c.at_end() || !is_segment_ident(c.token(), style)) {
    return error_expected(c, "identifier");
  }
  Token ident = c.token();
  c.bump();
  size_t args_start = c.pos;
  // Module and attribute paths take no arguments. In an expression only `::<` opens them, because
  // in `a < b` the `<` is a comparison and in `f(x)` the parentheses are a call for skip_postfix.
  if (style == PathStyle::Type || style == PathStyle::Expr) {
    if (at_turbofish(c)) {
      c.bump_tokens(2);
      QV_CHECK(skip_angle_args(c));
    } else if (style == PathStyle::Type && c.is_punct('<')) {
      QV_CHECK(skip_angle_args(c));
    } else if (style == PathStyle::Type && c.is_group(Delimiter::Parenthesis)) {
      QV_CHECK(skip_parenthesized_args(c));
    }
  }
  if (out != nullptr) {
    // The argument tokens include the `::` of a turbofish and are empty for a bare segment.
    out->segments.push_back(PathSegment{std::move(ident), c.since(args_start)});
  }
  return {};
}

// Angle brackets are plain punctuation and not groups, so their nesting needs its own guard.
Result<void> skip_angle_args(Cursor& c) {
  NestingGuard guard(c);
  if (guard.too_deep()) return error_too_deep(c);
  QV_CHECK(expect_punct(c, '<'));
  for (;;) {
    // This accepts both `<>` and a trailing comma as in `<T,>`. Only one `>` is taken, so in
    // `Vec<Vec<u8>>` the second is left for the outer list.
    if (c.eat_punct('>')) return {};
    QV_CHECK(skip_generic_arg(c));
    if (c.eat_punct(',')) continue;
    if (c.eat_punct('>')) return {};
    return error_expected(c, "`,` or `>`");
  }
}

Result<void> skip_qualified_path(Cursor& c, PathStyle style) {
  QV_CHECK(expect_punct(c, '<'));
  QV_CHECK(skip_type(c));
  if (c.eat_ident("as")) QV_CHECK(skip_path(c, PathStyle::Type));
  QV_CHECK(expect_punct(c, '>'));
  // skip_path_tail would accept having no segments at all, so `<T>` without a following `::` has
  // to be refused here.
  if (!c.is_puncts("::")) return error_expected(c, "`::`");
  return skip_path_tail(c, style);
}

}  // namespace parse

namespace {

Result<PathNode> parse_whole_path(const TokenStream& tokens,
                                  parse::PathStyle style) {
  parse::Nesting nesting;
  parse::Cursor c = parse::Cursor::over(tokens, nesting);
  PathNode path;
  QV_CHECK(parse::skip_path(c, style, &path));
  QV_CHECK(parse::expect_end(c));
  path.tokens = tokens;
  return path;
}

}  // namespace

Result<PathNode> parse_path(const TokenStream& tokens) {
  return parse_whole_path(tokens, parse::PathStyle::Type);
}

// This style reads no generic arguments: for `a<T>` the path ends after `a`, and the leftover `<`
// makes expect_end fail.
Result<PathNode> parse_mod_path(const TokenStream& tokens) {
  return parse_whole_path(tokens, parse::PathStyle::Mod);
}

// A leading `::` is optional, and the tokens are returned unchanged with it still in place.
Result<TokenStream> parse_angle_bracketed_args(const TokenStream& tokens) {
  parse::Nesting nesting;
  parse::Cursor c = parse::Cursor::over(tokens, nesting);
  c.eat_puncts("::");
  QV_CHECK(parse::skip_angle_args(c));
  QV_CHECK(parse::expect_end(c));
  return tokens;
}

}  // namespace qv
