#include "platform/token.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>

namespace qv {

Span Span::join(Span other) const {
  if (kind != Kind::Input || other.kind != Kind::Input) return *this;
  return Span{Kind::Input, lo, other.hi};
}

Token Token::ident(std::string_view text, Span span, bool raw) {
  Token t;
  t.f_.kind = TokenKind::Ident;
  t.f_.span = span;
  if (raw) t.f_.bits |= kRaw;
  t.set_text(text);
  return t;
}

Token Token::punct(char ch, Spacing spacing, Span span) {
  Token t;
  t.f_.kind = TokenKind::Punct;
  t.f_.ch = ch;
  t.f_.span = span;
  t.set_spacing(spacing);
  return t;
}

Token Token::literal(std::string_view text, Span span) {
  Token t;
  t.f_.kind = TokenKind::Literal;
  t.f_.span = span;
  t.set_text(text);
  return t;
}

Token Token::group_token(TokenKind kind, Delimiter delimiter, Span span,
                         uint32_t inner_len) {
  Token t;
  t.f_.payload.inner_len = inner_len;
  t.f_.kind = kind;
  t.f_.span = span;
  t.f_.bits =
      static_cast<uint8_t>(static_cast<uint8_t>(delimiter) << kDelimiterShift);
  return t;
}

std::string_view Token::text() const {
  switch (storage()) {
    case kNoText:
      return {};
    case kInline:
      return {f_.payload.inline_text, f_.text_size};
    case kShared:
    case kOwned:
      return {f_.payload.heap->data(), f_.payload.heap->size};
  }
  return {};
}

namespace {

// A heap text holding a copy of `text`.
Token::HeapText* new_heap_text(std::string_view text) {
  void* raw = ::operator new(sizeof(Token::HeapText) + text.size());
  auto* heap = new (raw) Token::HeapText{static_cast<uint32_t>(text.size())};
  std::memcpy(static_cast<char*>(raw) + sizeof(Token::HeapText), text.data(),
              text.size());
  return heap;
}

}  // namespace

void Token::set_text(std::string_view text) {
  release();
  if (text.size() <= kInlineCapacity) {
    set_storage(kInline);
    f_.text_size = static_cast<uint8_t>(text.size());
    std::memcpy(f_.payload.inline_text, text.data(), text.size());
    return;
  }
  f_.payload.heap = new_heap_text(text);
  set_storage(kOwned);
}

void Token::clone_owned_text() {
  const HeapText* theirs = f_.payload.heap;
  // Owning nothing until the copy exists, should the allocation fail.
  set_storage(kNoText);
  f_.payload.heap = new_heap_text({theirs->data(), theirs->size});
  set_storage(kOwned);
}

void Token::free_owned_text() noexcept {
  ::operator delete(const_cast<HeapText*>(f_.payload.heap));
}

namespace {

// The shared texts of the process. Only templates' texts come here, so the
// set is bounded by the program, never by its input.
const Token::HeapText* shared_text(std::string_view text) {
  static std::mutex mutex;
  // Never destroyed: tokens that point here may outlive static destruction.
  static auto& texts =
      *new std::unordered_map<std::string_view, const Token::HeapText*>();
  std::lock_guard lock(mutex);
  if (auto it = texts.find(text); it != texts.end()) return it->second;
  const Token::HeapText* heap = new_heap_text(text);
  texts.emplace(std::string_view(heap->data(), heap->size), heap);
  return heap;
}

}  // namespace

void Token::intern_text() {
  if (storage() != kOwned) return;
  const HeapText* shared = shared_text(text());
  release();
  f_.payload.heap = shared;
  set_storage(kShared);
}

void TokenStream::intern_texts() {
  for (Token& t : tokens_) t.intern_text();
}

void TokenStream::push_ident(std::string_view text, Span span, bool raw) {
  tokens_.push_back(Token::ident(text, span, raw));
}

void TokenStream::push_punct(char ch, Spacing spacing, Span span) {
  tokens_.push_back(Token::punct(ch, spacing, span));
}

void TokenStream::push_puncts(std::string_view chars, Span span) {
  for (size_t i = 0; i < chars.size(); ++i) {
    push_punct(chars[i], i + 1 < chars.size() ? Spacing::Joint : Spacing::Alone,
               span);
  }
}

void TokenStream::push_literal(std::string_view text, Span span) {
  tokens_.push_back(Token::literal(text, span));
}

void TokenStream::push_group(Delimiter delimiter, const TokenStream& inner,
                             Span span) {
  size_t open = open_group(delimiter, span);
  tokens_.insert(tokens_.end(), inner.tokens_.begin(), inner.tokens_.end());
  close_group(open);
}

void TokenStream::push_group(Delimiter delimiter, TokenStream&& inner,
                             Span span) {
  if (!tokens_.empty() || inner.tokens_.capacity() < inner.size() + 2) {
    size_t open = open_group(delimiter, span);
    append(std::move(inner));
    close_group(open);
    return;
  }
  // Wrap the inner tokens in their own storage when it has the room.
  tokens_ = std::move(inner.tokens_);
  tokens_.insert(tokens_.begin(), Token::open(delimiter, span));
  close_group(0);
}

size_t TokenStream::open_group(Delimiter delimiter, Span span) {
  tokens_.push_back(Token::open(delimiter, span));
  return tokens_.size() - 1;
}

void TokenStream::close_group(size_t open_index) {
  close_group(open_index, tokens_[open_index].f_.span);
}

void TokenStream::close_group(size_t open_index, Span close_span) {
  Token& open = tokens_[open_index];
  open.f_.payload.inner_len =
      static_cast<uint32_t>(tokens_.size() - open_index - 1);
  tokens_.push_back(
      Token::group_token(TokenKind::Close, open.delimiter(), close_span));
}

void TokenStream::append(const TokenStream& other, size_t begin, size_t end) {
  tokens_.insert(tokens_.end(), other.tokens_.begin() + begin,
                 other.tokens_.begin() + end);
}

void TokenStream::append(const TokenStream& other) {
  append(other, 0, other.size());
}

void TokenStream::append(TokenStream&& other) {
  // Taking over the other vector keeps whatever room this one reserved only
  // when the other has as much.
  if (tokens_.empty() && other.tokens_.capacity() >= tokens_.capacity()) {
    tokens_ = std::move(other.tokens_);
    return;
  }
  tokens_.insert(tokens_.end(), std::make_move_iterator(other.tokens_.begin()),
                 std::make_move_iterator(other.tokens_.end()));
  // Give the emptied storage back now rather than when `other` goes.
  std::vector<Token>().swap(other.tokens_);
}

void TokenStream::append_reusing(TokenStream&& other, size_t room_after) {
  size_t needed = size() + other.size() + room_after;
  if (other.size() <= size() || other.tokens_.capacity() < needed) {
    tokens_.reserve(needed);
    append(std::move(other));
    return;
  }
  other.tokens_.insert(other.tokens_.begin(),
                       std::make_move_iterator(tokens_.begin()),
                       std::make_move_iterator(tokens_.end()));
  tokens_ = std::move(other.tokens_);
  other.tokens_.clear();
}

TokenStream TokenStream::group_inner(size_t i) const {
  return slice(i + 1, i + 1 + tokens_[i].inner_len());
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
  for (Token& t : tokens_) t.f_.span = span;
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
    switch (t.kind()) {
      case TokenKind::Ident:
        if (t.raw()) {
          word("r#");
          out += t.text();
        } else {
          word(t.text());
        }
        break;
      case TokenKind::Literal:
        word(t.text());
        break;
      case TokenKind::Punct: {
        char ch = t.ch();
        word(std::string_view(&ch, 1));
        glue = t.spacing() == Spacing::Joint;
        break;
      }
      case TokenKind::Open:
        if (t.delimiter() == Delimiter::None) break;
        word(std::string_view(nullptr, 0));
        out += open_char(t.delimiter());
        glue = t.inner_len() == 0;
        break;
      case TokenKind::Close:
        if (t.delimiter() == Delimiter::None) break;
        if (!glue) out += ' ';
        out += close_char(t.delimiter());
        glue = false;
        break;
    }
  }
  return out;
}

}  // namespace qv
