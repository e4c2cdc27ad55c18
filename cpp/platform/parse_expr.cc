// Expressions, read without precedence: only their extent matters, so an
// expression is operands joined by binary operators, each operand an atom
// with its prefix and postfix operators. The contents of groups (blocks,
// parentheses, brackets) are not looked into.
#include <array>

#include "platform/parser.h"

namespace qv {
namespace parse {
namespace {

// Binary and assignment operators, longest first.
constexpr std::array<std::string_view, 29> kBinaryOps = {
    "<<=", ">>=", "&&", "||", "<<", ">>", "==", "!=", "<=", ">=",
    "+=",  "-=",  "*=", "/=", "%=", "^=", "&=", "|=", "+",  "-",
    "*",   "/",   "%",  "^",  "&",  "|",  "<",  ">",  "="};

// Keywords that begin an expression.
constexpr std::array<std::string_view, 19> kExprKeywords = {
    "if",   "match",  "loop",  "while",    "for",  "unsafe", "const",
    "move", "return", "break", "continue", "true", "false",  "self",
    "Self", "super",  "crate", "let",      "_"};

// `self`, `Self`, `super` and `crate` are in the table so that can_start_operand accepts them,
// although skip_atom reads them as paths. `let` never reaches skip_atom, because skip_operand
// takes it first.
bool is_expr_keyword(const Token& token) {
  for (std::string_view word : kExprKeywords) {
    if (token.is_ident(word)) return true;
  }
  return false;
}

// The number of tokens of the binary operator here; 0 when there is none.
size_t binary_op_len(const Cursor& c) {
  // The first match wins, so the table's order matters: if `<<` stood before `<<=`, `a <<= b`
  // would give 2 and leave an `=` where the next operand must start.
  for (std::string_view op : kBinaryOps) {
    if (!c.is_puncts(op)) continue;
    // `=>` and `->` are tokens of their own, not `=` or `-` and more.
    const Token& last = *c.peek(op.size() - 1);
    const Token* next = c.peek(op.size());
    // In a match arm `a => b` the `=` is joined to a `>`, so the result is 0 and skip_expr stops
    // after `a`. A `-` standing apart from the `>` still counts as a minus.
    if (op.size() == 1 && last.spacing() == Spacing::Joint && next != nullptr &&
        next->is_punct('>') && (op == "=" || op == "-")) {
      return 0;
    }
    return op.size();
  }
  return 0;
}

// The number of tokens of the range operator here, 0 when there is none. Callers use it both as
// the test and as the count to step over. The longer forms are tried first, so `..=` is not cut to
// `..`, and `...` is refused outright.
size_t range_op_len(const Cursor& c) {
  if (c.is_puncts("...")) return 0;
  if (c.is_puncts("..=")) return 3;
  if (c.is_puncts("..")) return 2;
  return 0;
}

// Decides whether an optional operand is present: the end of a range, or the value of a `return`
// or `break`. It only looks and never moves the cursor.
bool can_start_operand(const Cursor& c, ExprOptions options) {
  if (c.at_end()) return false;
  const Token& t = c.token();
  switch (t.kind()) {
    case TokenKind::Literal:
      return true;
    case TokenKind::Open:
      // Under no_struct a brace belongs to the enclosing construct. In `for i in 0.. {}` the `{}`
      // must stay behind as the loop's body and not become the range's end.
      return !(t.delimiter() == Delimiter::Brace && options.no_struct);
    case TokenKind::Close:
      return false;
    case TokenKind::Ident:
      // A raw identifier is a plain name even when its text is a keyword. Otherwise a reserved
      // word counts only if it is in kExprKeywords.
      return t.raw() || !is_reserved_word(t.text()) || is_expr_keyword(t);
    case TokenKind::Punct:
      break;
  }
  switch (t.ch()) {
    case '-':
    case '!':
    case '*':
    case '&':
    case '|':
    case '<':
      return true;
    // A quote starts an operand only as a label, as in `'a: loop {}`.
    case '\'':
      return c.is_lifetime();
    case '.':
      return range_op_len(c) != 0;
    case ':':
      return c.is_puncts("::");
    default:
      return false;
  }
}

// Steps over the brace group as one unit, so mistakes inside a block are not reported here.
Result<void> expect_block(Cursor& c) {
  if (!c.is_group(Delimiter::Brace)) return error_expected(c, "`{`");
  c.bump();
  return {};
}

// The pattern of a `let`, up to and including its `=`.
Result<void> skip_let_pattern(Cursor& c) {
  size_t start = c.pos;
  while (!c.at_end()) {
    // `..=`, `<=` and the like end in `=` without being the `let`'s.
    bool glued = c.pos > start &&
                 (*c.stream)[c.pos - 1].kind() == TokenKind::Punct &&
                 (*c.stream)[c.pos - 1].spacing() == Spacing::Joint;
    // In `let 0..=9 = x` the first `=` follows a joined `.`, so it is glued and passed over. The
    // second follows `9` and ends the pattern.
    if (c.is_lone_eq() && !glued) {
      if (c.pos == start) return error_expected(c, "pattern");
      c.bump();
      return {};
    }
    c.bump();
  }
  return error_expected(c, "`=`");
}

// The pattern of a `for`, up to and including its `in`.
Result<void> skip_for_pattern(Cursor& c) {
  // Keeps the starting place so that `for in x` is reported as a missing pattern. An `in` inside a
  // group does not end the search, since groups are stepped over whole.
  size_t start = c.pos;
  while (!c.at_end() && !c.is_ident("in")) c.bump();
  if (c.pos == start) return error_expected(c, "pattern");
  if (!c.eat_ident("in")) return error_expected(c, "`in`");
  return {};
}

// `|a, b| body`, `|| -> T { ... }`; the cursor at the first `|`.
Result<void> skip_closure(Cursor& c, ExprOptions options) {
  // An empty parameter list is two adjacent bars and is taken at once. Otherwise the parameters
  // run to the next `|` outside any group, and their patterns and types are not checked.
  if (!c.eat_puncts("||")) {
    c.bump();
    while (!c.at_end() && !c.is_punct('|')) c.bump();
    QV_CHECK(expect_punct(c, '|'));
  }
  // Once a return type is written, the body must be a block. Without one, the body is a whole
  // expression, so `|x| x + 1` ends after the `1`.
  if (c.eat_puncts("->")) {
    QV_CHECK(skip_type(c, /*allow_plus=*/false));
    return expect_block(c);
  }
  return skip_expr(c, options);
}

// `if c {} else if d {} else {}`, iteratively over the chain.
Result<void> skip_if(Cursor& c) {
  c.bump();
  // Without no_struct, `if a { b }` would read `a { b }` as a struct literal, and the expect_block
  // that follows would find no block.
  QV_CHECK(skip_expr(c, {.no_struct = true}));
  QV_CHECK(expect_block(c));
  // Looping keeps a long chain of `else if` from adding a level of nesting for each link. A plain
  // `else` takes its block and ends the chain.
  while (c.eat_ident("else")) {
    if (!c.eat_ident("if")) return expect_block(c);
    QV_CHECK(skip_expr(c, {.no_struct = true}));
    QV_CHECK(expect_block(c));
  }
  return {};
}

// After a path: a macro call `m!(...)` or a struct literal `P { ... }`.
Result<void> skip_path_expr_rest(Cursor& c, ExprOptions options) {
  const Token* next = c.peek(1);
  // The group after `!` tells a macro call from a comparison: in `a != b` an `=` follows, so
  // nothing is taken here and binary_op_len later reads `!=`.
  if (c.is_punct('!') && next != nullptr && next->is_open() &&
      next->delimiter() != Delimiter::None) {
    c.bump();
    c.bump();
  } else if (c.is_group(Delimiter::Brace) && !options.no_struct) {
    c.bump();
  }
  return {};
}

// The loops and blocks that may carry a label, the cursor at their keyword
// or brace.
Result<void> skip_loop_or_block(Cursor& c) {
  // skip_atom takes an unlabelled block by itself, so this branch serves labelled ones such as
  // `'a: { ... }`.
  if (c.is_group(Delimiter::Brace)) {
    c.bump();
    return {};
  }
  if (c.eat_ident("loop")) return expect_block(c);
  if (c.eat_ident("while")) {
    QV_CHECK(skip_expr(c, {.no_struct = true}));
    return expect_block(c);
  }
  if (c.eat_ident("for")) {
    QV_CHECK(skip_for_pattern(c));
    QV_CHECK(skip_expr(c, {.no_struct = true}));
    return expect_block(c);
  }
  return error_expected(c, "`loop`, `while`, `for` or `{`");
}

// `return`, `break 'a value`, `continue 'a`.
Result<void> skip_jump(Cursor& c, ExprOptions options) {
  // Both answers are read before the keyword is stepped over. `return` takes only a value,
  // `continue` only a label, and `break` may take both.
  bool takes_label = !c.is_ident("return");
  bool takes_value = !c.is_ident("continue");
  c.bump();
  if (takes_label && c.is_lifetime()) c.bump_lifetime();
  // The value is optional: before a comma, a closing token or the end of input the jump stands
  // alone.
  if (takes_value && can_start_operand(c, options)) {
    return skip_expr(c, options);
  }
  return {};
}

// `async {}`, `async move {}`, `async |x| ...`.
bool at_async_expr(const Cursor& c) {
  // `async` is not in kExprKeywords, so it needs this look ahead. When none of these tokens
  // follows, skip_atom may still read it as an ordinary path.
  const Token* next = c.peek(1);
  if (!c.is_ident("async") || next == nullptr) return false;
  return next->is_ident("move") || next->is_punct('|') ||
         next->is_open(Delimiter::Brace);
}

// The helpers for `if`, loops and jumps expect the keyword still at the cursor, so those are
// tested with is_ident. The other keywords are consumed here, before what must follow them is
// checked.
Result<void> skip_keyword_atom(Cursor& c, ExprOptions options) {
  if (c.is_ident("true") || c.is_ident("false") || c.is_ident("_")) {
    c.bump();
    return {};
  }
  if (c.is_ident("if")) return skip_if(c);
  if (c.is_ident("loop") || c.is_ident("while") || c.is_ident("for")) {
    return skip_loop_or_block(c);
  }
  if (c.eat_ident("match")) {
    QV_CHECK(skip_expr(c, {.no_struct = true}));
    return expect_block(c);
  }
  if (c.eat_ident("unsafe") || c.eat_ident("const")) return expect_block(c);
  if (c.is_ident("return") || c.is_ident("break") || c.is_ident("continue")) {
    return skip_jump(c, options);
  }
  if (c.eat_ident("async")) {
    c.eat_ident("move");
    if (c.is_punct('|')) return skip_closure(c, options);
    return expect_block(c);
  }
  if (c.eat_ident("move")) {
    if (!c.is_punct('|')) return error_expected(c, "`|`");
    return skip_closure(c, options);
  }
  return error_expected_found(c, "expression");
}

// One atom: a literal, path, group, block, closure, control-flow
// expression or macro call.
Result<void> skip_atom(Cursor& c, ExprOptions options) {
  if (c.at_end()) return error_expected(c, "expression");
  if (c.is_lifetime()) {
    c.bump_lifetime();
    QV_CHECK(expect_colon(c));
    return skip_loop_or_block(c);
  }
  const Token& t = c.token();
  // Any group is a complete atom. This includes a brace under no_struct, where it is a block: the
  // option only bars struct literals after a path and braces as optional operands.
  if (t.is_literal() || t.is_open()) {
    c.bump();
    return {};
  }
  if (t.is_punct('|')) return skip_closure(c, options);
  if (t.is_punct('<')) {
    QV_CHECK(skip_qualified_path(c, PathStyle::Expr));
    return skip_path_expr_rest(c, options);
  }
  // Keywords that can also start a path are left to the path branch below, so `self.x` and
  // `crate::f()` are read as a path with postfix operators.
  if (at_async_expr(c) || (t.is_ident() && !t.raw() && is_expr_keyword(t) &&
                           !at_path_start(c, PathStyle::Expr))) {
    return skip_keyword_atom(c, options);
  }
  if (at_path_start(c, PathStyle::Expr)) {
    QV_CHECK(skip_path(c, PathStyle::Expr));
    return skip_path_expr_rest(c, options);
  }
  return error_expected_found(c, "expression");
}

// `?`, `.field`, `.0`, `.method::<T>(...)`, `.await`, calls and indexing.
Result<void> skip_postfix(Cursor& c) {
  for (;;) {
    if (c.eat_punct('?')) continue;
    if (c.is_group(Delimiter::Parenthesis) || c.is_group(Delimiter::Bracket)) {
      c.bump();
      continue;
    }
    // The two dots of `a..b` are a range for skip_expr to handle, not a field access.
    if (!c.is_punct('.') || c.is_puncts("..")) return {};
    c.bump();
    // Any literal passes as a tuple index, so `t.0.1` is accepted whether `0.1` arrives as one
    // literal or as two with a dot between.
    if (c.is_literal()) {
      c.bump();
      continue;
    }
    if (!c.is_ident()) return error_expected(c, "field or method name");
    c.bump();
    if (c.eat_puncts("::")) {
      QV_CHECK(skip_angle_args(c));
      // Generic arguments after a method name must be followed by a call. The parentheses are only
      // checked here and are taken by the next round of the loop.
      if (!c.is_group(Delimiter::Parenthesis)) return error_expected(c, "`(`");
    }
  }
}

// Prefix operators (and `let PAT =`, and ranges with no start) followed by
// an atom and its postfix operators. A range prefix may stand alone.
Result<void> skip_operand(Cursor& c, ExprOptions options) {
  for (;;) {
    if (c.eat_punct('-') || c.eat_punct('!') || c.eat_punct('*')) continue;
    // One `&` is taken per round, so `&&x` is two borrows. After it, `raw` is part of the operator
    // only before `const` or `mut`; otherwise it is a variable named `raw`.
    if (c.eat_punct('&')) {
      const Token* next = c.peek(1);
      if (c.is_ident("raw") && next != nullptr &&
          (next->is_ident("const") || next->is_ident("mut"))) {
        c.bump_tokens(2);
      } else {
        c.eat_ident("mut");
      }
      continue;
    }
    // After the pattern and its `=` the loop goes on to the matched value. In `let A = x && let B
    // = y`, skip_expr joins the two halves at `&&`, and the second `let` starts a new operand.
    if (c.eat_ident("let")) {
      QV_CHECK(skip_let_pattern(c));
      continue;
    }
    if (size_t n = range_op_len(c)) {
      c.bump_tokens(n);
      if (!can_start_operand(c, options)) return {};
      continue;
    }
    break;
  }
  QV_CHECK(skip_atom(c, options));
  return skip_postfix(c);
}

bool at_const_literal(const Cursor& c) {
  return c.is_literal() || c.is_ident("true") || c.is_ident("false");
}

}  // namespace

// Reads operand, operator, operand and so on, and leaves the cursor on the first token that cannot
// continue the expression. Success therefore does not mean that all the input was read: a caller
// that needs that must check the end itself. The guard limits how deeply these calls may nest.
Result<void> skip_expr(Cursor& c, ExprOptions options) {
  NestingGuard guard(c);
  if (guard.too_deep()) return error_too_deep(c);
  for (;;) {
    QV_CHECK(skip_operand(c, options));
    while (c.eat_ident("as")) QV_CHECK(skip_type(c, /*allow_plus=*/false));
    // A range may lack its end, so `a..` is complete when no operand can start next.
    if (size_t n = range_op_len(c)) {
      c.bump_tokens(n);
      if (!can_start_operand(c, options)) return {};
      continue;
    }
    // A binary operator requires another operand, so `a +` fails in the next skip_operand.
    if (size_t n = binary_op_len(c)) {
      c.bump_tokens(n);
      continue;
    }
    return {};
  }
}

// A constant given by a bare name, such as `N`, is not recognised here because it looks just like
// a type. skip_generic_arg then reads it as one.
bool at_const_arg_start(const Cursor& c) {
  if (at_const_literal(c) || c.is_group(Delimiter::Brace)) return true;
  const Token* next = c.peek(1);
  return c.is_punct('-') && next != nullptr && next->is_literal();
}

// Accepts more than at_const_arg_start does: an invisible group or a path may also be the
// constant. After a minus only a literal will do, so `-N` is an error.
Result<void> skip_const_arg(Cursor& c) {
  if (at_const_literal(c) || c.is_group(Delimiter::Brace) ||
      c.is_group(Delimiter::None)) {
    c.bump();
    return {};
  }
  if (c.is_punct('-')) {
    c.bump();
    if (!c.is_literal()) return error_expected(c, "literal");
    c.bump();
    return {};
  }
  if (!at_path_start(c, PathStyle::Expr)) {
    return error_expected_found(c, "constant");
  }
  return skip_path(c, PathStyle::Expr);
}

// Sorts out plain literals and leaves every other expression with its default kind. `t` must refer
// to node.tokens, because the parameter has been moved from by then.
ExprNode expr_node(TokenStream tokens) {
  ExprNode node;
  node.tokens = std::move(tokens);
  const TokenStream& t = node.tokens;
  if (t.size() == 1 && t[0].is_literal()) {
    if ((node.int_lit = parse_int_literal(t[0]))) {
      node.kind = ExprNode::Kind::IntLit;
    } else if ((node.str_lit = parse_str_literal(t[0]))) {
      node.kind = ExprNode::Kind::StrLit;
    }
  } else if (t.size() == 2 && t[0].is_punct('-') && t[1].is_literal()) {
    // The sign is kept only in the kind: `-5` becomes NegIntLit with the literal `5` in int_lit.
    if ((node.int_lit = parse_int_literal(t[1]))) {
      node.kind = ExprNode::Kind::NegIntLit;
    }
  }
  return node;
}

}  // namespace parse

Result<ExprNode> parse_expr(const TokenStream& tokens, Span end_span) {
  parse::Nesting nesting;
  parse::Cursor c = parse::Cursor::over(tokens, nesting);
  c.end_span = end_span;
  QV_CHECK(parse::skip_expr(c));
  // For `a b`, skip_expr succeeds after `a`, and this check turns the leftover `b` into an error.
  QV_CHECK(parse::expect_end(c));
  return parse::expr_node(tokens);
}

// Null when the stream is empty or holds anything besides one literal, as in `-1` or `1 2`. The
// pointer refers into `tokens`, so it is valid only while that stream lives.
const Token* literal_of(const TokenStream& tokens) {
  parse::Nesting nesting;
  parse::Cursor c = parse::Cursor::over(tokens, nesting);
  if (!c.is_literal()) return nullptr;
  const Token* literal = &c.literal();
  c.bump();
  return c.at_end() ? literal : nullptr;
}

}  // namespace qv
