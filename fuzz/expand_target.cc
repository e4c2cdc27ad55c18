// Fuzz target for the whole expansion road from source text. The first byte
// picks one of the registered macros, the rest is the item's source text: it
// is lexed, encoded as the bridge encodes the compiler's tokens, and expanded
// through the C ABI entry (see `fuzz_support.h` for what is checked).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "abi/wire.h"
#include "fuzz_support.h"
#include "platform/lexer.h"
#include "platform/token.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Texts made outside the C entry (the lexed input, the checks' own) go
  // away with each input instead of piling up for the whole run.
  qv::TokenTextScope texts;
  uint32_t macro_number = data[0] % qv::fuzz::kMacroCount + 1;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto lexed = qv::lex_source(text);
  if (!lexed) return 0;
  std::vector<uint8_t> input = qv::wire::encode_input(lexed->tokens);
  qv::fuzz::check_expansion(macro_number, input);
  return 0;
}
