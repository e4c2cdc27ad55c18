// Types and trait bounds.
#include "platform/parser.h"

namespace qv {
namespace parse {
namespace {

// Tells the bound loops whether to go on, without moving the cursor. A false answer after a `+` is
// how a trailing `+` comes to be accepted.
bool at_bound_start(const Cursor& c) {
  if (c.at_end()) return false;
  if (c.is_lifetime() || c.is_punct('?') || c.is_punct('~')) return true;
  if (c.is_group(Delimiter::Parenthesis) || c.is_group(Delimiter::None)) {
    return true;
  }
  if (c.is_ident("for") || c.is_ident("const") || c.is_ident("use")) {
    return true;
  }
  return at_path_start(c, PathStyle::Type);
}

// A trait bound: `Trait`, `?Sized`, `for<'a> Fn(&'a u8)`, `~const Trait`,
// `async Fn()`, `use<'a, T>`.
Result<void> skip_trait_bound(Cursor& c) {
  // A binder is looked for both here and after the modifiers, so it may stand on either side of
  // them.
  if (c.is_ident("for")) QV_CHECK(skip_for_binder(c));
  if (c.eat_punct('~')) {
    if (!c.eat_ident("const")) return error_expected(c, "`const`");
  } else {
    c.eat_ident("const");
  }
  // `async` is a modifier only when a path follows, as in `async Fn()`. Otherwise the cursor stays
  // put, and `async` itself is tried as the trait's path.
  if (c.is_ident("async")) {
    Cursor after = c;
    after.bump();
    if (at_path_start(after, PathStyle::Type)) c = after;
  }
  if (!c.eat_punct('?')) c.eat_punct('!');
  if (c.is_ident("for")) QV_CHECK(skip_for_binder(c));
  // `use` opens a capture list only before `<`. The list has the shape of generic arguments, so
  // skip_angle_args reads it.
  if (c.is_ident("use") && c.peek(1) != nullptr && c.peek(1)->is_punct('<')) {
    c.bump();
    return skip_angle_args(c);
  }
  return skip_path(c, PathStyle::Type);
}

// Parentheses must hold exactly one bound, which may itself be parenthesized. The guard limits
// that recursion, while an invisible group is taken whole without looking inside.
Result<void> skip_bound(Cursor& c) {
  NestingGuard guard(c);
  if (guard.too_deep()) return error_too_deep(c);
  if (c.is_lifetime()) return skip_lifetime(c);
  if (c.is_group(Delimiter::None)) {
    c.bump();
    return {};
  }
  if (c.is_group(Delimiter::Parenthesis)) {
    Cursor inner = c.enter_group();
    QV_CHECK(skip_bound(inner));
    return expect_end(inner);
  }
  return skip_trait_bound(c);
}

// The `+` that begins `+=` belongs to an assignment and does not join bounds.
bool at_plus(const Cursor& c) { return c.is_punct('+') && !c.is_puncts("+="); }

// The bounds of `dyn` and `impl`: at least one; more after `+` only where
// `allow_plus` holds.
Result<void> skip_object_bounds(Cursor& c, bool allow_plus) {
  if (!at_bound_start(c)) return error_expected(c, "trait bound");
  QV_CHECK(skip_bound(c));
  // Without allow_plus only the first bound is read: in `&dyn A + B` the `+ B` stays unread for
  // the caller.
  while (allow_plus && at_plus(c)) {
    c.bump();
    if (!at_bound_start(c)) break;
    QV_CHECK(skip_bound(c));
  }
  return {};
}

// `(T)`, `(A, B)`, `(A,)` or `()`.
Result<void> skip_paren_type(Cursor& c, bool allow_plus) {
  // Entering the group moves `c` past it, so `inner` reads the contents while `c` already shows
  // what follows the closing parenthesis.
  Cursor inner = c.enter_group();
  if (inner.at_end()) return {};
  QV_CHECK(skip_type(inner));
  if (inner.at_end()) {
    // `(Trait) + Send`: a parenthesized bound starting a trait object.
    if (allow_plus && at_plus(c)) {
      c.bump();
      return skip_bound_list(c);
    }
    return {};
  }
  // One type has been read and more tokens remain, so this is a tuple. Each round starts at a
  // comma, and the input may end right after it: `(A,)` returns there, while `(A B)` fails on the
  // missing comma.
  for (;;) {
    QV_CHECK(expect_punct(inner, ','));
    if (inner.at_end()) return {};
    QV_CHECK(skip_type(inner));
    if (inner.at_end()) return {};
  }
}

// `[T]` or `[T; N]`.
Result<void> skip_bracket_type(Cursor& c) {
  Cursor inner = c.enter_group();
  QV_CHECK(skip_type(inner));
  if (inner.at_end()) return {};
  if (!inner.eat_punct(';')) return error_expected(inner, "`;` or `]`");
  // The length is a full expression, so `[u8; N + 1]` is read up to the bracket, and anything left
  // over is an error.
  QV_CHECK(skip_expr(inner));
  return expect_end(inner);
}

// One parameter of a function pointer: `T`, `name: T`, `_: T`, `...`.
Result<void> skip_fn_param(Cursor& c) {
  // The attributes are not kept, but a malformed one still fails the whole type.
  QV_CHECK(parse_outer_attrs(c));
  // The name is tested on a copy of the cursor and dropped only when a single colon follows. In
  // `a: B` the type starts at `B`, while in `a::B` it starts at `a`.
  if (!c.at_end() && (is_name(c.token()) || c.is_ident("_"))) {
    Cursor after = c;
    after.bump();
    if (after.is_lone_colon()) {
      c = after;
      c.bump();
    }
  }
  if (c.eat_puncts("...")) return {};
  return skip_type(c);
}

// `unsafe extern "C" fn(A, b: B, ...) -> R`, after any `for<...>`.
Result<void> skip_fn_pointer(Cursor& c) {
  // Each qualifier is optional, but their order is fixed, and `fn` must come after them. The
  // literal after `extern` must be a string.
  c.eat_ident("unsafe");
  if (c.eat_ident("extern") && c.is_literal()) {
    if (!parse_str_literal(c.literal())) return error_expected(c, "`fn`");
    c.bump();
  }
  if (!c.eat_ident("fn")) return error_expected(c, "`fn`");
  if (!c.is_group(Delimiter::Parenthesis)) return error_expected(c, "`(`");
  Cursor params = c.enter_group();
  while (!params.at_end()) {
    QV_CHECK(skip_fn_param(params));
    if (params.at_end()) break;
    QV_CHECK(expect_punct(params, ','));
  }
  if (c.eat_puncts("->")) return skip_type(c, /*allow_plus=*/false);
  return {};
}

// `unsafe` or `extern` alone commits the reader to a function pointer, so a missing `fn` is then
// reported by skip_fn_pointer.
bool at_fn_pointer(const Cursor& c) {
  return c.is_ident("fn") || c.is_ident("unsafe") || c.is_ident("extern");
}

// `for<'a> fn(&'a u8)` or the bare trait object `for<'a> Trait<'a>`.
Result<void> skip_higher_ranked_type(Cursor& c, bool allow_plus) {
  QV_CHECK(skip_for_binder(c));
  if (at_fn_pointer(c)) return skip_fn_pointer(c);
  QV_CHECK(skip_path(c, PathStyle::Type));
  if (allow_plus && at_plus(c)) {
    c.bump();
    return skip_bound_list(c);
  }
  return {};
}

// `&'a mut T`.
Result<void> skip_reference(Cursor& c) {
  // Takes a single `&`. For `&&T` the second one is read by the nested skip_type as another
  // reference.
  c.bump();
  if (c.is_lifetime()) c.bump_lifetime();
  c.eat_ident("mut");
  // A reference binds tighter than `+`, so `&A + B` ends after `A` here.
  return skip_type(c, /*allow_plus=*/false);
}

// `*const T` or `*mut T`.
Result<void> skip_raw_pointer(Cursor& c) {
  c.bump();
  if (!c.eat_ident("const") && !c.eat_ident("mut")) {
    return error_expected(c, "`const` or `mut`");
  }
  return skip_type(c, /*allow_plus=*/false);
}

// Types that begin with a word: paths, `_`, function pointers, `dyn`,
// `impl`, `for<...>`.
Result<void> skip_word_type(Cursor& c, bool allow_plus) {
  if (c.is_ident("_")) {
    c.bump();
    return {};
  }
  // The special forms are tried before the general path. `dyn` falls through to the path branch
  // when at_dyn_object finds no bound after it, so it can still be a type's name.
  if (at_fn_pointer(c)) return skip_fn_pointer(c);
  if (c.is_ident("for")) return skip_higher_ranked_type(c, allow_plus);
  if (c.is_ident("impl")) {
    c.bump();
    return skip_object_bounds(c, allow_plus);
  }
  if (at_dyn_object(c)) {
    c.bump();
    return skip_object_bounds(c, allow_plus);
  }
  if (!at_path_start(c, PathStyle::Type)) {
    return error_expected_found(c, "type");
  }
  QV_CHECK(skip_path(c, PathStyle::Type));
  return skip_type_after_path(c, allow_plus);
}

}  // namespace

bool at_dyn_object(const Cursor& c) {
  if (!c.is_ident("dyn")) return false;
  Cursor after = c;
  after.bump();
  // `dyn::a::B` is a path in editions where `dyn` is not yet a keyword.
  return !after.is_puncts("::") && at_bound_start(after);
}

// Reads one type and leaves the cursor just after it. allow_plus says whether a following `+` may
// extend the type into a list of bounds; it is off after `&`, `*`, `->` and `as`, where the `+`
// belongs to the surrounding text. Each nested type counts against the guard's depth.
Result<void> skip_type(Cursor& c, bool allow_plus) {
  NestingGuard guard(c);
  if (guard.too_deep()) return error_too_deep(c);
  // This check must come before the token is read, since at the end there is none.
  if (c.at_end()) return error_expected(c, "type");
  const Token& t = c.token();
  if (t.is_open()) {
    switch (t.delimiter()) {
      case Delimiter::None:
        // An interpolated `$t:ty` stands for one whole type.
        c.bump();
        return {};
      case Delimiter::Parenthesis:
        return skip_paren_type(c, allow_plus);
      case Delimiter::Bracket:
        return skip_bracket_type(c);
      case Delimiter::Brace:
        return error_expected_found(c, "type");
    }
  }
  if (t.is_punct('!')) {
    c.bump();
    return {};
  }
  if (t.is_punct('&')) return skip_reference(c);
  if (t.is_punct('*')) return skip_raw_pointer(c);
  if (t.is_punct('<')) {
    QV_CHECK(skip_qualified_path(c, PathStyle::Type));
    return skip_type_after_path(c, allow_plus);
  }
  if (c.is_puncts("::")) {
    QV_CHECK(skip_path(c, PathStyle::Type));
    return skip_type_after_path(c, allow_plus);
  }
  if (t.is_ident()) return skip_word_type(c, allow_plus);
  return error_expected_found(c, "type");
}

// Finishes a type whose path has been read. It may turn out to be a macro call such as `m!(...)`,
// which ends the type, or the first bound of a bare trait object such as `A + B`.
Result<void> skip_type_after_path(Cursor& c, bool allow_plus) {
  const Token* next = c.peek(1);
  if (c.is_punct('!') && next != nullptr && next->is_open() &&
      next->delimiter() != Delimiter::None) {
    c.bump();
    c.bump();
    return {};
  }
  if (allow_plus && at_plus(c)) {
    c.bump();
    return skip_bound_list(c);
  }
  return {};
}

Result<void> skip_lifetime(Cursor& c) {
  if (!c.is_lifetime()) return error_expected(c, "lifetime");
  c.bump_lifetime();
  return {};
}

Result<void> skip_for_binder(Cursor& c) {
  if (!c.eat_ident("for")) return error_expected(c, "`for`");
  QV_CHECK(expect_punct(c, '<'));
  for (;;) {
    // An empty binder `for<>` ends here, and so does one with a trailing comma.
    if (c.eat_punct('>')) return {};
    // A lifetime parameter may be bounded only by lifetimes, as in `'a: 'b + 'c`, whereas a named
    // parameter takes general bounds.
    if (c.is_lifetime()) {
      c.bump_lifetime();
      if (c.is_lone_colon()) {
        c.bump();
        QV_CHECK(skip_lifetime_bounds(c));
      }
    } else {
      QV_CHECK(expect_name(c));
      if (c.is_lone_colon()) {
        c.bump();
        QV_CHECK(skip_bound_list(c));
      }
    }
    if (c.eat_punct(',')) continue;
    if (c.eat_punct('>')) return {};
    return error_expected(c, "`,` or `>`");
  }
}

// The list may be empty, as after the colon in `T:`, and may end in a `+`. In both cases this
// succeeds with the cursor on the first token that starts no bound.
Result<void> skip_bound_list(Cursor& c) {
  while (at_bound_start(c)) {
    QV_CHECK(skip_bound(c));
    if (!at_plus(c)) break;
    c.bump();
  }
  return {};
}

// Stops without an error at the first token that is not a lifetime, so the caller has to judge
// what follows.
Result<void> skip_lifetime_bounds(Cursor& c) {
  while (c.is_lifetime()) {
    c.bump_lifetime();
    if (!at_plus(c)) break;
    c.bump();
  }
  return {};
}

}  // namespace parse

// Checks that the tokens form exactly one type. The result holds just those tokens, with no record
// of the type's structure.
Result<TypeNode> parse_type(const TokenStream& tokens) {
  parse::Nesting nesting;
  parse::Cursor c = parse::Cursor::over(tokens, nesting);
  QV_CHECK(parse::skip_type(c));
  QV_CHECK(parse::expect_end(c));
  return TypeNode{tokens};
}

}  // namespace qv
