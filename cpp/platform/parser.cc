// The parser's cursor over a token stream (invisible groups looked through,
// groups entered, the nesting limit), the errors of what a parse expected,
// and names as opposed to reserved words.
#include "platform/parser.h"

#include <algorithm>
#include <array>

namespace qv::parse {

// The end test has to come first, here and in the identifier and group tests below: `token()`
// indexes the stream without checking `end`.
bool Cursor::is_punct(char ch) const {
  return !at_end() && token().is_punct(ch);
}

// The spacing of the last mark is not looked at, so a shorter run also matches the start of a
// longer one: `..` matches at `..=`, and a caller that tells them apart must try the longer first.
// An empty `chars` matches anywhere, even at the end.
bool Cursor::is_puncts(std::string_view chars) const {
  for (size_t i = 0; i < chars.size(); ++i) {
    const Token* t = peek(i);
    if (t == nullptr || !t->is_punct(chars[i])) return false;
    if (i + 1 < chars.size() && t->spacing() != Spacing::Joint) return false;
  }
  return true;
}

// Spacing decides: in `: :` the first mark is not joint, so it counts as a lone colon.
bool Cursor::is_lone_colon() const { return is_punct(':') && !is_puncts("::"); }

bool Cursor::is_lone_eq() const {
  return is_punct('=') && !is_puncts("==") && !is_puncts("=>");
}

bool Cursor::is_ident() const { return !at_end() && token().is_ident(); }

bool Cursor::is_ident(std::string_view word) const {
  return !at_end() && token().is_ident(word);
}

bool Cursor::is_group(Delimiter delimiter) const {
  return !at_end() && token().is_open(delimiter);
}

bool Cursor::is_group() const { return !at_end() && token().is_open(); }

namespace {

bool at_bare_lifetime(const Cursor& c) {
  const Token* next = c.peek(1);
  return c.is_punct('\'') && next != nullptr && next->is_ident();
}

// Whether `held`, which `outer.unwrapped()` gave, is `count` tokens that
// fill the invisible groups around them; true when there are no groups.
bool holds_only(const Cursor& outer, const Cursor& held, size_t count) {
  // A bare token may have siblings after it, so the count matters only once a group was entered,
  // which shows as a moved `pos`. For `'a` in a group opening at 3, `held` is `[4, 6)` and 6 - 4
  // is 2.
  return held.pos == outer.pos || held.end - held.pos == count;
}

// Takes the cursor by value because `enter_group` moves the one it is called on; the caller's
// stays at the group.
Cursor inside_group(Cursor c) { return c.enter_group(); }

}  // namespace

Cursor Cursor::unwrapped() const {
  if (!is_group(Delimiter::None)) return *this;
  Cursor held = inside_group(*this);
  // Goes deeper only while the inner group ends where its parent's content ends. With opens at 0
  // and 1, a name at 2 and closes at 3 and 4, `held` is `[1, 4)`, `tree_end(1)` is 4, and the
  // result is `[2, 3)`. An empty group gives a cursor already at its end, so callers must test
  // `at_end()` before reading a token.
  while (held.is_group(Delimiter::None) &&
         held.stream->tree_end(held.pos) == held.end) {
    held = inside_group(held);
  }
  return held;
}

bool Cursor::is_lifetime() const {
  Cursor held = unwrapped();
  return at_bare_lifetime(held) && holds_only(*this, held, 2);
}

bool Cursor::is_literal() const {
  Cursor held = unwrapped();
  return !held.at_end() && held.token().is_literal() &&
         holds_only(*this, held, 1);
}

// Call only after `is_literal()` holds, as nothing is checked here. The reference points into the
// stream, so it outlives the temporary cursor.
const Token& Cursor::literal() const { return unwrapped().token(); }

void Cursor::bump_lifetime() {
  if (is_group(Delimiter::None)) {
    bump();
  } else {
    // A bare lifetime is two trees, the mark and the identifier, so a single `bump()` would stop
    // between them.
    bump_tokens(2);
  }
}

bool Cursor::eat_punct(char ch) {
  if (!is_punct(ch)) return false;
  ++pos;
  return true;
}

bool Cursor::eat_puncts(std::string_view chars) {
  if (!is_puncts(chars)) return false;
  pos += chars.size();
  return true;
}

bool Cursor::eat_ident(std::string_view word) {
  if (!is_ident(word)) return false;
  ++pos;
  return true;
}

// The cursor must be at a group's opening token. For a group at 4 with 3 inner tokens, `close` is
// 8, the result covers `[5, 8)` and this cursor moves to 9. The nesting counter is passed on but
// not raised; that is left to `NestingGuard`.
Cursor Cursor::enter_group() {
  const Token& open = token();
  size_t close = pos + 1 + open.inner_len();
  Cursor inner{stream, pos + 1, close, (*stream)[close].span(), nesting};
  bump();
  return inner;
}

// `prefix` and `text` in backticks.
std::string backticked(std::string_view prefix, std::string_view text) {
  std::string out = "`";
  out += prefix;
  out += text;
  out += '`';
  return out;
}

std::string describe(const Token& token) {
  switch (token.kind()) {
    case TokenKind::Ident:
      return backticked(token.raw() ? "r#" : "", token.text());
    case TokenKind::Punct:
      return std::string{'`', token.ch(), '`'};
    case TokenKind::Literal:
      return backticked("", token.text());
    case TokenKind::Open:
    case TokenKind::Close:
      break;
  }
  const bool open = token.is_open();
  switch (token.delimiter()) {
    case Delimiter::Parenthesis:
      return open ? "`(`" : "`)`";
    case Delimiter::Brace:
      return open ? "`{`" : "`}`";
    case Delimiter::Bracket:
      return open ? "`[`" : "`]`";
    case Delimiter::None:
      return "invisible group";
  }
  return {};
}

Unexpected<ExpansionError> error_expected(const Cursor& c,
                                          std::string_view what) {
  if (c.at_end()) {
    return fail(c.end_span,
                "unexpected end of input, expected " + std::string(what));
  }
  return fail(c.token().span(), "expected " + std::string(what));
}

Unexpected<ExpansionError> error_expected_found(const Cursor& c,
                                                std::string_view what) {
  if (c.at_end()) return error_expected(c, what);
  // `describe` would show only the `'` of a lifetime, or "invisible group" for a wrapped one, so
  // the name is read from the unwrapped cursor. `is_lifetime()` guarantees that `peek(1)` is not
  // null.
  std::string found = c.is_lifetime()
                          ? backticked("'", c.unwrapped().peek(1)->text())
                          : describe(c.token());
  return fail(c.token().span(),
              "expected " + std::string(what) + ", found " + found);
}

Unexpected<ExpansionError> error_too_deep(const Cursor& c) {
  return fail(c.at_end() ? c.end_span : c.token().span(), "nesting too deep");
}

// A flat loop over the tokens, so deep input costs no call stack here. Closing tokens lower the
// depth, so siblings such as `()()` stay at 1; 256 nested groups pass and the 257th open fails.
Result<void> check_group_depth(const TokenStream& tokens) {
  int depth = 0;
  for (const Token& token : tokens.tokens()) {
    if (token.is_open() && ++depth > kMaxNesting) {
      return fail(token.span(), "nesting too deep");
    }
    if (token.is_close()) --depth;
  }
  return {};
}

Result<void> expect_end(const Cursor& c) {
  if (!c.at_end()) return fail(c.token().span(), "unexpected token");
  return {};
}

// On failure the cursor has not moved, which also holds for `expect_colon` and `expect_name`.
Result<void> expect_punct(Cursor& c, char ch) {
  if (!c.eat_punct(ch)) {
    return error_expected(c, std::string{'`', ch, '`'});
  }
  return {};
}

Result<void> expect_colon(Cursor& c) {
  if (!c.is_lone_colon()) return error_expected(c, "`:`");
  c.bump();
  return {};
}

namespace {

// Strict and reserved keywords of every edition; the words that became
// keywords in later editions (`async`, `await`, `dyn`, `try`, `gen`) stay
// usable as names, as they are in older editions.
constexpr std::array<std::string_view, 48> kReservedWords = {
    "Self",     "_",        "abstract", "as",    "become", "box",    "break",
    "const",    "continue", "crate",    "do",    "else",   "enum",   "extern",
    "false",    "final",    "fn",       "for",   "if",     "impl",   "in",
    "let",      "loop",     "macro",    "match", "mod",    "move",   "mut",
    "override", "priv",     "pub",      "ref",   "return", "self",   "static",
    "struct",   "super",    "trait",    "true",  "type",   "typeof", "unsafe",
    "unsized",  "use",      "virtual",  "where", "while",  "yield"};

}  // namespace

// The match is exact and case-sensitive, hence both `Self` and `self` in the table. `_` is listed
// too, which is how `is_name` turns it down.
bool is_reserved_word(std::string_view text) {
  return std::find(kReservedWords.begin(), kReservedWords.end(), text) !=
         kReservedWords.end();
}

bool is_name(const Token& token) {
  if (!token.is_ident()) return false;
  return token.raw() || !is_reserved_word(token.text());
}

bool at_name(const Cursor& c) {
  Cursor held = c.unwrapped();
  return !held.at_end() && is_name(held.token()) && holds_only(c, held, 1);
}

Result<Token> expect_name(Cursor& c) {
  if (!at_name(c)) return error_expected(c, "identifier");
  // Copied before the bump, while the cursor is still at the name. The caller gets the bare
  // identifier even when the cursor then steps over a whole invisible group.
  Token name = c.unwrapped().token();
  c.bump();
  return name;
}

}  // namespace qv::parse
