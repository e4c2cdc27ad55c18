// Generic parameters, where clauses, and the two ways generics print in an
// impl header.
#include "platform/parser.h"

namespace qv {
namespace parse {

// Parses generic parameters and where clauses by moving a shared Cursor forward, then prints the
// parameters back for impl headers. The skip functions check syntax and advance, and
// `c.since(start)` afterwards cuts out the tokens that were passed. Each parameter is split into a
// head, which keeps its bounds, and a separate default. The functions that take a TokenStream set
// up their own cursor and require it to reach the end, while those that take a Cursor leave the
// rest to their caller.
Result<GenericParamDecl> parse_generic_param_at(Cursor& c) {
  GenericParamDecl param;
  QV_TRY_ASSIGN(param.attrs, parse_outer_attrs(c));
  // Taken after the attributes, so that the head excludes them; impl_generics prints them
  // separately.
  size_t head_start = c.pos;
  if (c.is_lifetime()) {
    param.kind = GenericParamDecl::Kind::Lifetime;
    // A lifetime is two tokens, `'` and its name, so the name sits at offset 1 and must be read
    // before the cursor moves on.
    param.ident = *c.unwrapped().peek(1);
    c.bump_lifetime();
    param.lifetime = c.since(head_start);
    if (c.is_lone_colon()) {
      c.bump();
      QV_CHECK(skip_lifetime_bounds(c));
    }
    param.head = c.since(head_start);
    return param;
  }
  if (c.eat_ident("const")) {
    param.kind = GenericParamDecl::Kind::Const;
    QV_TRY_ASSIGN(param.ident, expect_name(c));
    QV_CHECK(expect_colon(c));
    QV_CHECK(skip_type(c));
    // Cut before the default, because Rust forbids defaults in impl headers. `const N: usize = 4`
    // gives the head `const N: usize` and the default tokens `= 4`, equals sign included.
    param.head = c.since(head_start);
    if (c.is_lone_eq()) {
      size_t default_start = c.pos;
      c.bump();
      QV_CHECK(skip_const_arg(c));
      param.default_tokens = c.since(default_start);
    }
    return param;
  }
  if (!at_name(c)) return error_expected(c, "generic parameter");
  param.kind = GenericParamDecl::Kind::Type;
  QV_TRY_ASSIGN(param.ident, expect_name(c));
  if (c.is_lone_colon()) {
    c.bump();
    QV_CHECK(skip_bound_list(c));
  }
  param.head = c.since(head_start);
  if (c.is_lone_eq()) {
    size_t default_start = c.pos;
    c.bump();
    QV_CHECK(skip_type(c));
    param.default_tokens = c.since(default_start);
  }
  return param;
}

// A missing `<` is not an error: the list is empty and the cursor stays put.
Result<std::vector<GenericParamDecl>> parse_generic_params(Cursor& c) {
  std::vector<GenericParamDecl> params;
  if (!c.eat_punct('<')) return params;
  for (;;) {
    // Checking for `>` before each parameter accepts both `<>` and a trailing comma, as in `<T,>`.
    if (c.eat_punct('>')) return params;
    QV_TRY_ASSIGN(GenericParamDecl param, parse_generic_param_at(c));
    params.push_back(std::move(param));
    if (c.eat_punct(',')) continue;
    if (c.eat_punct('>')) return params;
    return error_expected(c, "`,` or `>`");
  }
}

Result<void> skip_where_predicate(Cursor& c) {
  if (c.is_lifetime()) {
    c.bump_lifetime();
    QV_CHECK(expect_colon(c));
    return skip_lifetime_bounds(c);
  }
  if (c.is_ident("for")) QV_CHECK(skip_for_binder(c));
  // As in the compiler, the bounded type may be a trait object with further
  // bounds (`dyn A + B: Trait`): the colon ends it.
  QV_CHECK(skip_type(c, /*allow_plus=*/true));
  QV_CHECK(expect_colon(c));
  return skip_bound_list(c);
}

Result<std::optional<WhereClause>> parse_where_clause(Cursor& c) {
  // Success with nullopt means there was no clause; a `where` with nothing after it still gives a
  // clause, with no predicates.
  if (!c.is_ident("where")) return std::optional<WhereClause>();
  WhereClause clause;
  clause.where_token = c.token();
  c.bump();
  size_t start = c.pos;
  while (!c.at_end() && !c.is_group(Delimiter::Brace) && !c.is_punct(';')) {
    size_t predicate_start = c.pos;
    QV_CHECK(skip_where_predicate(c));
    clause.predicates.push_back(BoundPredicate{c.since(predicate_start)});
    // Without a comma the clause is over, and whatever follows is left for the caller to judge.
    if (!c.eat_punct(',')) break;
  }
  // Unlike the separate predicates, this slice keeps the commas: `where T: A, U: B,` gives two
  // predicates and one run holding both commas.
  clause.predicate_tokens = c.since(start);
  return clause;
}

}  // namespace parse

namespace {

void push_params(TokenStream& out, const std::vector<GenericParamDecl>& params,
                 void (*push_one)(TokenStream&, const GenericParamDecl&)) {
  if (params.empty()) return;
  out.push_punct('<', Spacing::Alone, Span::call_site());
  // Shared by both passes, so that the comma between the last lifetime and the first other
  // parameter is not lost: `<T, 'a>` prints as `<'a, T>`.
  bool first = true;
  // Lifetimes must come first; the others keep their order.
  for (bool lifetimes : {true, false}) {
    for (const GenericParamDecl& p : params) {
      if ((p.kind == GenericParamDecl::Kind::Lifetime) != lifetimes) continue;
      if (!first) out.push_punct(',', Spacing::Alone, Span::call_site());
      first = false;
      push_one(out, p);
    }
  }
  out.push_punct('>', Spacing::Alone, Span::call_site());
}

}  // namespace

TokenStream GenericsDecl::impl_generics() const {
  TokenStream out;
  push_params(out, params, [](TokenStream& out, const GenericParamDecl& p) {
    for (const AttributeNode& attr : p.attrs) out.append(attr.tokens);
    out.append(p.head);
  });
  return out;
}

// Names only, for use as arguments: `<'a: 'b, T: Copy, const N: usize>` becomes `<'a, T, N>`. A
// lifetime needs its own slice because `ident` lacks the `'`.
TokenStream GenericsDecl::type_generics() const {
  TokenStream out;
  push_params(out, params, [](TokenStream& out, const GenericParamDecl& p) {
    if (p.kind == GenericParamDecl::Kind::Lifetime) {
      out.append(p.lifetime);
    } else {
      out.push_token(p.ident);
    }
  });
  return out;
}

Result<BoundPredicate> parse_where_predicate(const TokenStream& tokens) {
  parse::Nesting nesting;
  parse::Cursor c = parse::Cursor::over(tokens, nesting);
  QV_CHECK(parse::skip_where_predicate(c));
  // Leftover tokens are an error, so `T: A, U: B` is refused rather than cut to its first
  // predicate.
  QV_CHECK(parse::expect_end(c));
  return BoundPredicate{tokens};
}

Result<GenericParamDecl> parse_generic_param(const TokenStream& tokens) {
  parse::Nesting nesting;
  parse::Cursor c = parse::Cursor::over(tokens, nesting);
  QV_TRY_ASSIGN(GenericParamDecl param, parse::parse_generic_param_at(c));
  QV_CHECK(parse::expect_end(c));
  return param;
}

}  // namespace qv
