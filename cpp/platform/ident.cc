// Identifier utilities: the text of a name without `r#`, and whether a path
// is one given word.
#include "platform/ident.h"

namespace qv {

namespace {

std::string strip_raw(std::string text) {
  if (text.starts_with("r#")) text.erase(0, 2);
  return text;
}

}  // namespace

std::string to_ident_str(const Token& ident) {
  return std::string(ident.text());
}

std::string to_ident_str(const TokenStream& tokens) {
  return strip_raw(to_string(tokens));
}

bool path_is_ident(const PathNode& path, std::string_view word) {
  if (path.leading_colon || path.segments.size() != 1) return false;
  const PathSegment& segment = path.segments[0];
  return segment.arguments.empty() && segment.ident.is_ident() &&
         segment.ident.text() == word;
}

}  // namespace qv
