// The token model: spans, tokens and token streams, shaped like the
// compiler's procedural-macro interface.
//
// A `TokenStream` keeps all of its tokens in one flat vector. A delimited
// group is an `Open` token, the group's inner tokens and a `Close` token; the
// `Open` token records how many tokens lie strictly between the two, so a
// group is skipped in constant time and any run of whole token trees can be
// copied into another stream unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace qv {

// Where a token points in the user's source. A span is a small value: the
// macro call site, the mixed site, or a range of input tokens numbered by the
// bridge (`lo` to `hi`, equal for one token). Joining two input spans gives
// the range from the first to the second; the bridge asks the compiler to
// join them and falls back to the first span where it cannot.
struct Span {
  enum class Kind : uint8_t { CallSite, MixedSite, Input };

  Kind kind = Kind::CallSite;
  uint32_t lo = 0;
  uint32_t hi = 0;

  static constexpr Span call_site() { return Span{}; }
  static constexpr Span mixed_site() { return Span{Kind::MixedSite, 0, 0}; }
  static constexpr Span input(uint32_t index) {
    return Span{Kind::Input, index, index};
  }

  // The range from the start of this span to the end of `other`; the first
  // span alone when either is not an input span.
  Span join(Span other) const;
  // The first and the last token of the range.
  Span start() const { return kind == Kind::Input ? input(lo) : *this; }
  Span end() const { return kind == Kind::Input ? input(hi) : *this; }

  bool operator==(const Span&) const = default;
};
static_assert(sizeof(Span) == 12);

enum class Delimiter : uint8_t { Parenthesis, Brace, Bracket, None };
enum class Spacing : uint8_t { Alone, Joint };

enum class TokenKind : uint8_t { Ident, Punct, Literal, Open, Close };

// One entry of a token stream, 16 bytes.
//  - Ident: `text()` without any `r#`; `raw()` tells whether it was written
//    raw.
//  - Punct: `ch()` and `spacing()` (joint when the next character is glued to
//    it).
//  - Literal: `text()` is the literal's source text (`1u8`, `"a\n"`,
//    `r#"x"#`).
//  - Open/Close: `delimiter()`; `Open::inner_len()` counts the tokens between.
//
// A text of up to eight bytes is stored in the token itself; a longer one is
// either a shared text that lives for the whole process (the texts of
// templates, see `intern_texts`) or kept by the `TokenTextScope` open where
// the token was made. A span is kept in four bytes (see `encode_span`).
// Tokens are plain values: copying one copies 16 bytes.
class Token {
 public:
  // An identifier token; `text` without any `r#`.
  static Token ident(std::string_view text, Span span, bool raw = false);
  static Token punct(char ch, Spacing spacing, Span span);
  static Token literal(std::string_view text, Span span);
  // The delimiters of a group; `TokenStream::close_group` counts the tokens
  // between them.
  static Token open(Delimiter delimiter, Span span) {
    return group_token(TokenKind::Open, delimiter, span);
  }
  static Token close(Delimiter delimiter, Span span) {
    return group_token(TokenKind::Close, delimiter, span);
  }

  TokenKind kind() const { return f_.kind; }
  char ch() const { return f_.ch; }
  Spacing spacing() const {
    return (f_.bits & kJoint) ? Spacing::Joint : Spacing::Alone;
  }
  bool raw() const { return f_.bits & kRaw; }
  Delimiter delimiter() const {
    return static_cast<Delimiter>((f_.bits >> kDelimiterShift) & 3);
  }
  uint32_t inner_len() const {
    return f_.kind == TokenKind::Open ? f_.payload.inner_len : 0;
  }
  Span span() const { return decode_span(f_.span); }
  std::string_view text() const;

  void set_span(Span span) { f_.span = encode_span(span); }
  void set_spacing(Spacing spacing) {
    f_.bits = static_cast<uint8_t>(
        spacing == Spacing::Joint ? f_.bits | kJoint : f_.bits & ~kJoint);
  }
  // Moves a longer text to shared storage that lives for the whole process;
  // for the tokens of templates, which the process keeps.
  void intern_text();

  bool is_ident() const { return f_.kind == TokenKind::Ident; }
  bool is_ident(std::string_view word) const {
    return f_.kind == TokenKind::Ident && !raw() && text() == word;
  }
  bool is_punct(char c) const {
    return f_.kind == TokenKind::Punct && f_.ch == c;
  }
  bool is_literal() const { return f_.kind == TokenKind::Literal; }
  bool is_open() const { return f_.kind == TokenKind::Open; }
  bool is_open(Delimiter d) const { return is_open() && delimiter() == d; }
  bool is_close() const { return f_.kind == TokenKind::Close; }

  // A text that does not fit in a token: its size, then its bytes.
  struct HeapText {
    uint32_t size;
    const char* data() const { return reinterpret_cast<const char*>(this + 1); }
  };

 private:
  friend class TokenStream;

  static Token group_token(TokenKind kind, Delimiter delimiter, Span span,
                           uint32_t inner_len = 0);

  // A span in four bytes: the top two bits tell the call or mixed site, one
  // input token (its index below) or a range of input tokens (an index into
  // the ranges kept by the current `TokenTextScope`).
  static constexpr int kSpanTagShift = 30;
  static constexpr uint32_t kSpanValueMask = (uint32_t{1} << kSpanTagShift) - 1;
  enum SpanTag : uint32_t { kSite = 0, kInputToken = 1, kInputRange = 2 };

  static uint32_t encode_span(Span span) {
    switch (span.kind) {
      case Span::Kind::CallSite:
        return 0;
      case Span::Kind::MixedSite:
        return 1;
      case Span::Kind::Input:
        break;
    }
    if (span.lo == span.hi && span.lo <= kSpanValueMask) {
      return (kInputToken << kSpanTagShift) | span.lo;
    }
    return encode_range(span);
  }
  static Span decode_span(uint32_t code) {
    switch (code >> kSpanTagShift) {
      case kSite:
        return code == 0 ? Span::call_site() : Span::mixed_site();
      case kInputToken:
        return Span::input(code & kSpanValueMask);
      default:
        return decode_range(code & kSpanValueMask);
    }
  }
  static uint32_t encode_range(Span span);
  static Span decode_range(uint32_t index);

  enum Storage : uint8_t { kNoText = 0, kInline = 1, kShared = 2, kScoped = 3 };
  static constexpr uint8_t kJoint = 1;
  static constexpr uint8_t kRaw = 2;
  static constexpr int kDelimiterShift = 2;
  static constexpr int kStorageShift = 4;
  static constexpr size_t kInlineCapacity = 8;

  Storage storage() const {
    return static_cast<Storage>((f_.bits >> kStorageShift) & 3);
  }
  void set_storage(Storage storage) {
    f_.bits =
        static_cast<uint8_t>((f_.bits & 0x0f) | (storage << kStorageShift));
  }
  void set_text(std::string_view text);

  // All of a token's state, trivially copyable so that moving a token is
  // one copy of 16 bytes.
  struct Fields {
    uint32_t span = 0;  // encoded
    TokenKind kind = TokenKind::Punct;
    char ch = 0;
    uint8_t bits = 0;       // spacing, raw, delimiter, text storage
    uint8_t text_size = 0;  // of an inline text
    union Payload {
      uint32_t inner_len;
      char inline_text[kInlineCapacity];
      const HeapText* heap;  // shared or scoped
    } payload{0};
  } f_;
};
static_assert(sizeof(Token) == 16);
static_assert(std::is_trivially_copyable_v<Token>);

// Keeps the longer texts and the input ranges of the tokens made on this
// thread while it lives, and frees them when it ends; scopes nest. The C entry
// opens one around each expansion, so nothing an expansion makes outlives it.
// Without a scope, texts live as long as their thread.
class TokenTextScope {
 public:
  TokenTextScope();
  ~TokenTextScope();
  TokenTextScope(const TokenTextScope&) = delete;
  TokenTextScope& operator=(const TokenTextScope&) = delete;

  // Where the texts made now go.
  static TokenTextScope& current();
  const Token::HeapText* store(std::string_view text);

 private:
  struct Ambient {};
  explicit TokenTextScope(Ambient);

  // Owned; plain pointers keep `<memory>` out of every user of tokens.
  std::vector<char*> blocks_;
  char* next_ = nullptr;
  size_t left_ = 0;
  TokenTextScope* enclosing_ = nullptr;
  // The thread's input ranges (see `Token::encode_span`) stored before this
  // scope opened; the later ones go when it ends.
  size_t ranges_mark_ = 0;
};

class TokenStream {
 public:
  TokenStream() = default;
  TokenStream(const TokenStream& other);
  TokenStream(TokenStream&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  TokenStream& operator=(const TokenStream& other);
  TokenStream& operator=(TokenStream&& other) noexcept;
  ~TokenStream() { std::free(data_); }

  // Builders. Each appends one token tree.
  void push_ident(std::string_view text, Span span, bool raw = false);
  void push_punct(char ch, Spacing spacing, Span span);
  void push_literal(std::string_view text, Span span);
  void push_group(Delimiter delimiter, const TokenStream& inner, Span span);
  void push_group(Delimiter delimiter, TokenStream&& inner, Span span);
  // Opens a group whose tokens are appended next; `close_group` with the
  // returned index closes it. Groups opened this way nest like brackets.
  size_t open_group(Delimiter delimiter, Span span);
  void close_group(size_t open_index);
  // The same, with the `Close` token at `close_span` rather than the span of
  // the `Open` token.
  void close_group(size_t open_index, Span close_span);
  // Appends a punctuation sequence such as "::" or "->": every character
  // but the last is joint.
  void push_puncts(std::string_view chars, Span span);
  // Appends the token trees `[begin, end)` of `other`.
  void append(const TokenStream& other, size_t begin, size_t end);
  void append(const TokenStream& other);
  void append(TokenStream&& other);
  // Appends `other`, reusing its storage when it has room for this stream's
  // tokens in front and `room_after` more behind: a small template around a
  // large value then costs no second copy of the value.
  void append_reusing(TokenStream&& other, size_t room_after);
  // Appends a raw token; the caller keeps groups balanced.
  void push_token(const Token& token) {
    if (size_ == capacity_) grow_for(1);
    data_[size_++] = token;
  }
  void push_token(const Token& token, Span span) {
    push_token(token);
    data_[size_ - 1].set_span(span);
  }

  void reserve(size_t n);
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  const Token& operator[](size_t i) const { return data_[i]; }
  Token& operator[](size_t i) { return data_[i]; }
  Token& back() { return data_[size_ - 1]; }
  std::span<const Token> tokens() const { return {data_, size_}; }

  // Index just past the token tree that starts at `i`.
  size_t tree_end(size_t i) const {
    return data_[i].is_open() ? i + data_[i].f_.payload.inner_len + 2 : i + 1;
  }
  // The inner tokens of the group that opens at `i`, as a new stream.
  TokenStream group_inner(size_t i) const;
  // The tokens `[begin, end)` as a new stream; the range holds whole trees.
  TokenStream slice(size_t begin, size_t end) const;
  // The number of top-level token trees.
  size_t tree_count() const;

  // Gives every token, nested ones included, the span `span`.
  void set_span(Span span);
  // `Token::intern_text` for every token.
  void intern_texts();

 private:
  // Makes room for `n` more tokens. The storage grows with `realloc`, which
  // moves large blocks by remapping their pages rather than copying them.
  void grow_for(size_t n);
  // Records the inner length of the group that opens at `open_index` and
  // appends its `close` token.
  void finish_group(size_t open_index, const Token& close);
  void append_range(const Token* begin, const Token* end);
  void release_storage() noexcept;

  Token* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Renders tokens as source text: one space between tokens, none after a
// joint punctuation mark or inside an empty group. The result depends only on
// the tokens' kinds, texts, delimiters and spacing (never on spans), so it is
// deterministic; it is the text that generated names are hashed over.
std::string to_string(const TokenStream& tokens);
// Writes the text of `to_string(tokens)` to `out` piece by piece, never
// holding all of it.
void print_source(std::ostream& out, const TokenStream& tokens);

// The characters that open and close a group in source text; none (0) for
// an invisible group, which source text cannot write.
char open_char(Delimiter d);
char close_char(Delimiter d);

}  // namespace qv
