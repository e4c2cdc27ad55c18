// The C ABI through which the Rust bridge calls the core, and the guarded
// expansion that it and the `quarvel-expand` tool share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "entry.h"
#include "platform/token.h"

namespace qv {

// `expand`, with any exception turned into a `compile_error!` at the call
// site ("internal error in the derive: ..."): an exception is a bug, and it
// must reach the user as a diagnostic rather than end the compiler.
TokenStream expand_guarded(MacroId id, const TokenStream& input);

}  // namespace qv

extern "C" {

// Expands macro number `macro_number` (`MacroId`) over an input buffer in
// the format of `abi/wire.h`, and stores the output buffer and its length in
// `*output` and `*output_len` (null and 0 for an empty expansion); the
// caller releases it with `quarvel_free`. Every failure, a malformed input
// or an unknown macro number included, is reported in the output as a
// compile error. Returns 0, or non-zero when not even the output could be
// allocated.
int32_t quarvel_expand(uint32_t macro_number, const uint8_t* input,
                       size_t input_len, uint8_t** output,
                       size_t* output_len) noexcept;

// Releases a buffer returned by `quarvel_expand`.
void quarvel_free(uint8_t* buffer, size_t len) noexcept;

// The name that macro number `macro_number` is registered under, as UTF-8
// bytes that live as long as the program, with their length in `*len`; null
// (and 0) for a number without a macro. The bridge's tests check its own
// registrations against it.
const uint8_t* quarvel_macro_name(uint32_t macro_number, size_t* len) noexcept;

}  // extern "C"
