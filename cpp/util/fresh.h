// Generated names that cannot collide with the user's identifiers.
#pragma once

#include <string_view>
#include <vector>

#include "platform/token.h"
#include "platform/uint128.h"

namespace qv {

// Every identifier of a token stream at any depth, and whether a `!`
// punctuation mark occurs anywhere in it.
struct TokenScan {
  std::vector<Token> found_idents;
  bool has_bang = false;
};

TokenScan scan_tokens(const TokenStream& tokens);

// A 128-bit rotate-xor-multiply hash of `bytes`.
Uint128 hash_tokens_128(std::string_view bytes);

}  // namespace qv
