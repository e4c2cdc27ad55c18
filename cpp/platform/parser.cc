#include "platform/parser.h"

#include <algorithm>
#include <array>

namespace qv::parse {

bool Cursor::is_punct(char ch) const {
  return !at_end() && token().is_punct(ch);
}

bool Cursor::is_puncts(std::string_view chars) const {
  for (size_t i = 0; i < chars.size(); ++i) {
    const Token* t = peek(i);
    if (t == nullptr || !t->is_punct(chars[i])) return false;
    if (i + 1 < chars.size() && t->spacing() != Spacing::Joint) return false;
  }
  return true;
}

bool Cursor::is_lone_colon() const { return is_punct(':') && !is_puncts("::"); }

bool Cursor::is_lone_eq() const {
  return is_punct('=') && !is_puncts("==") && !is_puncts("=>");
}

bool Cursor::is_ident() const { return !at_end() && token().is_ident(); }

bool Cursor::is_ident(std::string_view word) const {
  return !at_end() && token().is_ident(word);
}

bool Cursor::is_literal() const { return !at_end() && token().is_literal(); }

bool Cursor::is_group(Delimiter delimiter) const {
  return !at_end() && token().is_open(delimiter);
}

bool Cursor::is_group() const { return !at_end() && token().is_open(); }

bool Cursor::is_lifetime() const {
  const Token* next = peek(1);
  return is_punct('\'') && next != nullptr && next->is_ident();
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
  static constexpr std::array<std::string_view, 4> kOpen = {"`(`", "`{`", "`[`",
                                                            ""};
  static constexpr std::array<std::string_view, 4> kClose = {"`)`", "`}`",
                                                             "`]`", ""};
  if (token.delimiter() == Delimiter::None) return "invisible group";
  size_t d = static_cast<size_t>(token.delimiter());
  return std::string(token.is_open() ? kOpen[d] : kClose[d]);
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
  std::string found = c.is_lifetime() ? backticked("'", c.peek(1)->text())
                                      : describe(c.token());
  return fail(c.token().span(),
              "expected " + std::string(what) + ", found " + found);
}

Unexpected<ExpansionError> error_too_deep(const Cursor& c) {
  return fail(c.at_end() ? c.end_span : c.token().span(), "nesting too deep");
}

Result<void> expect_end(const Cursor& c) {
  if (!c.at_end()) return fail(c.token().span(), "unexpected token");
  return {};
}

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

bool is_reserved_word(std::string_view text) {
  return std::find(kReservedWords.begin(), kReservedWords.end(), text) !=
         kReservedWords.end();
}

bool is_name(const Token& token) {
  if (!token.is_ident()) return false;
  return token.raw() || !is_reserved_word(token.text());
}

Result<Token> expect_name(Cursor& c) {
  if (c.at_end() || !is_name(c.token())) {
    return error_expected(c, "identifier");
  }
  Token name = c.token();
  c.bump();
  return name;
}

}  // namespace qv::parse
