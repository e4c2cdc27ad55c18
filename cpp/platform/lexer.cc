// The lexer: source text into tokens with input spans, doc comments into
// `#[doc]` attributes, and errors at the position where lexing stopped.
#include "platform/lexer.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/escape.h"
#include "platform/punct.h"
#include "platform/unicode.h"

namespace qv {
namespace {

// `text` in backticks, for messages.
std::string backticked(std::string_view text) {
  std::string out = "`";
  out += text;
  out += '`';
  return out;
}

// ---- Characters -------------------------------------------------------------

// What `decode_at` gives past the end of the text.
constexpr char32_t kEnd = 0xFFFFFFFF;

struct Decoded {
  char32_t cp;
  size_t len;
};

// The code point at `offset` of text already checked to be valid UTF-8.
Decoded decode_at(std::string_view text, size_t offset) {
  if (offset >= text.size()) return {kEnd, 0};
  unsigned char lead = text[offset];
  if (lead < 0x80) return {lead, 1};
  size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (offset + len > text.size()) return {kEnd, 0};
  char32_t cp = lead & (0x3F >> (len - 1));
  for (size_t k = 1; k < len; ++k) {
    cp = (cp << 6) | (static_cast<unsigned char>(text[offset + k]) & 0x3F);
  }
  return {cp, len};
}

// The offset of the first byte that does not start a well-formed UTF-8
// sequence (overlong forms, surrogates and values past U+10FFFF included).
std::optional<size_t> find_invalid_utf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = text[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t len = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      len = 2, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      len = 3, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      len = 4, min = 0x10000;
    } else {
      return i;
    }
    if (i + len > text.size()) return i;
    char32_t cp = lead & (0x3F >> (len - 1));
    for (size_t k = 1; k < len; ++k) {
      unsigned char next = text[i + k];
      if ((next & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += len;
  }
  return std::nullopt;
}

bool is_whitespace(char32_t c) {
  switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case 0x85:
    case 0x200E:
    case 0x200F:
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return false;
  }
}

bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

bool is_hex_digit(char32_t c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_ident_start(char32_t c) { return c == '_' || is_xid_start(c); }

bool is_ident_continue(char32_t c) { return is_xid_continue(c); }

// The characters lexed as punctuation marks, to which a preceding mark glues
// (`'` only ever starts a lifetime or a literal, so it is not among them).
bool lexes_as_punct(char32_t c) { return c != '\'' && is_punct_char(c); }

std::optional<Delimiter> opening_delimiter(char32_t c) {
  switch (c) {
    case '(':
      return Delimiter::Parenthesis;
    case '[':
      return Delimiter::Bracket;
    case '{':
      return Delimiter::Brace;
    default:
      return std::nullopt;
  }
}

std::optional<Delimiter> closing_delimiter(char32_t c) {
  switch (c) {
    case ')':
      return Delimiter::Parenthesis;
    case ']':
      return Delimiter::Bracket;
    case '}':
      return Delimiter::Brace;
    default:
      return std::nullopt;
  }
}

std::string opening_text(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return "(";
    case Delimiter::Bracket:
      return "[";
    case Delimiter::Brace:
      return "{";
    case Delimiter::None:
      break;
  }
  return "";
}

std::string closing_text(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return ")";
    case Delimiter::Bracket:
      return "]";
    case Delimiter::Brace:
      return "}";
    case Delimiter::None:
      break;
  }
  return "";
}

// A character as an error message shows it: printable ASCII as itself,
// anything else as `\u{...}`.
std::string describe_char(char32_t c) {
  if (c > 0x20 && c < 0x7F) return std::string(1, static_cast<char>(c));
  char buf[16];
  std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(c));
  return buf;
}

bool is_reserved_raw_name(std::string_view name) {
  return name == "crate" || name == "self" || name == "super" ||
         name == "Self" || name == "_";
}

// ---- Literal bodies ---------------------------------------------------------

enum class Quoted : uint8_t { Char, Byte, Str, ByteStr, CStr };

// What a quoted literal kind allows between its quotes.
struct QuotedRules {
  const char* noun;
  bool single;           // exactly one character: char and byte literals
  bool unicode_escapes;  // `\u{...}`
  bool ascii_only;       // byte literals and byte strings
  bool forbid_nul;       // C strings
  unsigned max_hex;      // the largest `\x` escape
};

QuotedRules rules_for(Quoted kind) {
  switch (kind) {
    case Quoted::Char:
      return {"character literal", true, true, false, false, 0x7F};
    case Quoted::Byte:
      return {"byte literal", true, false, true, false, 0xFF};
    case Quoted::Str:
      return {"string literal", false, true, false, false, 0x7F};
    case Quoted::ByteStr:
      return {"byte string literal", false, false, true, false, 0xFF};
    case Quoted::CStr:
      return {"C string literal", false, true, false, true, 0xFF};
  }
  return {"literal", false, true, false, false, 0x7F};
}

constexpr const char* kNulInCString =
    "null characters in C string literals are not supported";

using BodyCheck = Expected<size_t, std::string>;

// Checks the escape at `body[i]` (a backslash) and moves `i` past it; gives
// the number of characters it stands for (none for a line continuation).
BodyCheck check_escape(std::string_view body, size_t& i,
                       const QuotedRules& rules) {
  if (i + 1 >= body.size()) return Unexpected("invalid trailing backslash");
  char escaped = body[i + 1];
  i += 2;
  switch (escaped) {
    case 'n':
    case 'r':
    case 't':
    case '\\':
    case '\'':
    case '"':
      return 1;
    case '0':
      if (rules.forbid_nul) return Unexpected(kNulInCString);
      return 1;
    case 'x': {
      int high = i < body.size() ? hex_digit_value(body[i]) : -1;
      int low = i + 1 < body.size() ? hex_digit_value(body[i + 1]) : -1;
      if (high < 0 || low < 0) {
        return Unexpected("invalid `\\x` escape: expected two hex digits");
      }
      i += 2;
      unsigned value = static_cast<unsigned>(high * 16 + low);
      if (value > rules.max_hex) {
        return Unexpected("out of range hex escape: must be at most `\\x7f`");
      }
      if (value == 0 && rules.forbid_nul) {
        return Unexpected(kNulInCString);
      }
      return 1;
    }
    case 'u': {
      if (!rules.unicode_escapes) {
        return Unexpected(std::string("unicode escape in ") + rules.noun);
      }
      std::optional<char32_t> value = read_unicode_escape(body, i);
      if (!value) return Unexpected("invalid unicode escape");
      if (*value == 0 && rules.forbid_nul) {
        return Unexpected(kNulInCString);
      }
      return 1;
    }
    case '\r':
    case '\n':
      if (escaped == '\r' && (i >= body.size() || body[i] != '\n')) break;
      if (rules.single) break;
      while (i < body.size() && (body[i] == ' ' || body[i] == '\t' ||
                                 body[i] == '\n' || body[i] == '\r')) {
        ++i;
      }
      return 0;
    default:
      break;
  }
  Decoded shown = decode_at(body, i - 1);
  return Unexpected("unknown character escape: `" + describe_char(shown.cp) +
                    "`");
}

// A character that a char or byte literal must write as an escape.
std::optional<std::string> must_be_escaped(char c) {
  switch (c) {
    case '\'':
      return "'";
    case '\n':
      return "\\n";
    case '\t':
      return "\\t";
    default:
      return std::nullopt;
  }
}

// Checks the text between the quotes of a char, byte or (byte, C) string
// literal; gives the problem found first.
std::optional<std::string> check_quoted_body(std::string_view body,
                                             const QuotedRules& rules) {
  size_t units = 0;
  size_t i = 0;
  while (i < body.size()) {
    unsigned char c = body[i];
    if (c == '\\') {
      BodyCheck escape = check_escape(body, i, rules);
      if (!escape) return escape.error();
      units += *escape;
      continue;
    }
    if (c == '\r' &&
        (rules.single || i + 1 >= body.size() || body[i + 1] != '\n')) {
      return std::string("bare CR not allowed in ") + rules.noun;
    }
    if (rules.single) {
      if (auto name = must_be_escaped(static_cast<char>(c))) {
        return "character constant must be escaped: `" + *name + "`";
      }
    }
    if (rules.ascii_only && c >= 0x80) {
      return std::string("non-ASCII character in ") + rules.noun;
    }
    if (rules.forbid_nul && c == 0) return kNulInCString;
    i += c < 0x80 ? 1 : decode_at(body, i).len;
    ++units;
  }
  if (!rules.single) return std::nullopt;
  if (units == 0) return std::string("empty ") + rules.noun;
  if (units > 1) {
    return std::string(rules.noun) + " may only contain one " +
           (rules.ascii_only ? "byte" : "codepoint");
  }
  return std::nullopt;
}

// Checks the text between the delimiters of a raw string literal.
std::optional<std::string> check_raw_body(std::string_view body,
                                          const QuotedRules& rules) {
  for (size_t i = 0; i < body.size(); ++i) {
    unsigned char c = body[i];
    if (c == '\r' && (i + 1 >= body.size() || body[i + 1] != '\n')) {
      return std::string("bare CR not allowed in raw ") + rules.noun;
    }
    if (rules.ascii_only && c >= 0x80) {
      return std::string("non-ASCII character in raw ") + rules.noun;
    }
    if (rules.forbid_nul && c == 0) return kNulInCString;
  }
  return std::nullopt;
}

// The value of a doc comment's text: line breaks written as CR LF become LF;
// nullopt for a CR on its own.
std::optional<std::string> doc_value(std::string_view text) {
  std::string value;
  value.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      value += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      return std::nullopt;
    }
  }
  return value;
}

// ---- Positions --------------------------------------------------------------

// Turns byte offsets into lines and columns. Offsets asked for in increasing
// order cost time linear in the text altogether.
class PositionTracker {
 public:
  PositionTracker(std::string_view text, size_t origin)
      : text_(text), origin_(origin), offset_(origin) {}

  SourcePos at(size_t offset) {
    if (offset < offset_) {
      offset_ = origin_;
      pos_ = SourcePos{};
    }
    for (; offset_ < offset && offset_ < text_.size(); ++offset_) {
      unsigned char c = text_[offset_];
      if (c == '\n') {
        ++pos_.line;
        pos_.column = 1;
      } else if ((c & 0xC0) != 0x80) {
        ++pos_.column;
      }
    }
    return pos_;
  }

 private:
  std::string_view text_;
  size_t origin_;
  size_t offset_;
  SourcePos pos_;
};

// ---- The lexer --------------------------------------------------------------

class Lexer {
 public:
  // Lexes `text` from byte `start` on.
  Lexer(std::string_view text, std::optional<Span> fixed_span, size_t start = 0)
      : text_(text),
        pos_(start),
        where_(text, start),
        fixed_span_(fixed_span) {}

  Expected<LexedSource, LexError> run();

 private:
  using Step = Expected<void, LexError>;

  // A group whose closing delimiter has not been seen yet.
  struct OpenGroup {
    size_t index;
    Delimiter delimiter;
    SourcePos pos;
  };

  char32_t peek(size_t offset) const { return decode_at(text_, offset).cp; }
  size_t char_len(size_t offset) const { return decode_at(text_, offset).len; }
  bool starts_comment(size_t offset) const {
    return peek(offset) == '/' &&
           (peek(offset + 1) == '/' || peek(offset + 1) == '*');
  }

  Unexpected<LexError> error_at(size_t offset, std::string message) {
    return Unexpected(LexError{where_.at(offset), std::move(message)});
  }

  // The span of the next token.
  Span next_span() const;
  void emit(Token token, SourcePos pos);
  // Closes the group whose `Open` token is at `open_index`.
  void emit_close(size_t open_index, SourcePos pos);
  void emit_punct(char ch, Spacing spacing, SourcePos pos);
  void emit_ident(std::string_view text, bool raw, SourcePos pos);
  void emit_literal(size_t begin, size_t end);
  void emit_doc_comment(bool inner, const std::string& value, SourcePos pos);

  Step lex_next();
  Step line_comment();
  Step block_comment();
  Step identifier();
  Step raw_identifier();
  std::optional<Step> prefixed_literal();
  Step number();
  Step quote();
  Step single_quoted(size_t start, size_t body, Quoted kind);
  Step double_quoted(size_t start, size_t quote, Quoted kind);
  Step raw_string(size_t start, size_t hashes, Quoted kind);
  Step punct();
  Step open_group(Delimiter delimiter);
  Step close_group(Delimiter delimiter);

  size_t eat_ident_continue(size_t offset) const;
  size_t suffix_end(size_t offset) const;
  bool eat_digits(size_t& offset, bool hex) const;
  size_t find_single_quote_end(size_t body) const;

  std::string_view text_;
  size_t pos_;
  PositionTracker where_;
  std::optional<Span> fixed_span_;
  LexedSource out_;
  std::vector<OpenGroup> open_;
};

Expected<LexedSource, LexError> Lexer::run() {
  if (std::optional<size_t> bad = find_invalid_utf8(text_)) {
    return error_at(*bad, "invalid UTF-8 in source text");
  }
  while (pos_ < text_.size()) QV_CHECK(lex_next());
  if (!open_.empty()) {
    const OpenGroup& group = open_.back();
    return Unexpected(
        LexError{group.pos,
                 "unclosed delimiter `" + opening_text(group.delimiter) + "`"});
  }
  return std::move(out_);
}

Span Lexer::next_span() const {
  return fixed_span_ ? *fixed_span_
                     : Span::input(static_cast<uint32_t>(out_.tokens.size()));
}

void Lexer::emit(Token token, SourcePos pos) {
  token.set_span(next_span());
  out_.tokens.push_token(std::move(token));
  out_.positions.push_back(pos);
}

void Lexer::emit_close(size_t open_index, SourcePos pos) {
  out_.tokens.close_group(open_index, next_span());
  out_.positions.push_back(pos);
}

void Lexer::emit_punct(char ch, Spacing spacing, SourcePos pos) {
  emit(Token::punct(ch, spacing, Span()), pos);
}

void Lexer::emit_ident(std::string_view text, bool raw, SourcePos pos) {
  emit(Token::ident(text, Span(), raw), pos);
}

void Lexer::emit_literal(size_t begin, size_t end) {
  emit(Token::literal(text_.substr(begin, end - begin), Span()),
       where_.at(begin));
  pos_ = end;
}

// `#[doc = "..."]`, or `#![doc = "..."]` for an inner comment, every token
// at the comment's position.
void Lexer::emit_doc_comment(bool inner, const std::string& value,
                             SourcePos pos) {
  emit_punct('#', inner ? Spacing::Joint : Spacing::Alone, pos);
  if (inner) emit_punct('!', Spacing::Alone, pos);
  size_t open = out_.tokens.size();
  emit(Token::open(Delimiter::Bracket, Span()), pos);
  emit_ident("doc", false, pos);
  emit_punct('=', Spacing::Alone, pos);
  emit(Token::literal(string_literal_text(value), Span()), pos);
  emit_close(open, pos);
}

Lexer::Step Lexer::lex_next() {
  char32_t c = peek(pos_);
  if (is_whitespace(c)) {
    while (is_whitespace(peek(pos_))) pos_ += char_len(pos_);
    return {};
  }
  if (c == '/' && peek(pos_ + 1) == '/') return line_comment();
  if (c == '/' && peek(pos_ + 1) == '*') return block_comment();
  if (is_ascii_digit(c)) return number();
  if (c == '\'') return quote();
  if (c == '"') return double_quoted(pos_, pos_, Quoted::Str);
  if (std::optional<Step> literal = prefixed_literal()) return *literal;
  if (is_ident_start(c)) return identifier();
  if (std::optional<Delimiter> d = opening_delimiter(c)) return open_group(*d);
  if (std::optional<Delimiter> d = closing_delimiter(c)) return close_group(*d);
  if (lexes_as_punct(c)) return punct();
  return error_at(pos_, "unknown start of token: `" + describe_char(c) + "`");
}

// `//` comments; `///` (but not `////`) and `//!` are doc comments.
Lexer::Step Lexer::line_comment() {
  size_t start = pos_;
  size_t end = text_.find('\n', start);
  if (end == std::string_view::npos) end = text_.size();
  pos_ = end;
  char32_t third = peek(start + 2);
  bool outer = third == '/' && (start + 3 >= end || peek(start + 3) != '/');
  bool inner = third == '!';
  if (!outer && !inner) return {};
  std::string_view text = text_.substr(start + 3, end - (start + 3));
  if (text.ends_with('\r')) text.remove_suffix(1);
  std::optional<std::string> value = doc_value(text);
  if (!value) return error_at(start, "bare CR not allowed in doc-comment");
  emit_doc_comment(inner, *value, where_.at(start));
  return {};
}

// `/* */` comments, nested; `/** */` (but not `/***` or `/**/`) and `/*! */`
// are doc comments.
Lexer::Step Lexer::block_comment() {
  size_t start = pos_;
  size_t p = start + 2;
  size_t depth = 1;
  while (depth > 0) {
    if (p >= text_.size()) return error_at(start, "unterminated block comment");
    if (text_[p] == '/' && peek(p + 1) == '*') {
      ++depth;
      p += 2;
    } else if (text_[p] == '*' && peek(p + 1) == '/') {
      --depth;
      p += 2;
    } else {
      ++p;
    }
  }
  pos_ = p;
  char32_t third = peek(start + 2);
  char32_t fourth = peek(start + 3);
  bool outer = third == '*' && fourth != '*' && fourth != '/';
  bool inner = third == '!';
  if (!outer && !inner) return {};
  std::string_view text = text_.substr(start + 3, p - 2 - (start + 3));
  std::optional<std::string> value = doc_value(text);
  if (!value) return error_at(start, "bare CR not allowed in doc-comment");
  emit_doc_comment(inner, *value, where_.at(start));
  return {};
}

size_t Lexer::eat_ident_continue(size_t offset) const {
  while (is_ident_continue(peek(offset))) offset += char_len(offset);
  return offset;
}

// A literal's suffix is an identifier written right after it.
size_t Lexer::suffix_end(size_t offset) const {
  if (!is_ident_start(peek(offset))) return offset;
  return eat_ident_continue(offset);
}

Lexer::Step Lexer::identifier() {
  size_t start = pos_;
  size_t end = eat_ident_continue(start);
  std::string_view name = text_.substr(start, end - start);
  char32_t next = peek(end);
  if (next == '"' || next == '\'') {
    return error_at(start, "prefix `" + std::string(name) + "` is unknown");
  }
  emit_ident(name, false, where_.at(start));
  pos_ = end;
  return {};
}

// `r#name`, at `pos_`.
Lexer::Step Lexer::raw_identifier() {
  size_t start = pos_;
  size_t end = eat_ident_continue(start + 2);
  std::string_view name = text_.substr(start + 2, end - (start + 2));
  if (is_reserved_raw_name(name)) {
    return error_at(start, backticked(name) + " cannot be a raw identifier");
  }
  emit_ident(name, true, where_.at(start));
  pos_ = end;
  return {};
}

// The tokens that a letter may introduce besides an identifier: `b'x'`,
// `b"..."`, `br"..."`, `c"..."`, `cr"..."`, `r"..."`, `r#"..."#` and
// `r#name`. nullopt when the letter starts a plain identifier.
std::optional<Lexer::Step> Lexer::prefixed_literal() {
  size_t p = pos_;
  char32_t c = peek(p);
  if (c != 'b' && c != 'c' && c != 'r') return std::nullopt;
  char32_t next = peek(p + 1);
  if (c == 'r') {
    if (next == '"') return raw_string(p, p + 1, Quoted::Str);
    if (next != '#') return std::nullopt;
    if (is_ident_start(peek(p + 2))) return raw_identifier();
    return raw_string(p, p + 1, Quoted::Str);
  }
  Quoted string_kind = c == 'b' ? Quoted::ByteStr : Quoted::CStr;
  if (c == 'b' && next == '\'') return single_quoted(p, p + 2, Quoted::Byte);
  if (next == '"') return double_quoted(p, p + 1, string_kind);
  if (next == 'r' && (peek(p + 2) == '"' || peek(p + 2) == '#')) {
    return raw_string(p, p + 2, string_kind);
  }
  return std::nullopt;
}

// Digits and underscores; true when there was at least one digit. Binary
// and octal literals take decimal digits here and are checked afterwards.
bool Lexer::eat_digits(size_t& offset, bool hex) const {
  bool any = false;
  for (char32_t c = peek(offset);; c = peek(++offset)) {
    if (c == '_') continue;
    if (!(hex ? is_hex_digit(c) : is_ascii_digit(c))) return any;
    any = true;
  }
}

// Integer and float literals, suffix included. `1.` followed by `.` or an
// identifier is the integer `1` (ranges, method calls, tuple fields).
Lexer::Step Lexer::number() {
  size_t start = pos_;
  size_t p = start + 1;
  int base = 10;
  bool has_digits = true;
  if (text_[start] == '0' &&
      (peek(p) == 'b' || peek(p) == 'o' || peek(p) == 'x')) {
    base = peek(p) == 'b' ? 2 : peek(p) == 'o' ? 8 : 16;
    ++p;
    has_digits = eat_digits(p, base == 16);
  } else {
    eat_digits(p, false);
  }
  size_t digits_end = p;
  bool is_float = false;
  bool has_exponent_digits = true;
  auto eat_exponent = [&] {
    ++p;
    if (peek(p) == '+' || peek(p) == '-') ++p;
    has_exponent_digits = eat_digits(p, false);
  };
  if (has_digits) {
    char32_t c = peek(p);
    if (c == '.' && peek(p + 1) != '.' && !is_ident_start(peek(p + 1))) {
      is_float = true;
      ++p;
      if (is_ascii_digit(peek(p))) {
        eat_digits(p, false);
        if (peek(p) == 'e' || peek(p) == 'E') eat_exponent();
      }
    } else if (c == 'e' || c == 'E') {
      is_float = true;
      eat_exponent();
    }
  }
  size_t end = suffix_end(p);
  if (!has_digits) return error_at(start, "no valid digits found for number");
  if (!has_exponent_digits) {
    return error_at(start, "expected at least one digit in exponent");
  }
  if (is_float && base != 10) {
    const char* name = base == 16  ? "hexadecimal"
                       : base == 8 ? "octal"
                                   : "binary";
    return error_at(start,
                    std::string(name) + " float literal is not supported");
  }
  for (size_t i = start + 2; base < 10 && i < digits_end; ++i) {
    if (text_[i] != '_' && text_[i] - '0' >= base) {
      return error_at(start, "invalid digit for a base " +
                                 std::to_string(base) + " literal");
    }
  }
  emit_literal(start, end);
  return {};
}

// A `'`: a lifetime or label (`'a`, `'static`, `'r#a`), which becomes a
// joint `'` and an identifier, or a character literal.
Lexer::Step Lexer::quote() {
  size_t start = pos_;
  size_t p = start + 1;
  Decoded first = decode_at(text_, p);
  bool can_be_lifetime = peek(p + first.len) != '\'' &&
                         (is_ident_start(first.cp) || is_ascii_digit(first.cp));
  if (!can_be_lifetime) return single_quoted(start, p, Quoted::Char);

  SourcePos tick_pos = where_.at(start);
  if (first.cp == 'r' && peek(p + 1) == '#' && is_ident_start(peek(p + 2))) {
    size_t end = eat_ident_continue(p + 2);
    std::string_view name = text_.substr(p + 2, end - (p + 2));
    if (is_reserved_raw_name(name)) {
      return error_at(start, backticked(name) + " cannot be a raw lifetime");
    }
    emit_punct('\'', Spacing::Joint, tick_pos);
    emit_ident(name, true, where_.at(p));
    pos_ = end;
    return {};
  }
  size_t end = eat_ident_continue(p + first.len);
  if (peek(end) == '\'') return single_quoted(start, p, Quoted::Char);
  if (is_ascii_digit(first.cp)) {
    return error_at(start, "lifetimes cannot start with a number");
  }
  emit_punct('\'', Spacing::Joint, tick_pos);
  emit_ident(text_.substr(p, end - p), false, where_.at(p));
  pos_ = end;
  return {};
}

// The closing quote of a char or byte literal whose text starts at `body`;
// npos when the literal is unterminated. A literal never spans a line break
// or a `/` unless they are its one character.
size_t Lexer::find_single_quote_end(size_t body) const {
  Decoded first = decode_at(text_, body);
  if (first.cp != '\\' && first.cp != kEnd && peek(body + first.len) == '\'') {
    return body + first.len;
  }
  size_t p = body;
  while (p < text_.size()) {
    char c = text_[p];
    if (c == '\'') return p;
    if (c == '/') break;
    if (c == '\n' && peek(p + 1) != '\'') break;
    if (c == '\\') {
      ++p;
      if (p >= text_.size()) break;
    }
    p += char_len(p);
  }
  return std::string_view::npos;
}

// A char literal `'x'` or a byte literal `b'x'` whose text starts at `body`.
Lexer::Step Lexer::single_quoted(size_t start, size_t body, Quoted kind) {
  QuotedRules rules = rules_for(kind);
  size_t close = find_single_quote_end(body);
  if (close == std::string_view::npos) {
    return error_at(start, std::string("unterminated ") + rules.noun);
  }
  size_t end = suffix_end(close + 1);
  std::optional<std::string> problem =
      check_quoted_body(text_.substr(body, close - body), rules);
  if (problem) return error_at(start, *problem);
  emit_literal(start, end);
  return {};
}

// A string literal `"..."`, `b"..."` or `c"..."` whose opening quote is at
// `quote`.
Lexer::Step Lexer::double_quoted(size_t start, size_t quote, Quoted kind) {
  QuotedRules rules = rules_for(kind);
  size_t p = quote + 1;
  while (p < text_.size() && text_[p] != '"') p += text_[p] == '\\' ? 2 : 1;
  if (p >= text_.size()) {
    return error_at(start, std::string("unterminated ") + rules.noun);
  }
  size_t end = suffix_end(p + 1);
  std::optional<std::string> problem =
      check_quoted_body(text_.substr(quote + 1, p - (quote + 1)), rules);
  if (problem) return error_at(start, *problem);
  emit_literal(start, end);
  return {};
}

// A raw string literal whose `#`s (if any) and opening quote start at
// `hashes`: `r"..."`, `r#"..."#`, `br##"..."##`, `cr"..."`.
Lexer::Step Lexer::raw_string(size_t start, size_t hashes, Quoted kind) {
  QuotedRules rules = rules_for(kind);
  size_t p = hashes;
  while (p < text_.size() && text_[p] == '#') ++p;
  size_t count = p - hashes;
  if (count > 255) {
    return error_at(start,
                    "too many `#` symbols: raw strings may be delimited by up "
                    "to 255 `#` symbols");
  }
  if (peek(p) != '"') {
    return error_at(start,
                    "found invalid character; only `#` is allowed in raw "
                    "string delimitation");
  }
  size_t body = p + 1;
  size_t close = body;
  while (true) {
    close = text_.find('"', close);
    if (close == std::string_view::npos) {
      return error_at(start, std::string("unterminated raw ") + rules.noun);
    }
    size_t after = close + 1;
    while (after < text_.size() && after - (close + 1) < count &&
           text_[after] == '#') {
      ++after;
    }
    if (after - (close + 1) == count) break;
    close = after;
  }
  size_t end = suffix_end(close + 1 + count);
  std::optional<std::string> problem =
      check_raw_body(text_.substr(body, close - body), rules);
  if (problem) return error_at(start, *problem);
  emit_literal(start, end);
  return {};
}

// One punctuation mark, joint when another mark follows it directly.
Lexer::Step Lexer::punct() {
  size_t next = pos_ + 1;
  bool joint = lexes_as_punct(peek(next)) && !starts_comment(next);
  emit_punct(text_[pos_], joint ? Spacing::Joint : Spacing::Alone,
             where_.at(pos_));
  pos_ = next;
  return {};
}

Lexer::Step Lexer::open_group(Delimiter delimiter) {
  SourcePos pos = where_.at(pos_);
  open_.push_back(OpenGroup{out_.tokens.size(), delimiter, pos});
  emit(Token::open(delimiter, Span()), pos);
  ++pos_;
  return {};
}

Lexer::Step Lexer::close_group(Delimiter delimiter) {
  if (open_.empty()) {
    return error_at(
        pos_, "unexpected closing delimiter `" + closing_text(delimiter) + "`");
  }
  const OpenGroup group = open_.back();
  if (group.delimiter != delimiter) {
    return error_at(pos_, "mismatched closing delimiter: expected `" +
                              closing_text(group.delimiter) + "`");
  }
  open_.pop_back();
  emit_close(group.index, where_.at(pos_));
  ++pos_;
  return {};
}

}  // namespace

// Only a whole file may begin with a byte-order mark; anywhere else, and in
// text that is not a file, it starts no token.
Expected<LexedSource, LexError> lex_source(std::string_view text) {
  size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  return Lexer(text, std::nullopt, start).run();
}

Result<TokenStream> lex_with_span(std::string_view text, Span span) {
  Expected<LexedSource, LexError> lexed = Lexer(text, span).run();
  if (!lexed) return fail(span, std::move(lexed.error().message));
  return std::move(lexed->tokens);
}

}  // namespace qv
