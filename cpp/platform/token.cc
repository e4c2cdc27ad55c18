#include "platform/token.h"

#include <utility>

namespace qv {

Span Span::join(Span other) const {
  if (kind != Kind::Input || other.kind != Kind::Input) return *this;
  return Span{Kind::Input, lo, other.hi};
}

void TokenStream::push_ident(std::string_view text, Span span, bool raw) {
  tokens_.push_back(Token::ident(text, span, raw));
}

void TokenStream::push_punct(char ch, Spacing spacing, Span span) {
  Token t;
  t.kind = TokenKind::Punct;
  t.ch = ch;
  t.spacing = spacing;
  t.span = span;
  tokens_.push_back(std::move(t));
}

void TokenStream::push_puncts(std::string_view chars, Span span) {
  for (size_t i = 0; i < chars.size(); ++i) {
    push_punct(chars[i], i + 1 < chars.size() ? Spacing::Joint : Spacing::Alone,
               span);
  }
}

void TokenStream::push_literal(std::string_view text, Span span) {
  Token t;
  t.kind = TokenKind::Literal;
  t.span = span;
  t.text = text;
  tokens_.push_back(std::move(t));
}

namespace {

// The `Open` and `Close` tokens of a group of `inner_len` tokens.
std::pair<Token, Token> delimiters(Delimiter delimiter, size_t inner_len,
                                   Span span) {
  Token open;
  open.kind = TokenKind::Open;
  open.delimiter = delimiter;
  open.inner_len = static_cast<uint32_t>(inner_len);
  open.span = span;
  Token close = open;
  close.kind = TokenKind::Close;
  close.inner_len = 0;
  return {std::move(open), std::move(close)};
}

}  // namespace

void TokenStream::push_group(Delimiter delimiter, const TokenStream& inner,
                             Span span) {
  auto [open, close] = delimiters(delimiter, inner.size(), span);
  tokens_.push_back(std::move(open));
  tokens_.insert(tokens_.end(), inner.tokens_.begin(), inner.tokens_.end());
  tokens_.push_back(std::move(close));
}

void TokenStream::push_group(Delimiter delimiter, TokenStream&& inner,
                             Span span) {
  if (!tokens_.empty()) {
    push_group(delimiter, static_cast<const TokenStream&>(inner), span);
    return;
  }
  // Reuse the inner vector's storage for the common "wrap" case.
  auto [open, close] = delimiters(delimiter, inner.size(), span);
  tokens_ = std::move(inner.tokens_);
  tokens_.insert(tokens_.begin(), std::move(open));
  tokens_.push_back(std::move(close));
}

size_t TokenStream::open_group(Delimiter delimiter, Span span) {
  tokens_.push_back(delimiters(delimiter, 0, span).first);
  return tokens_.size() - 1;
}

void TokenStream::close_group(size_t open_index) {
  Token& open = tokens_[open_index];
  open.inner_len = static_cast<uint32_t>(tokens_.size() - open_index - 1);
  Token close = open;
  close.kind = TokenKind::Close;
  close.inner_len = 0;
  tokens_.push_back(std::move(close));
}

void TokenStream::append(const TokenStream& other, size_t begin, size_t end) {
  tokens_.insert(tokens_.end(), other.tokens_.begin() + begin,
                 other.tokens_.begin() + end);
}

void TokenStream::append(const TokenStream& other) {
  append(other, 0, other.size());
}

void TokenStream::append(TokenStream&& other) {
  if (tokens_.empty()) {
    tokens_ = std::move(other.tokens_);
    return;
  }
  tokens_.insert(tokens_.end(), std::make_move_iterator(other.tokens_.begin()),
                 std::make_move_iterator(other.tokens_.end()));
}

TokenStream TokenStream::group_inner(size_t i) const {
  return slice(i + 1, i + 1 + tokens_[i].inner_len);
}

TokenStream TokenStream::slice(size_t begin, size_t end) const {
  TokenStream out;
  out.tokens_.assign(tokens_.begin() + begin, tokens_.begin() + end);
  return out;
}

size_t TokenStream::tree_count() const {
  size_t n = 0;
  for (size_t i = 0; i < tokens_.size(); i = tree_end(i)) ++n;
  return n;
}

void TokenStream::set_span(Span span) {
  for (Token& t : tokens_) t.span = span;
}

namespace {

char open_char(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return '(';
    case Delimiter::Brace:
      return '{';
    case Delimiter::Bracket:
      return '[';
    case Delimiter::None:
      return 0;
  }
  return 0;
}

char close_char(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return ')';
    case Delimiter::Brace:
      return '}';
    case Delimiter::Bracket:
      return ']';
    case Delimiter::None:
      return 0;
  }
  return 0;
}

}  // namespace

std::string to_string(const TokenStream& tokens) {
  std::string out;
  bool glue = true;  // no space before the next token
  auto word = [&](std::string_view text) {
    if (!glue) out += ' ';
    out += text;
    glue = false;
  };
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    switch (t.kind) {
      case TokenKind::Ident:
        word(t.raw ? "r#" + t.text : t.text);
        break;
      case TokenKind::Literal:
        word(t.text);
        break;
      case TokenKind::Punct:
        word(std::string_view(&t.ch, 1));
        glue = t.spacing == Spacing::Joint;
        break;
      case TokenKind::Open:
        if (t.delimiter == Delimiter::None) break;
        word(std::string_view(nullptr, 0));
        out += open_char(t.delimiter);
        glue = t.inner_len == 0;
        break;
      case TokenKind::Close:
        if (t.delimiter == Delimiter::None) break;
        if (!glue) out += ' ';
        out += close_char(t.delimiter);
        glue = false;
        break;
    }
  }
  return out;
}

}  // namespace qv
