// The machinery shared by the parsers of `syntax.h`: a cursor over a token
// stream, error helpers, the nesting limit, and the internal recognisers of
// each node family.
//
// Recognisers (`skip_*`) advance a cursor over one construct and check its
// grammar without building anything; the public parsers run them and then
// copy the token range they covered into the node. A cursor is a small value
// copied to fork, so lookahead never needs to undo anything.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/syntax.h"
#include "platform/token.h"

namespace qv::parse {

// Input nests at most this deep: groups of every delimiter, the invisible
// one included, and the levels of types, bounds, expressions and attribute
// arguments that the parser descends into.
inline constexpr int kMaxNesting = 256;

// The nesting depth of one parse, shared by every fork of its cursors.
struct Nesting {
  int depth = 0;
};

// A position inside one level of a token stream: the token trees
// `[pos, end)` of `*stream`. `end_span` is where "unexpected end of input"
// errors point: the call site at top level, the closing delimiter inside a
// group.
struct Cursor {
  const TokenStream* stream = nullptr;
  size_t pos = 0;
  size_t end = 0;
  Span end_span = Span::call_site();
  Nesting* nesting = nullptr;

  // A cursor over all of `tokens`.
  static Cursor over(const TokenStream& tokens, Nesting& nesting) {
    return Cursor{&tokens, 0, tokens.size(), Span::call_site(), &nesting};
  }

  bool at_end() const { return pos >= end; }
  // The token `ahead` tokens (not trees) from here, or null past the end.
  // Only meaningful across punctuation and identifiers.
  const Token* peek(size_t ahead = 0) const {
    return pos + ahead < end ? &(*stream)[pos + ahead] : nullptr;
  }
  const Token& token() const { return (*stream)[pos]; }

  bool is_punct(char ch) const;
  // `chars` as one run of punctuation, every mark but the last joint
  // (`::`, `->`, `..=`).
  bool is_puncts(std::string_view chars) const;
  // A `:` that does not begin `::`.
  bool is_lone_colon() const;
  // A `=` that does not begin `==` or `=>`.
  bool is_lone_eq() const;
  bool is_ident() const;
  bool is_ident(std::string_view word) const;
  bool is_group(Delimiter delimiter) const;
  bool is_group() const;

  // A macro passes a `$x:lifetime` or `$x:literal` fragment on inside an
  // invisible group, which reads as what it holds: these accept a lifetime
  // or literal either bare or as the whole content of invisible groups.
  //
  // `'` followed by an identifier.
  bool is_lifetime() const;
  bool is_literal() const;
  // The literal token of `is_literal`.
  const Token& literal() const;
  // Steps over the lifetime of `is_lifetime`.
  void bump_lifetime();
  // For a cursor at an invisible group: a cursor over its content, inside
  // any further invisible groups that alone fill it. Otherwise this cursor.
  Cursor unwrapped() const;

  // Steps over one token tree.
  void bump() { pos = stream->tree_end(pos); }
  // Steps over `count` single tokens (punctuation and identifiers).
  void bump_tokens(size_t count) { pos += count; }
  bool eat_punct(char ch);
  bool eat_puncts(std::string_view chars);
  bool eat_ident(std::string_view word);

  // For a cursor at a group: a cursor over the group's inner tokens; this
  // cursor moves past the group.
  Cursor enter_group();
  // The tokens from `start` up to here.
  TokenStream since(size_t start) const { return stream->slice(start, pos); }
};

// Counts one level of nesting for as long as it lives.
class NestingGuard {
 public:
  explicit NestingGuard(const Cursor& c) : nesting_(*c.nesting) {
    ++nesting_.depth;
  }
  ~NestingGuard() { --nesting_.depth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

  bool too_deep() const { return nesting_.depth > kMaxNesting; }

 private:
  Nesting& nesting_;
};

// ---- Errors -----------------------------------------------------------------

// The current token as quoted in messages: "`x`", "`(`", "invisible group".
std::string describe(const Token& token);
// "expected WHAT" at the current token; "unexpected end of input, expected
// WHAT" at `end_span` when there is none.
Unexpected<ExpansionError> error_expected(const Cursor& c,
                                          std::string_view what);
// Like `error_expected`, naming the token found: "expected WHAT, found `x`".
Unexpected<ExpansionError> error_expected_found(const Cursor& c,
                                                std::string_view what);
Unexpected<ExpansionError> error_too_deep(const Cursor& c);
// "nesting too deep" at the first group that opens more than `kMaxNesting`
// groups deep in `tokens`.
Result<void> check_group_depth(const TokenStream& tokens);
// "unexpected token" unless the cursor is at its end.
Result<void> expect_end(const Cursor& c);
Result<void> expect_punct(Cursor& c, char ch);
// A `:` that does not begin `::`.
Result<void> expect_colon(Cursor& c);

// ---- Words ------------------------------------------------------------------

// A keyword that can never be an identifier (unless written raw).
bool is_reserved_word(std::string_view text);
// An identifier usable as a name: raw, or not a reserved word and not `_`.
bool is_name(const Token& token);
// Whether a name is here, bare or as the whole content of invisible groups.
bool at_name(const Cursor& c);
// Steps over the name of `at_name` and returns its identifier.
Result<Token> expect_name(Cursor& c);

// ---- Paths ------------------------------------------------------------------

enum class PathStyle : uint8_t {
  Type,  // generic arguments `<..>` or `::<..>`, and `(..) -> R`
  Expr,  // generic arguments only as `::<..>`
  Mod,   // no generic arguments
  Meta,  // no generic arguments; any identifier, keywords included
};

// Whether the cursor is at the start of a path of the given style.
bool at_path_start(const Cursor& c, PathStyle style);
// A path; fills `out` (tokens excepted) when given.
Result<void> skip_path(Cursor& c, PathStyle style, PathNode* out = nullptr);
// One segment, an identifier with its generic arguments.
Result<void> skip_path_segment(Cursor& c, PathStyle style,
                               PathNode* out = nullptr);
// The `:: segment` repetitions after a first segment.
Result<void> skip_path_tail(Cursor& c, PathStyle style,
                            PathNode* out = nullptr);
// `<T as Trait>::a::b` or `<T>::a`.
Result<void> skip_qualified_path(Cursor& c, PathStyle style);
// `<...>` generic arguments, the cursor at the `<`.
Result<void> skip_angle_args(Cursor& c);

// ---- Types and bounds -------------------------------------------------------

// One type. `allow_plus` lets a trait object or bare trait path take further
// `+ Bound`s; it is off where `+` would be ambiguous (after `&`, `as`, `->`).
Result<void> skip_type(Cursor& c, bool allow_plus = true);
// What may follow a path that starts a type: `!(...)` making it a macro
// invocation, or `+ Bound`s making it a bare trait object.
Result<void> skip_type_after_path(Cursor& c, bool allow_plus);
// `dyn` starting a trait object (not a path named `dyn`).
bool at_dyn_object(const Cursor& c);
// `'a`.
Result<void> skip_lifetime(Cursor& c);
// `for<'a, 'b>`.
Result<void> skip_for_binder(Cursor& c);
// Bounds separated by `+`, as after `T:` (none at all and a trailing `+`
// allowed).
Result<void> skip_bound_list(Cursor& c);
// Lifetimes separated by `+`, as after `'a:` (none and a trailing `+`
// allowed).
Result<void> skip_lifetime_bounds(Cursor& c);

// ---- Expressions ------------------------------------------------------------

struct ExprOptions {
  // In the head of `if`, `while`, `match` and `for`: `Path { .. }` is not a
  // struct literal there.
  bool no_struct = false;
};

// One expression, up to the first token that cannot continue it (a
// top-level `,`, `;`, `=>` or the end).
Result<void> skip_expr(Cursor& c, ExprOptions options = {});
// A constant generic argument or const-parameter default: a literal, `-`
// literal, `true`/`false`, a block, an invisible group or a path.
Result<void> skip_const_arg(Cursor& c);
// Whether a constant argument starts here (a path aside).
bool at_const_arg_start(const Cursor& c);
ExprNode expr_node(TokenStream tokens);

// ---- Attributes, visibility, generics ---------------------------------------

Result<std::vector<AttributeNode>> parse_outer_attrs(Cursor& c);
Result<VisibilityNode> parse_visibility_at(Cursor& c);
Result<GenericParamDecl> parse_generic_param_at(Cursor& c);
// `<params>` when the cursor is at `<`; no parameters otherwise.
Result<std::vector<GenericParamDecl>> parse_generic_params(Cursor& c);
// `where predicates` when the cursor is at `where`; none otherwise. The
// clause ends before `{`, `;` or the end.
Result<std::optional<WhereClause>> parse_where_clause(Cursor& c);
Result<void> skip_where_predicate(Cursor& c);

}  // namespace qv::parse
