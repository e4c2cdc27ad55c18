// Fuzz target for the wire decoder and everything behind it: the first byte
// is the macro number as the bridge passes it (unknown numbers included), the
// rest an input buffer of arbitrary bytes, handed to the C ABI entry as the
// bridge hands it over (see `fuzz_support.h` for what is checked).

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_support.h"
#include "platform/token.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Texts made outside the C entry (the lexed input, the checks' own) go
  // away with each input instead of piling up for the whole run.
  qv::TokenTextScope texts;
  qv::fuzz::check_expansion(data[0],
                            std::span<const uint8_t>(data + 1, size - 1));
  return 0;
}
