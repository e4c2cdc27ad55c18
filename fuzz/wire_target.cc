// Fuzz target for the wire decoder and everything behind it: the first byte
// is the macro number as the bridge passes it (unknown numbers included), the
// rest an input buffer of arbitrary bytes, handed to the C ABI entry as the
// bridge hands it over (see `fuzz_support.h` for what is checked).

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  qv::fuzz::check_expansion(data[0],
                            std::span<const uint8_t>(data + 1, size - 1));
  return 0;
}
