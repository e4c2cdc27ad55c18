#include "fuzz_support.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_set>

#include "abi/abi.h"
#include "abi/wire.h"
#include "platform/lexer.h"
#include "platform/unicode.h"

namespace qv::fuzz {

namespace {

constexpr std::string_view kInternalError = "internal error in the derive";
constexpr std::string_view kMalformedInput = "malformed token buffer";
// The characters the compiler's `Punct::new` takes.
constexpr std::string_view kPunctChars = "=<>!~+-*/%^&|@.,;:#$?'";

enum : uint8_t {
  kIdent = 0,
  kPunct = 1,
  kLiteral = 2,
  kOpen = 3,
  kClose = 4,
  kText = 5,
  kInput = 6
};
enum : uint8_t { kCallSite = 0, kMixedSite = 1, kInputSpan = 2 };
constexpr uint8_t kLastDelimiter = 3;

// Reads the buffer format of `abi/wire.h` by itself, so that the checks do
// not lean on the decoder they check.
class Walker {
 public:
  explicit Walker(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool at_end() const { return pos_ == bytes_.size(); }

  bool peek(uint8_t& out) const {
    if (pos_ == bytes_.size()) return false;
    out = bytes_[pos_];
    return true;
  }

  bool u8(uint8_t& out) {
    if (pos_ == bytes_.size()) return false;
    out = bytes_[pos_++];
    return true;
  }

  bool u32(uint32_t& out) {
    if (bytes_.size() - pos_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      out |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
    }
    pos_ += 4;
    return true;
  }

  bool text(std::string_view& out) {
    uint32_t len = 0;
    if (!u32(len) || bytes_.size() - pos_ < len) return false;
    out = {reinterpret_cast<const char*>(bytes_.data() + pos_), len};
    pos_ += len;
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

// One token of a buffer, without its span.
struct Record {
  uint8_t tag = 0;
  bool raw = false;
  std::string_view text;  // of an identifier or a literal
};

bool read_flag(Walker& in, bool& out) {
  uint8_t byte = 0;
  if (!in.u8(byte) || byte > 1) return false;
  out = byte == 1;
  return true;
}

bool read_record(Walker& in, Record& out) {
  if (!in.u8(out.tag)) return false;
  uint8_t byte = 0;
  bool flag = false;
  switch (out.tag) {
    case kIdent:
      return read_flag(in, out.raw) && in.text(out.text);
    case kPunct:
      return in.u8(byte) && byte != 0 &&
             kPunctChars.find(static_cast<char>(byte)) !=
                 std::string_view::npos &&
             read_flag(in, flag);
    case kLiteral:
      return in.text(out.text);
    case kOpen:
      return in.u8(byte) && byte <= kLastDelimiter;
    case kClose:
      return true;
    default:
      return false;
  }
}

bool read_span(Walker& in, size_t input_tokens) {
  uint8_t tag = 0;
  uint32_t lo = 0;
  uint32_t hi = 0;
  if (!in.u8(tag)) return false;
  if (tag == kCallSite || tag == kMixedSite) return true;
  return tag == kInputSpan && in.u32(lo) && in.u32(hi) && lo < input_tokens &&
         hi < input_tokens;
}

// Groups open and close in order; false on a close with no open group.
bool track_depth(const Record& record, size_t& depth) {
  if (record.tag == kOpen) ++depth;
  if (record.tag != kClose) return true;
  if (depth == 0) return false;
  --depth;
  return true;
}

// A literal token in the input format.
std::vector<uint8_t> encoded_literal(std::string_view text) {
  std::vector<uint8_t> out{kLiteral};
  auto len = static_cast<uint32_t>(text.size());
  for (int i = 0; i < 4; ++i) out.push_back((len >> (8 * i)) & 0xff);
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

// The code point at the front of `text`, which it then drops; nullopt for
// malformed UTF-8 (overlong forms and surrogates included).
std::optional<char32_t> pop_code_point(std::string_view& text) {
  if (text.empty()) return std::nullopt;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  size_t len = lead < 0x80   ? 1
               : lead < 0xC2 ? 0
               : lead < 0xE0 ? 2
               : lead < 0xF0 ? 3
               : lead < 0xF5 ? 4
                             : 0;
  if (len == 0 || text.size() < len) return std::nullopt;
  static constexpr std::array<unsigned char, 5> kLeadMask = {0, 0x7F, 0x1F,
                                                             0x0F, 0x07};
  char32_t c = lead & kLeadMask[len];
  for (size_t i = 1; i < len; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  static constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800,
                                                        0x10000};
  if (c < kSmallest[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return std::nullopt;
  }
  text.remove_prefix(len);
  return c;
}

// Whether the compiler makes an identifier of `text` (written `r#text` when
// raw), decided from the Unicode tables alone so that the lexer is checked
// too.
bool is_compiler_identifier(bool raw, std::string_view text) {
  if (raw && (text == "_" || text == "self" || text == "super" ||
              text == "crate" || text == "Self")) {
    return false;
  }
  std::optional<char32_t> first = pop_code_point(text);
  if (!first || !(*first == '_' || is_xid_start(*first))) return false;
  while (!text.empty()) {
    std::optional<char32_t> next = pop_code_point(text);
    if (!next || !is_xid_continue(*next)) return false;
  }
  return true;
}

// Whether `source` lexes to exactly the one token `expected` (in the input
// format).
bool lexes_to(const std::string& source, const std::vector<uint8_t>& expected) {
  Result<TokenStream> lexed = lex_with_span(source, Span::call_site());
  return lexed && wire::encode_input(*lexed) == expected;
}

// Remembers the texts already found valid, so that a long expansion of the
// same few names lexes each once.
class TextChecker {
 public:
  bool valid(const Record& record) {
    std::string key(1, static_cast<char>(record.tag + (record.raw ? 8 : 0)));
    key += record.text;
    if (valid_.contains(key)) return true;
    if (!check(record)) return false;
    valid_.insert(std::move(key));
    return true;
  }

 private:
  static bool check(const Record& record) {
    if (record.tag == kIdent) {
      return is_compiler_identifier(record.raw, record.text);
    }
    // The compiler also takes a negative number as one literal.
    std::string_view text = record.text;
    if (text.size() > 1 && text[0] == '-' && text[1] >= '0' && text[1] <= '9') {
      text.remove_prefix(1);
    }
    return lexes_to(std::string(text), encoded_literal(text));
  }

  std::unordered_set<std::string> valid_;
};

bool needs_text_check(const Record& record) {
  return record.tag == kIdent || record.tag == kLiteral;
}

std::vector<uint8_t> expand_once(uint32_t macro_number,
                                 std::span<const uint8_t> input) {
  uint8_t* buffer = nullptr;
  size_t len = 0;
  int32_t status =
      quarvel_expand(macro_number, input.data(), input.size(), &buffer, &len);
  expect(status == 0, "quarvel_expand returned an error status");
  expect((buffer == nullptr) == (len == 0),
         "quarvel_expand returned a null buffer with a length, or the reverse");
  std::vector<uint8_t> out(buffer, buffer + len);
  quarvel_free(buffer, len);
  return out;
}

// A `Text` record: source text that lexes into whole trees, whose
// identifiers and literals the compiler accepts when the input is its own.
void check_text_record(Walker& in, const InputSummary& input,
                       TextChecker& texts) {
  std::string_view text;
  expect(in.text(text), "output holds a malformed text record");
  // Only tokens the compiler could have made are sure to lex back: an input
  // of arbitrary bytes may put any text into the output.
  if (!input.compiler_made) return;
  Result<TokenStream> tokens = lex_with_span(text, Span::call_site());
  expect(static_cast<bool>(tokens),
         "output holds a text record that does not lex");
  for (const Token& token : tokens->tokens()) {
    Record record;
    if (token.is_ident()) {
      record = {kIdent, token.raw(), token.text()};
    } else if (token.is_literal()) {
      record = {kLiteral, false, token.text()};
    } else {
      continue;
    }
    expect(texts.valid(record),
           "a text record holds an identifier or a literal the compiler "
           "refuses: " +
               std::string(record.text));
  }
}

void check_output(std::span<const uint8_t> output, const InputSummary& input) {
  Walker in(output);
  TextChecker texts;
  size_t depth = 0;
  uint8_t tag = 0;
  while (!in.at_end()) {
    if (in.peek(tag) && tag == kText) {
      in.u8(tag);
      check_text_record(in, input, texts);
      continue;
    }
    if (in.peek(tag) && tag == kInput) {
      in.u8(tag);
      uint32_t index = 0;
      expect(in.u32(index) && index < input.copyable_group.size() &&
                 input.copyable_group[index],
             "output copies something other than an input group by index");
      continue;
    }
    Record record;
    expect(read_record(in, record), "output holds a malformed token");
    expect(read_span(in, input.token_count),
           "output holds a malformed span or one outside the input");
    expect(track_depth(record, depth), "output closes a group never opened");
    if (input.compiler_made && needs_text_check(record) &&
        !texts.valid(record)) {
      expect(false,
             "output holds an identifier or a literal the compiler refuses: " +
                 std::string(record.text));
    }
  }
  expect(depth == 0, "output leaves a group open");
}

// Whether the output reports `phrase` though the input does not spell it.
bool reports_anew(std::span<const uint8_t> output,
                  std::span<const uint8_t> input, std::string_view phrase) {
  return contains(output, phrase) && !contains(input, phrase);
}

}  // namespace

void expect(bool ok, std::string_view what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %.*s\n",
               static_cast<int>(what.size()), what.data());
  std::abort();
}

bool contains(std::span<const uint8_t> haystack, std::string_view needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(),
                     needle.end()) != haystack.end();
}

InputSummary summarize_input(std::span<const uint8_t> input) {
  InputSummary summary;
  Walker in(input);
  TextChecker texts;
  size_t depth = 0;
  bool valid_texts = true;
  // The open groups, innermost last: their indices and whether they hold a
  // group so far.
  std::vector<std::pair<size_t, bool>> open;
  while (!in.at_end()) {
    Record record;
    if (!read_record(in, record) || !track_depth(record, depth)) return {};
    if (valid_texts && needs_text_check(record)) {
      valid_texts = texts.valid(record);
    }
    summary.copyable_group.push_back(false);
    if (record.tag == kOpen) {
      if (!open.empty()) open.back().second = true;
      open.emplace_back(summary.token_count, false);
    } else if (record.tag == kClose) {
      auto [at, holds_group] = open.back();
      open.pop_back();
      summary.copyable_group[at] = !holds_group && at + 1 < summary.token_count;
    }
    ++summary.token_count;
  }
  if (depth != 0) return {};
  summary.well_formed = true;
  summary.compiler_made = valid_texts;
  return summary;
}

void check_expansion(uint32_t macro_number, std::span<const uint8_t> input) {
  InputSummary summary = summarize_input(input);
  std::vector<uint8_t> first = expand_once(macro_number, input);
  std::vector<uint8_t> second = expand_once(macro_number, input);
  expect(first == second, "two expansions of one input differ");
  check_output(first, summary);
  if (summary.well_formed) {
    expect(!reports_anew(first, input, kMalformedInput),
           "a well-formed input buffer is refused as malformed");
  }
  if (summary.compiler_made) {
    expect(!reports_anew(first, input, kInternalError),
           "the expansion reports an internal error");
  }
}

}  // namespace qv::fuzz
