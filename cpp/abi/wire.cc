#include "abi/wire.h"

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv::wire {

namespace {

constexpr std::string_view kPunctChars = "=<>!~+-*/%^&|@.,;:#$?'";

// Reads a buffer front to back; every read checks the remaining length
// first, so no length field can make it read or allocate past the end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool at_end() const { return pos_ == bytes_.size(); }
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

Result<std::string> read_text(Reader& in, std::string_view what) {
  std::optional<std::string_view> text = in.text();
  if (!text) return malformed(in, what);
  return std::string(*text);
}

Result<char> read_punct_char(Reader& in) {
  std::optional<uint8_t> byte = in.u8();
  if (!byte || *byte == 0 ||
      kPunctChars.find(static_cast<char>(*byte)) == std::string_view::npos) {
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
      QV_TRY_ASSIGN(std::string text, read_text(in, "truncated identifier"));
      return Token::ident(text, Span(), raw);
    }
    case TokenTag::Punct: {
      QV_TRY_ASSIGN(char ch, read_punct_char(in));
      QV_TRY_ASSIGN(bool joint, read_flag(in, "bad spacing"));
      return Token::punct(ch, joint ? Spacing::Joint : Spacing::Alone, Span());
    }
    case TokenTag::Literal: {
      QV_TRY_ASSIGN(std::string text, read_text(in, "truncated literal"));
      return Token::literal(text, Span());
    }
    case TokenTag::Open: {
      QV_TRY_ASSIGN(Delimiter delimiter, read_delimiter(in));
      return Token::open(delimiter, Span());
    }
    case TokenTag::Close:
      return Token::close(Delimiter::None, Span());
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

// Decodes tokens, with their spans read from the buffer (`with_spans`) or
// numbered as input spans. Groups are matched with a stack of open
// positions, so nesting depth costs no recursion.
Result<TokenStream> decode(std::span<const uint8_t> bytes, bool with_spans) {
  Reader in(bytes);
  TokenStream out;
  std::vector<size_t> open_groups;
  while (!in.at_end()) {
    size_t index = out.size();
    if (index >= std::numeric_limits<uint32_t>::max()) {
      return malformed(in, "too many tokens");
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
  for (int i = 0; i < 4; ++i) out.push_back((value >> (8 * i)) & 0xff);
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
      put_text(out, token.text());
      break;
    case TokenKind::Punct:
      put_tag(out, TokenTag::Punct);
      put_u8(out, static_cast<uint8_t>(token.ch()));
      put_u8(out, token.spacing() == Spacing::Joint ? 1 : 0);
      break;
    case TokenKind::Literal:
      put_tag(out, TokenTag::Literal);
      put_text(out, token.text());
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

}  // namespace

Result<TokenStream> decode_input(std::span<const uint8_t> bytes) {
  return decode(bytes, /*with_spans=*/false);
}

Result<TokenStream> decode_output(std::span<const uint8_t> bytes) {
  return decode(bytes, /*with_spans=*/true);
}

std::vector<uint8_t> encode_input(const TokenStream& tokens) {
  std::vector<uint8_t> out;
  for (const Token& token : tokens.tokens()) put_token(out, token);
  return out;
}

std::vector<uint8_t> encode_output(const TokenStream& tokens) {
  std::vector<uint8_t> out;
  for (const Token& token : tokens.tokens()) {
    put_token(out, token);
    put_span(out, token.span());
  }
  return out;
}

}  // namespace qv::wire
