// Values of integer and string literal tokens.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/escape.h"
#include "platform/syntax.h"

namespace qv {
namespace {

// Past this many significant digits, a literal written in base 2, 8 or 16 is
// not converted: the conversion below is quadratic in the digit count.
constexpr size_t kMaxConvertedDigits = 4096;

// Bytes from 0x80 up count as identifier bytes, so a non-ASCII character passes whole without
// being decoded or checked against XID_Start.
bool is_ident_start_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         c >= 0x80;
}

bool is_ident_continue_byte(unsigned char c) {
  return is_ident_start_byte(c) || (c >= '0' && c <= '9');
}

bool is_identifier(std::string_view text) {
  if (text.empty() || !is_ident_start_byte(text[0])) return false;
  for (unsigned char c : text) {
    if (!is_ident_continue_byte(c)) return false;
  }
  return true;
}

// The digits of `digits` (base 2, 8 or 16, no underscores, no leading
// zeros, at least one digit) in base 10. Works on base-10^9 limbs, least
// significant first.
std::string to_decimal(std::string_view digits, int base) {
  constexpr uint32_t kLimb = 1000000000;
  // Each digit multiplies the whole number by `base` and adds itself. For hex 3B9ACA00 the limbs
  // hold 62500000 before the last digit; times 16 that is 10^9, so the low limb becomes 0 and a
  // new limb 1 is pushed, printed as 1000000000.
  std::vector<uint32_t> limbs{0};
  for (char c : digits) {
    uint64_t carry = static_cast<uint64_t>(hex_digit_value(c));
    for (uint32_t& limb : limbs) {
      // A limb is below 10^9 and the carry at most 15, so the product needs 64 bits, while the
      // next carry again stays at most 15.
      uint64_t v =
          static_cast<uint64_t>(limb) * static_cast<uint64_t>(base) + carry;
      limb = static_cast<uint32_t>(v % kLimb);
      carry = v / kLimb;
    }
    // Pushing only a non-zero carry keeps the top limb non-zero, so the output has no leading
    // zeros.
    if (carry != 0) limbs.push_back(static_cast<uint32_t>(carry));
  }
  std::string out = std::to_string(limbs.back());
  for (size_t i = limbs.size() - 1; i-- > 0;) {
    std::string part = std::to_string(limbs[i]);
    // Limbs below the top one are padded to nine digits; without this their inner zeros would be
    // lost.
    out.append(9 - part.size(), '0');
    out += part;
  }
  return out;
}

// Example: U+20AC takes the three-byte branch and gives E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Resolves the escape at `body[i]` (a backslash) into `out` and moves `i`
// past it; false for an escape the language does not have.
bool resolve_escape(std::string_view body, size_t& i, std::string& out) {
  if (i + 1 >= body.size()) return false;
  char escaped = body[i + 1];
  // From here `i` stands after the escape letter, and the cases below index from there.
  i += 2;
  switch (escaped) {
    case 'n':
      out += '\n';
      return true;
    case 'r':
      out += '\r';
      return true;
    case 't':
      out += '\t';
      return true;
    case '\\':
      out += '\\';
      return true;
    case '0':
      out += '\0';
      return true;
    case '\'':
      out += '\'';
      return true;
    case '"':
      out += '"';
      return true;
    case 'x': {
      if (i + 1 >= body.size()) return false;
      int high = hex_digit_value(body[i]);
      int low = hex_digit_value(body[i + 1]);
      // The first digit stops at 7, so the value is at most 0x7F and is a single UTF-8 byte:
      // `\x41` gives 4 * 16 + 1 = 65, `A`.
      if (high < 0 || high > 7 || low < 0) return false;
      out += static_cast<char>(high * 16 + low);
      i += 2;
      return true;
    }
    case 'u': {
      std::optional<char32_t> cp = read_unicode_escape(body, i);
      if (!cp) return false;
      append_utf8(out, *cp);
      return true;
    }
    case '\r':
      // A CR continues the line only as half of CR LF; the loop below then consumes the LF.
      if (i >= body.size() || body[i] != '\n') return false;
      [[fallthrough]];
    case '\n':
      // A line continuation: the line break and the whitespace after it go.
      while (i < body.size() && (body[i] == ' ' || body[i] == '\t' ||
                                 body[i] == '\n' || body[i] == '\r')) {
        ++i;
      }
      return true;
    default:
      return false;
  }
}

// Copies `text` with each CR LF turned into LF; false for a lone CR.
bool append_normalized(std::string_view text, std::string& out) {
  // A CR before LF is skipped and the LF is copied on the next pass.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      return false;
    }
  }
  return true;
}

// The value of `"..."`, nullopt when anything follows the closing quote.
std::optional<std::string> plain_string_value(std::string_view text) {
  std::string value;
  size_t i = 1;
  while (i < text.size() && text[i] != '"') {
    if (text[i] == '\\') {
      if (!resolve_escape(text, i, value)) return std::nullopt;
      continue;
    }
    // Only the text between escapes is normalized, so a CR written as `\r` stays in the value. A
    // run ends at a quote, a backslash or the end of the text, so it never splits a CR LF pair.
    size_t run = i;
    while (i < text.size() && text[i] != '"' && text[i] != '\\') ++i;
    if (!append_normalized(text.substr(run, i - run), value)) {
      return std::nullopt;
    }
  }
  // An unterminated string fails here too, since `i` then equals the size.
  if (i + 1 != text.size()) return std::nullopt;
  return value;
}

// The value of `r"..."` or `r#"..."#`, nullopt when anything follows the
// closing delimiter.
std::optional<std::string> raw_string_value(std::string_view text) {
  size_t hashes = 1;
  while (hashes < text.size() && text[hashes] == '#') ++hashes;
  // For `r##"a"##`, `count` is 2, the body starts at 4 and the terminator is found at 5; 5 + 3
  // equals the size 8, so the value is `a`.
  size_t count = hashes - 1;
  if (hashes >= text.size() || text[hashes] != '"') return std::nullopt;
  std::string terminator(1, '"');
  terminator.append(count, '#');
  size_t body = hashes + 1;
  size_t close = text.find(terminator, body);
  if (close == std::string_view::npos ||
      close + terminator.size() != text.size()) {
    return std::nullopt;
  }
  std::string value;
  if (!append_normalized(text.substr(body, close - body), value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

// Splits the text into digits and suffix at the first character that is no digit of the base:
// `1_0u8` gives digits `10` and suffix `u8`. The digits come out in base 10 whatever the source
// base.
std::optional<IntLiteral> parse_int_literal(const Token& token) {
  if (!token.is_literal()) return std::nullopt;
  std::string_view text = token.text();
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  int base = 10;
  size_t i = 0;
  if (text.size() >= 2 && text[0] == '0') {
    switch (text[1]) {
      case 'x':
        base = 16;
        i = 2;
        break;
      case 'o':
        base = 8;
        i = 2;
        break;
      case 'b':
        base = 2;
        i = 2;
        break;
      default:
        // A zero without a base prefix stays decimal, so `007` gives `7`.
        break;
    }
  }
  std::string digits;
  bool any_digit = false;
  for (; i < text.size(); ++i) {
    if (text[i] == '_') continue;
    int value = hex_digit_value(text[i]);
    if (value < 0 || value >= base) break;
    // Set before leading zeros are dropped, so that `0x00` gives `0` while `0x_` is rejected.
    any_digit = true;
    if (digits.empty() && value == 0) continue;
    digits += text[i];
  }
  if (!any_digit) return std::nullopt;
  std::string_view suffix = text.substr(i);
  // Checked in base 10 only, since `e` is a digit in base 16.
  bool float_form = base == 10 && !suffix.empty() &&
                    (suffix[0] == '.' || suffix[0] == 'e' || suffix[0] == 'E');
  if (float_form || suffix == "f32" || suffix == "f64") return std::nullopt;
  // This also rejects digits too large for the base: `0b12` stops at `2`, which cannot start an
  // identifier.
  if (!suffix.empty() && !is_identifier(suffix)) return std::nullopt;

  IntLiteral lit;
  lit.token = token;
  lit.suffix = suffix;
  if (digits.empty()) {
    lit.digits = '0';
  } else if (base == 10) {
    lit.digits = std::move(digits);
  } else if (digits.size() > kMaxConvertedDigits) {
    return std::nullopt;
  } else {
    lit.digits = to_decimal(digits, base);
  }
  return lit;
}

std::optional<uint64_t> IntLiteral::value_u64() const {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, so `value` never wraps. With 1844674407370955161 so far, a final 5
    // gives exactly UINT64_MAX and passes; a final 6 lowers the bound by one and yields nullopt.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// The opening characters choose the reader; literals with other openings, such as `b"..."` or
// `'a'`, leave `value` unset and give nullopt.
std::optional<StrLiteral> parse_str_literal(const Token& token) {
  if (!token.is_literal()) return std::nullopt;
  std::string_view text = token.text();
  std::optional<std::string> value;
  if (text.starts_with('"')) {
    value = plain_string_value(text);
  } else if (text.starts_with("r\"") || text.starts_with("r#")) {
    value = raw_string_value(text);
  }
  if (!value) return std::nullopt;
  return StrLiteral{token, std::move(*value)};
}

}  // namespace qv
