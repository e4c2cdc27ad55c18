// Pieces of literal syntax shared by the lexer, which checks literals, and
// the literal readers, which decode them.
#pragma once

#include <optional>
#include <string_view>

namespace qv {

// The value of a hexadecimal digit; -1 for any other character.
inline int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the `{...}` of a `\u` escape at `i` and moves `i` past it: one to
// six hex digits, underscores allowed after the first, naming a Unicode
// scalar value.
inline std::optional<char32_t> read_unicode_escape(std::string_view body,
                                                   size_t& i) {
  if (i >= body.size() || body[i] != '{') return std::nullopt;
  ++i;
  char32_t value = 0;
  int digits = 0;
  for (; i < body.size() && body[i] != '}'; ++i) {
    if (body[i] == '_' && digits > 0) continue;
    int digit = hex_digit_value(body[i]);
    if (digit < 0 || ++digits > 6) return std::nullopt;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  if (i >= body.size() || digits == 0) return std::nullopt;
  ++i;
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace qv
