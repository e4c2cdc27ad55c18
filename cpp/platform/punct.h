// The characters that a punctuation token can hold, shared by the lexer and
// the token buffer's decoder.
#pragma once

#include <string_view>

namespace qv {

// `'` among them stands for the mark that starts a lifetime.
inline constexpr std::string_view kPunctChars = "=<>!~+-*/%^&|@.,;:#$?'";

constexpr bool is_punct_char(char32_t c) {
  return c < 0x80 &&
         kPunctChars.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace qv
