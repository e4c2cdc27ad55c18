// Errors over token ranges, the `compile_error!` invocations they become,
// and the search for those invocations in an expansion.
#include "platform/error.h"

#include <cstdio>
#include <stdexcept>

#include "platform/syntax.h"

namespace qv {

// Turns an ExpansionError into tokens the compiler will report, and finds such invocations again
// in finished output. compile_error_tokens gets its message text through string_literal_text, and
// find_compile_errors recovers the value with parse_str_literal. The two throwing functions stand
// apart from this: they raise std::logic_error instead of returning a Result.
void throw_unparsed(std::string_view what, const ExpansionError& error) {
  throw std::logic_error("generated " + std::string(what) +
                         " does not parse: " + error.message());
}

void throw_unheld_side() {
  throw std::logic_error("read the side of an Expected that it does not hold");
}

ExpansionError ExpansionError::spanning(const TokenStream& tokens,
                                        std::string message) {
  // Tested first because an empty stream has neither a first nor a last token to index.
  if (tokens.empty())
    return ExpansionError(Span::call_site(), std::move(message));
  return ExpansionError(tokens[0].span(), tokens[tokens.size() - 1].span(),
                        std::move(message));
}

std::string string_literal_text(std::string_view value) {
  std::string out = "\"";
  // The unsigned type matters: as negative chars, UTF-8 bytes from 0x80 up would pass the `c <
  // 0x20` test and be escaped. Here they are copied through unchanged.
  for (unsigned char c : value) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          // Byte 0x1b becomes `\x1b`, four characters plus the terminator.
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

TokenStream compile_error_tokens(const ExpansionError& error) {
  Span start = error.start().start();
  Span end = error.end().end();
  TokenStream out;
  // The leading `::` keeps a user's own item called `core` from being picked up.
  out.push_puncts("::", start);
  out.push_ident("core", start);
  out.push_puncts("::", start);
  out.push_ident("compile_error", start);
  out.push_punct('!', Spacing::Alone, start);
  TokenStream message;
  message.push_literal(string_literal_text(error.message()), end);
  out.push_group(Delimiter::Brace, std::move(message), end);
  return out;
}

std::vector<FoundCompileError> find_compile_errors(const TokenStream& tokens) {
  std::vector<FoundCompileError> out;
  // Adding to `i` rather than subtracting from the size keeps streams shorter than four tokens
  // from wrapping around. The path before the name is not looked at, so a plain `compile_error!`
  // counts too.
  for (size_t i = 0; i + 3 < tokens.size(); ++i) {
    if (!tokens[i].is_ident("compile_error") || !tokens[i + 1].is_punct('!') ||
        !tokens[i + 2].is_open() || !tokens[i + 3].is_literal()) {
      continue;
    }
    if (std::optional<StrLiteral> lit = parse_str_literal(tokens[i + 3])) {
      out.push_back({tokens[i].span(), lit->value});
    }
  }
  return out;
}

}  // namespace qv
