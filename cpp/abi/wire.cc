// Encoding and decoding of the token buffers that cross the C ABI; every
// read is bounds-checked, so a malformed buffer is an error, not a crash.
#include "abi/wire.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/lexer.h"
#include "platform/punct.h"

namespace qv::wire {

namespace {

// The only read of a token's text in this file.
std::string_view text_of(const Token& token) { return token.text(); }

// Reads a buffer front to back; every read checks the remaining length
// first, so no length field can make it read or allocate past the end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool at_end() const { return pos_ == bytes_.size(); }
  std::optional<uint8_t> peek() const {
    if (at_end()) return std::nullopt;
    return bytes_[pos_];
  }
  size_t pos() const { return pos_; }

  std::optional<uint8_t> u8() {
    if (bytes_.size() - pos_ < 1) return std::nullopt;
    return bytes_[pos_++];
  }

  std::optional<uint32_t> u32() {
    if (bytes_.size() - pos_ < 4) return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      value |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
    }
    pos_ += 4;
    return value;
  }

  // A u32 length followed by that many bytes.
  std::optional<std::string_view> text() {
    std::optional<uint32_t> len = u32();
    if (!len || bytes_.size() - pos_ < *len) return std::nullopt;
    std::string_view out(reinterpret_cast<const char*>(bytes_.data() + pos_),
                         *len);
    pos_ += *len;
    return out;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

Unexpected<ExpansionError> malformed(const Reader& in, std::string_view what) {
  return fail(Span::call_site(), "malformed token buffer at byte " +
                                     std::to_string(in.pos()) + ": " +
                                     std::string(what));
}

Result<bool> read_flag(Reader& in, std::string_view what) {
  std::optional<uint8_t> byte = in.u8();
  if (!byte || *byte > 1) return malformed(in, what);
  return *byte == 1;
}

Result<std::string_view> read_text(Reader& in, std::string_view what) {
  std::optional<std::string_view> text = in.text();
  if (!text) return malformed(in, what);
  return *text;
}

Result<char> read_punct_char(Reader& in) {
  std::optional<uint8_t> byte = in.u8();
  if (!byte || !is_punct_char(*byte)) {
    return malformed(in, "bad punctuation character");
  }
  return static_cast<char>(*byte);
}

Result<Delimiter> read_delimiter(Reader& in) {
  std::optional<uint8_t> byte = in.u8();
  if (!byte || *byte > static_cast<uint8_t>(Delimiter::None)) {
    return malformed(in, "bad delimiter");
  }
  return static_cast<Delimiter>(*byte);
}

// One token without its span; the caller closes groups.
Result<Token> read_token(Reader& in) {
  std::optional<uint8_t> tag = in.u8();
  if (!tag) return malformed(in, "missing token kind");
  switch (static_cast<TokenTag>(*tag)) {
    case TokenTag::Ident: {
      QV_TRY_ASSIGN(bool raw, read_flag(in, "bad raw flag"));
      QV_TRY_ASSIGN(std::string_view text,
                    read_text(in, "truncated identifier"));
      return Token::ident(text, Span(), raw);
    }
    case TokenTag::Punct: {
      QV_TRY_ASSIGN(char ch, read_punct_char(in));
      QV_TRY_ASSIGN(bool joint, read_flag(in, "bad spacing"));
      return Token::punct(ch, joint ? Spacing::Joint : Spacing::Alone, Span());
    }
    case TokenTag::Literal: {
      QV_TRY_ASSIGN(std::string_view text, read_text(in, "truncated literal"));
      return Token::literal(text, Span());
    }
    case TokenTag::Open: {
      QV_TRY_ASSIGN(Delimiter delimiter, read_delimiter(in));
      return Token::open(delimiter, Span());
    }
    case TokenTag::Close:
      return Token::close(Delimiter::None, Span());
    case TokenTag::Text:
    case TokenTag::Input:
      break;
  }
  return malformed(in, "unknown token kind " + std::to_string(*tag));
}

Result<Span> read_span(Reader& in) {
  std::optional<uint8_t> tag = in.u8();
  if (!tag) return malformed(in, "missing span");
  switch (static_cast<SpanTag>(*tag)) {
    case SpanTag::CallSite:
      return Span::call_site();
    case SpanTag::MixedSite:
      return Span::mixed_site();
    case SpanTag::Input: {
      std::optional<uint32_t> lo = in.u32();
      std::optional<uint32_t> hi = in.u32();
      if (!lo || !hi) return malformed(in, "truncated span");
      return Span{Span::Kind::Input, *lo, *hi};
    }
  }
  return malformed(in, "unknown span kind " + std::to_string(*tag));
}

// A `Text` record, lexed as the compiler lexes a string, onto `out`.
Result<void> append_text(Reader& in, TokenStream& out) {
  (void)in.u8();
  QV_TRY_ASSIGN(std::string_view text, read_text(in, "truncated text"));
  Result<TokenStream> tokens = lex_with_span(text, Span::call_site());
  if (!tokens) return malformed(in, "text that does not lex");
  out.append(std::move(*tokens));
  return {};
}

// An `Input` record: the group of `input` that it names, onto `out`.
Result<void> append_input_group(Reader& in, const TokenStream& input,
                                TokenStream& out) {
  (void)in.u8();
  std::optional<uint32_t> index = in.u32();
  if (!index) return malformed(in, "truncated input index");
  if (*index >= input.size() || !input[*index].is_open()) {
    return malformed(in, "not an input group");
  }
  out.append(input, *index, input.tree_end(*index));
  return {};
}

// Decodes tokens, with their spans read from the buffer (`with_spans`, the
// output direction, whose `Input` records name groups of `input`) or
// numbered as input spans. Groups are matched with a stack of open
// positions, so nesting depth costs no recursion.
Result<TokenStream> decode(std::span<const uint8_t> bytes, bool with_spans,
                           const TokenStream& input) {
  Reader in(bytes);
  TokenStream out;
  std::vector<size_t> open_groups;
  while (!in.at_end()) {
    size_t index = out.size();
    if (index >= std::numeric_limits<uint32_t>::max()) {
      return malformed(in, "too many tokens");
    }
    if (with_spans && in.peek() == static_cast<uint8_t>(TokenTag::Text)) {
      QV_CHECK(append_text(in, out));
      continue;
    }
    if (with_spans && in.peek() == static_cast<uint8_t>(TokenTag::Input)) {
      QV_CHECK(append_input_group(in, input, out));
      continue;
    }
    QV_TRY_ASSIGN(Token token, read_token(in));
    std::optional<size_t> closed;
    if (token.is_close()) {
      if (open_groups.empty()) return malformed(in, "unbalanced close");
      closed = open_groups.back();
      open_groups.pop_back();
    }
    Span span = Span::input(static_cast<uint32_t>(index));
    if (with_spans) {
      QV_TRY_ASSIGN(span, read_span(in));
    }
    if (closed) {
      out.close_group(*closed, span);
      continue;
    }
    token.set_span(span);
    if (token.is_open()) open_groups.push_back(index);
    out.push_token(std::move(token));
  }
  if (!open_groups.empty()) return malformed(in, "unclosed group");
  return out;
}

void put_u8(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
  const uint8_t bytes[4] = {
      static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
      static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  out.insert(out.end(), bytes, bytes + 4);
}

void put_text(std::vector<uint8_t>& out, std::string_view text) {
  // Token texts come from source files; one of 4 GiB cannot arise.
  if (text.size() > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("token text longer than 4 GiB");
  }
  put_u32(out, static_cast<uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

void put_tag(std::vector<uint8_t>& out, TokenTag tag) {
  put_u8(out, static_cast<uint8_t>(tag));
}

void put_token(std::vector<uint8_t>& out, const Token& token) {
  switch (token.kind()) {
    case TokenKind::Ident:
      put_tag(out, TokenTag::Ident);
      put_u8(out, token.raw() ? 1 : 0);
      put_text(out, text_of(token));
      break;
    case TokenKind::Punct:
      put_tag(out, TokenTag::Punct);
      put_u8(out, static_cast<uint8_t>(token.ch()));
      put_u8(out, token.spacing() == Spacing::Joint ? 1 : 0);
      break;
    case TokenKind::Literal:
      put_tag(out, TokenTag::Literal);
      put_text(out, text_of(token));
      break;
    case TokenKind::Open:
      put_tag(out, TokenTag::Open);
      put_u8(out, static_cast<uint8_t>(token.delimiter()));
      break;
    case TokenKind::Close:
      put_tag(out, TokenTag::Close);
      break;
  }
}

void put_span(std::vector<uint8_t>& out, Span span) {
  switch (span.kind) {
    case Span::Kind::CallSite:
      put_u8(out, static_cast<uint8_t>(SpanTag::CallSite));
      break;
    case Span::Kind::MixedSite:
      put_u8(out, static_cast<uint8_t>(SpanTag::MixedSite));
      break;
    case Span::Kind::Input:
      put_u8(out, static_cast<uint8_t>(SpanTag::Input));
      put_u32(out, span.lo);
      put_u32(out, span.hi);
      break;
  }
}

// Runs of call-site tokens written as source text. The compiler lexes a
// string into call-site tokens, so a run keeps its spans; it must also lex
// back into the same tokens with the same spacing, which holds when:
//  - identifiers are ASCII (a raw one not a name that cannot be raw),
//  - literals are plain integers or strings with the simple escapes,
//  - a joint mark is followed by another mark of the run (not `'`, and not
//    forming `//` or `/*`), and a `'` is joint before an identifier,
//  - groups are delimited and hold such tokens only.
// Tokens are written with a space between them except after a joint mark;
// the run also starts with a space, so that it never begins with `#!`,
// which the compiler would skip as the first line of a script.
// Whether each byte may stand in an ASCII identifier.
constexpr std::array<bool, 256> kAsciiWord = [] {
  std::array<bool, 256> word{};
  for (int c = 0; c < 256; ++c) {
    word[c] = (c >= '0' && c <= '9') || c == '_' || (c >= 'a' && c <= 'z') ||
              (c >= 'A' && c <= 'Z');
  }
  return word;
}();

class TextRuns {
 public:
  explicit TextRuns(const TokenStream& tokens)
      : tokens_(tokens), bad_before_(tokens.size() + 1, 0) {
    std::vector<uint8_t> fits(tokens.size() + 1, 0);
    for (size_t i = tokens.size(); i-- > 0;) {
      fits[i] = token_fits(i, fits[i + 1] != 0);
    }
    for (size_t i = 0; i < tokens.size(); ++i) {
      bad_before_[i + 1] = bad_before_[i] + (fits[i] ? 0 : 1);
    }
  }

  // Whether the tree starting at `i` can be part of a run.
  bool tree_fits(size_t i) const {
    return bad_before_[tokens_.tree_end(i)] == bad_before_[i];
  }

  static void write(const TokenStream& tokens, size_t begin, size_t end,
                    std::vector<uint8_t>& out) {
    bool glued = false;
    for (size_t i = begin; i < end; ++i) {
      const Token& token = tokens[i];
      if (!glued) out.push_back(' ');
      glued = false;
      switch (token.kind()) {
        case TokenKind::Ident:
          if (token.raw()) out.insert(out.end(), {'r', '#'});
          [[fallthrough]];
        case TokenKind::Literal: {
          std::string_view text = text_of(token);
          out.insert(out.end(), text.begin(), text.end());
          break;
        }
        case TokenKind::Punct:
          out.push_back(static_cast<uint8_t>(token.ch()));
          glued = token.spacing() == Spacing::Joint;
          break;
        case TokenKind::Open:
          out.push_back(static_cast<uint8_t>(open_char(token.delimiter())));
          break;
        case TokenKind::Close:
          out.push_back(static_cast<uint8_t>(close_char(token.delimiter())));
          break;
      }
    }
  }

 private:
  // Whether token `i` itself can be written in a run; `next_fits` tells the
  // same of token `i + 1`.
  bool token_fits(size_t i, bool next_fits) const {
    const Token& token = tokens_[i];
    if (token.span() != Span::call_site()) return false;
    switch (token.kind()) {
      case TokenKind::Ident:
        return plain_ident(token);
      case TokenKind::Literal:
        return plain_literal(text_of(token));
      case TokenKind::Punct:
        return punct_fits(token, i + 1 < tokens_.size() && next_fits
                                     ? &tokens_[i + 1]
                                     : nullptr);
      case TokenKind::Open:
      case TokenKind::Close:
        return token.delimiter() != Delimiter::None;
    }
    return false;
  }

  // `next` is the following token when it fits in a run, else null.
  static bool punct_fits(const Token& punct, const Token* next) {
    bool joint = punct.spacing() == Spacing::Joint;
    if (punct.ch() == '\'') {
      return joint && next != nullptr && next->is_ident() && !next->raw();
    }
    if (!joint) return true;
    if (next == nullptr || next->kind() != TokenKind::Punct ||
        next->ch() == '\'') {
      return false;
    }
    return !(punct.ch() == '/' && (next->ch() == '/' || next->ch() == '*'));
  }

  static bool plain_ident(const Token& token) {
    std::string_view text = text_of(token);
    if (text.empty() || is_digit(text[0])) return false;
    for (char c : text) {
      if (!kAsciiWord[static_cast<unsigned char>(c)]) return false;
    }
    if (!token.raw()) return true;
    for (std::string_view never_raw : {"_", "crate", "self", "Self", "super"}) {
      if (text == never_raw) return false;
    }
    return true;
  }

  static bool plain_literal(std::string_view text) {
    if (text.empty()) return false;
    if (is_digit(text[0])) return plain_integer(text);
    return text[0] == '"' && plain_string(text);
  }

  // Decimal digits and underscores, then an optional integer suffix.
  static bool plain_integer(std::string_view text) {
    size_t digits = 0;
    while (digits < text.size() &&
           (is_digit(text[digits]) || text[digits] == '_')) {
      ++digits;
    }
    std::string_view suffix = text.substr(digits);
    if (suffix.empty()) return true;
    for (std::string_view known :
         {"u8", "u16", "u32", "u64", "u128", "usize", "i8", "i16", "i32", "i64",
          "i128", "isize"}) {
      if (suffix == known) return true;
    }
    return false;
  }

  // `"..."` with no suffix, no carriage return, and escapes among `\\`,
  // `\"`, `\'`, `\n`, `\r`, `\t`, `\0` and `\x00` to `\x7f`.
  static bool plain_string(std::string_view text) {
    if (text.size() < 2 || text.back() != '"') return false;
    std::string_view body = text.substr(1, text.size() - 2);
    for (size_t i = 0; i < body.size(); ++i) {
      char c = body[i];
      if (c == '"' || c == '\r') return false;
      if (c != '\\') continue;
      if (++i == body.size()) return false;
      switch (body[i]) {
        case '\\':
        case '"':
        case '\'':
        case 'n':
        case 'r':
        case 't':
        case '0':
          break;
        case 'x':
          if (body.size() - i < 3 || body[i + 1] < '0' || body[i + 1] > '7' ||
              !is_hex_digit(body[i + 2])) {
            return false;
          }
          i += 2;
          break;
        default:
          return false;
      }
    }
    return true;
  }

  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }

  const TokenStream& tokens_;
  // The number of tokens before each index that cannot be in a run.
  std::vector<uint32_t> bad_before_;
};

// Groups of the output that are copies of input groups holding no group:
// the same tokens, each at the input span of its counterpart (a `Close`
// token's span is not sent, so it need not match). The bridge hands such a
// group back as the compiler's own, which makes no token cross.
class InputCopies {
 public:
  InputCopies(const TokenStream& tokens, const TokenStream& input)
      : tokens_(tokens),
        copied_len_(tokens.size() + 1, 0),
        opens_before_(tokens.size() + 1, 0) {
    if (input.empty()) return;
    constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    // The input token that each output token stands for, if any.
    std::vector<uint32_t> source(tokens.size(), kNone);
    for (size_t i = 0; i < tokens.size(); ++i) {
      const Token& token = tokens[i];
      uint32_t at = kNone;
      if (token.is_close()) {
        if (i > 0 && source[i - 1] != kNone) at = source[i - 1] + 1;
      } else if (token.span().kind == Span::Kind::Input &&
                 token.span().lo == token.span().hi) {
        at = token.span().lo;
      }
      if (at < input.size() && same_token(token, input[at])) source[i] = at;
      opens_before_[i + 1] = opens_before_[i] + (token.is_open() ? 1 : 0);
    }
    for (size_t i = tokens.size(); i-- > 0;) {
      if (source[i] == kNone) continue;
      bool next_follows = i + 1 < tokens.size() && source[i + 1] != kNone &&
                          source[i + 1] == source[i] + 1;
      copied_len_[i] = 1 + (next_follows ? copied_len_[i + 1] : 0);
    }
  }

  bool is_copied_group(size_t i) const {
    const Token& token = tokens_[i];
    if (!token.is_open() || token.inner_len() == 0) return false;
    size_t end = tokens_.tree_end(i);
    return copied_len_[i] >= end - i &&
           opens_before_[end] - opens_before_[i] == 1;
  }

 private:
  static bool same_token(const Token& a, const Token& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
      case TokenKind::Ident:
        return a.raw() == b.raw() && text_of(a) == text_of(b);
      case TokenKind::Literal:
        return text_of(a) == text_of(b);
      case TokenKind::Punct:
        return a.ch() == b.ch() && a.spacing() == b.spacing();
      case TokenKind::Open:
        return a.delimiter() == b.delimiter() && a.inner_len() == b.inner_len();
      case TokenKind::Close:
        return a.delimiter() == b.delimiter();
    }
    return false;
  }

  const TokenStream& tokens_;
  // How many tokens from each index on are copies of consecutive input
  // tokens.
  std::vector<uint32_t> copied_len_;
  // The number of `Open` tokens before each index.
  std::vector<uint32_t> opens_before_;
};

// Below this many tokens, a run costs the bridge more as text than token by
// token.
constexpr size_t kMinTextRun = 8;

void put_text_run(std::vector<uint8_t>& out, const TokenStream& tokens,
                  size_t begin, size_t end) {
  put_tag(out, TokenTag::Text);
  size_t length_at = out.size();
  put_u32(out, 0);
  TextRuns::write(tokens, begin, end, out);
  size_t length = out.size() - length_at - 4;
  if (length > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("text run longer than 4 GiB");
  }
  for (int i = 0; i < 4; ++i) {
    out[length_at + i] = static_cast<uint8_t>((length >> (8 * i)) & 0xff);
  }
}

}  // namespace

Result<TokenStream> decode_input(std::span<const uint8_t> bytes) {
  return decode(bytes, /*with_spans=*/false, TokenStream());
}

Result<TokenStream> decode_output(std::span<const uint8_t> bytes,
                                  const TokenStream& input) {
  return decode(bytes, /*with_spans=*/true, input);
}

std::vector<uint8_t> encode_input(const TokenStream& tokens) {
  std::vector<uint8_t> out;
  for (const Token& token : tokens.tokens()) put_token(out, token);
  return out;
}

std::vector<uint8_t> encode_output(const TokenStream& tokens,
                                   const TokenStream& input) {
  std::vector<uint8_t> out;
  // About three bytes a token, which most of the output spends as text.
  out.reserve(3 * tokens.size() + 16);
  const TextRuns runs(tokens);
  const InputCopies copies(tokens, input);
  size_t i = 0;
  while (i < tokens.size()) {
    if (copies.is_copied_group(i)) {
      put_tag(out, TokenTag::Input);
      put_u32(out, tokens[i].span().lo);
      i = tokens.tree_end(i);
      continue;
    }
    size_t end = i;
    while (end < tokens.size() && !tokens[end].is_close() &&
           runs.tree_fits(end)) {
      end = tokens.tree_end(end);
    }
    if (end - i >= kMinTextRun) {
      put_text_run(out, tokens, i, end);
      i = end;
      continue;
    }
    // Too short a run, or none: token by token, and at least one token.
    end = std::max(end, i + 1);
    for (; i < end; ++i) {
      put_token(out, tokens[i]);
      put_span(out, tokens[i].span());
    }
  }
  return out;
}

}  // namespace qv::wire
