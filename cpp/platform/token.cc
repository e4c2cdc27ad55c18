// Tokens and token streams: text storage (inline, shared or scoped to one
// expansion), stream growth, group building and rendering as source text.
#include "platform/token.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <ostream>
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
  t.f_.span = encode_span(span);
  if (raw) t.f_.bits |= kRaw;
  t.set_text(text);
  return t;
}

Token Token::punct(char ch, Spacing spacing, Span span) {
  Token t;
  t.f_.kind = TokenKind::Punct;
  t.f_.ch = ch;
  t.f_.span = encode_span(span);
  t.set_spacing(spacing);
  return t;
}

Token Token::literal(std::string_view text, Span span) {
  Token t;
  t.f_.kind = TokenKind::Literal;
  t.f_.span = encode_span(span);
  t.set_text(text);
  return t;
}

Token Token::group_token(TokenKind kind, Delimiter delimiter, Span span,
                         uint32_t inner_len) {
  Token t;
  t.f_.payload.inner_len = inner_len;
  t.f_.kind = kind;
  t.f_.span = encode_span(span);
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
    case kScoped:
      return {f_.payload.heap->data(), f_.payload.heap->size};
  }
  return {};
}

void Token::set_text(std::string_view text) {
  if (text.size() <= kInlineCapacity) {
    set_storage(kInline);
    f_.text_size = static_cast<uint8_t>(text.size());
    std::memcpy(f_.payload.inline_text, text.data(), text.size());
    return;
  }
  f_.payload.heap = TokenTextScope::current().store(text);
  set_storage(kScoped);
}

namespace {

// Writes a heap text for `text` at `at`, which has room for it.
Token::HeapText* write_heap_text(void* at, std::string_view text) {
  auto* heap = new (at) Token::HeapText{static_cast<uint32_t>(text.size())};
  std::memcpy(static_cast<char*>(at) + sizeof(Token::HeapText), text.data(),
              text.size());
  return heap;
}

// The shared texts of the process. Only templates' texts come here, so the
// set is bounded by the program, never by its input.
const Token::HeapText* shared_text(std::string_view text) {
  static std::mutex mutex;
  // Never destroyed: tokens that point here may outlive static destruction.
  static auto& texts =
      *new std::unordered_map<std::string_view, const Token::HeapText*>();
  std::lock_guard lock(mutex);
  if (auto it = texts.find(text); it != texts.end()) return it->second;
  const Token::HeapText* heap = write_heap_text(
      ::operator new(sizeof(Token::HeapText) + text.size()), text);
  texts.emplace(std::string_view(heap->data(), heap->size), heap);
  return heap;
}

thread_local TokenTextScope* current_scope = nullptr;

// The input ranges that this thread's tokens hold, in the order stored; each
// scope drops the ones stored while it was open.
std::vector<Span>& thread_ranges() {
  thread_local std::vector<Span> ranges;
  return ranges;
}

constexpr size_t kTextBlockSize = 64 * 1024;

}  // namespace

uint32_t Token::encode_range(Span span) {
  std::vector<Span>& ranges = thread_ranges();
  // Tokens given one span in turn (a template's, say) share its entry.
  if (ranges.empty() || ranges.back() != span) {
    if (ranges.size() > kSpanValueMask) return encode_span(span.start());
    ranges.push_back(span);
  }
  return (kInputRange << kSpanTagShift) |
         static_cast<uint32_t>(ranges.size() - 1);
}

Span Token::decode_range(uint32_t index) {
  const std::vector<Span>& ranges = thread_ranges();
  // A token read outside the scope that made it has lost its range.
  return index < ranges.size() ? ranges[index] : Span::call_site();
}

void Token::intern_text() {
  if (storage() != kScoped) return;
  f_.payload.heap = shared_text(text());
  set_storage(kShared);
}

TokenTextScope::TokenTextScope()
    : enclosing_(current_scope), ranges_mark_(thread_ranges().size()) {
  current_scope = this;
}

TokenTextScope::TokenTextScope(Ambient) {}

TokenTextScope::~TokenTextScope() {
  // The thread's ambient scope is never current, and may end after the
  // thread's ranges.
  if (current_scope == this) {
    current_scope = enclosing_;
    std::vector<Span>& ranges = thread_ranges();
    if (ranges.size() > ranges_mark_) ranges.resize(ranges_mark_);
  }
  for (char* block : blocks_) delete[] block;
}

TokenTextScope& TokenTextScope::current() {
  if (current_scope) return *current_scope;
  thread_local TokenTextScope ambient{Ambient{}};
  return ambient;
}

const Token::HeapText* TokenTextScope::store(std::string_view text) {
  // Whole heap texts, each starting where a `HeapText` may.
  size_t bytes = sizeof(Token::HeapText) + text.size();
  bytes =
      (bytes + alignof(Token::HeapText) - 1) & ~(alignof(Token::HeapText) - 1);
  if (bytes > left_) {
    size_t block = std::max(bytes, kTextBlockSize);
    // The slot first, so that a failed allocation leaves nothing to leak.
    blocks_.push_back(nullptr);
    blocks_.back() = new char[block];
    next_ = blocks_.back();
    left_ = block;
  }
  Token::HeapText* heap = write_heap_text(next_, text);
  next_ += bytes;
  left_ -= bytes;
  return heap;
}

TokenStream::TokenStream(const TokenStream& other) {
  append_range(other.data_, other.data_ + other.size_);
}

TokenStream& TokenStream::operator=(const TokenStream& other) {
  if (this != &other) {
    size_ = 0;
    append_range(other.data_, other.data_ + other.size_);
  }
  return *this;
}

TokenStream& TokenStream::operator=(TokenStream&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

void TokenStream::reserve(size_t n) {
  if (n <= capacity_) return;
  void* grown = std::realloc(data_, n * sizeof(Token));
  if (grown == nullptr) throw std::bad_alloc();
  data_ = static_cast<Token*>(grown);
  capacity_ = n;
}

void TokenStream::grow_for(size_t n) {
  if (size_ + n <= capacity_) return;
  reserve(std::max({size_ + n, capacity_ * 2, size_t{8}}));
}

void TokenStream::append_range(const Token* begin, const Token* end) {
  size_t n = static_cast<size_t>(end - begin);
  if (n == 0) return;
  grow_for(n);
  std::memcpy(static_cast<void*>(data_ + size_), begin, n * sizeof(Token));
  size_ += n;
}

void TokenStream::release_storage() noexcept {
  std::free(data_);
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

void TokenStream::intern_texts() {
  for (size_t i = 0; i < size_; ++i) data_[i].intern_text();
}

void TokenStream::push_ident(std::string_view text, Span span, bool raw) {
  push_token(Token::ident(text, span, raw));
}

void TokenStream::push_punct(char ch, Spacing spacing, Span span) {
  push_token(Token::punct(ch, spacing, span));
}

void TokenStream::push_puncts(std::string_view chars, Span span) {
  for (size_t i = 0; i < chars.size(); ++i) {
    push_punct(chars[i], i + 1 < chars.size() ? Spacing::Joint : Spacing::Alone,
               span);
  }
}

void TokenStream::push_literal(std::string_view text, Span span) {
  push_token(Token::literal(text, span));
}

void TokenStream::push_group(Delimiter delimiter, const TokenStream& inner,
                             Span span) {
  size_t open = open_group(delimiter, span);
  append(inner);
  close_group(open);
}

void TokenStream::push_group(Delimiter delimiter, TokenStream&& inner,
                             Span span) {
  size_t open = open_group(delimiter, span);
  append_reusing(std::move(inner), 1);
  close_group(open);
}

size_t TokenStream::open_group(Delimiter delimiter, Span span) {
  push_token(Token::open(delimiter, span));
  return size_ - 1;
}

void TokenStream::close_group(size_t open_index) {
  Token close = Token::close(data_[open_index].delimiter(), Span::call_site());
  // The open token's span as stored, so that a range is not stored again.
  close.f_.span = data_[open_index].f_.span;
  finish_group(open_index, close);
}

void TokenStream::close_group(size_t open_index, Span close_span) {
  finish_group(open_index,
               Token::close(data_[open_index].delimiter(), close_span));
}

void TokenStream::finish_group(size_t open_index, const Token& close) {
  data_[open_index].f_.payload.inner_len =
      static_cast<uint32_t>(size_ - open_index - 1);
  push_token(close);
}

void TokenStream::append(const TokenStream& other, size_t begin, size_t end) {
  append_range(other.data_ + begin, other.data_ + end);
}

void TokenStream::append(const TokenStream& other) {
  append(other, 0, other.size());
}

void TokenStream::append(TokenStream&& other) {
  // Taking over the other storage keeps whatever room this one reserved only
  // when the other has as much.
  if (size_ == 0 && other.capacity_ >= capacity_) {
    *this = std::move(other);
    return;
  }
  append_range(other.data_, other.data_ + other.size_);
  // Give the other storage back now rather than when `other` goes.
  other.release_storage();
}

void TokenStream::append_reusing(TokenStream&& other, size_t room_after) {
  if (other.size_ <= size_) {
    append(std::move(other));
    return;
  }
  // Put this stream's tokens in front of the other's, in its storage, grown
  // in place where the allocator can.
  other.reserve(size_ + other.size_ + room_after);
  std::memmove(static_cast<void*>(other.data_ + size_), other.data_,
               other.size_ * sizeof(Token));
  if (size_ > 0) {
    std::memcpy(static_cast<void*>(other.data_), data_, size_ * sizeof(Token));
  }
  other.size_ += size_;
  *this = std::move(other);
}

TokenStream TokenStream::group_inner(size_t i) const {
  return slice(i + 1, i + 1 + data_[i].inner_len());
}

TokenStream TokenStream::slice(size_t begin, size_t end) const {
  TokenStream out;
  out.append_range(data_ + begin, data_ + end);
  return out;
}

size_t TokenStream::tree_count() const {
  size_t n = 0;
  for (size_t i = 0; i < size_; i = tree_end(i)) ++n;
  return n;
}

void TokenStream::set_span(Span span) {
  uint32_t code = Token::encode_span(span);
  for (size_t i = 0; i < size_; ++i) data_[i].f_.span = code;
}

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

namespace {

// Renders `tokens` into `out`; whenever `out` holds `flush_at` bytes or
// more, hands it to `flush`, which empties it.
template <typename Flush>
void render(const TokenStream& tokens, std::string& out, size_t flush_at,
            Flush flush) {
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
    if (out.size() >= flush_at) flush(out);
  }
}

}  // namespace

std::string to_string(const TokenStream& tokens) {
  std::string out;
  render(tokens, out, SIZE_MAX, [](std::string&) {});
  return out;
}

void print_source(std::ostream& out, const TokenStream& tokens) {
  constexpr size_t kPiece = 64 * 1024;
  std::string piece;
  piece.reserve(kPiece + 256);
  auto flush = [&](std::string& text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    text.clear();
  };
  render(tokens, piece, kPiece, flush);
  flush(piece);
}

}  // namespace qv
