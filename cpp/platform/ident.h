// Identifier utilities shared by the whole system.
#pragma once

#include <string>
#include <string_view>

#include "platform/syntax.h"

namespace qv {

// The text of an identifier without one leading `r#`.
std::string to_ident_str(const Token& ident);
// The rendered text of a token stream without one leading `r#`.
std::string to_ident_str(const TokenStream& tokens);

// Whether `path` is exactly the single identifier `word` (no leading `::`,
// one segment, no generic arguments; a leading `r#` is ignored).
bool path_is_ident(const PathNode& path, std::string_view word);

}  // namespace qv
