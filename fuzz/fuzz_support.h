// What both fuzz targets check of one expansion through the C ABI entry.
//
// A failed check prints what went wrong and aborts, which the fuzzer and the
// replay driver both report as a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qv::fuzz {

// The number of registered macros; the C ABI numbers them from 1.
inline constexpr uint32_t kMacroCount = 15;

// Aborts with `what` unless `ok`.
void expect(bool ok, std::string_view what);

// Whether `haystack` holds `needle` anywhere.
bool contains(std::span<const uint8_t> haystack, std::string_view needle);

// What an input buffer (wire format, tokens only) holds, as the bridge would
// build one from the compiler's tokens.
struct InputSummary {
  bool well_formed = false;    // decodes: known tags, whole payloads, balanced
  bool compiler_made = false;  // also every identifier and literal is valid
  size_t token_count = 0;      // tokens of the buffer, opens and closes counted
  // Per token: whether it opens a group that holds tokens but no group, the
  // only kind of input group that output may copy by index.
  std::vector<bool> copyable_group;
};
InputSummary summarize_input(std::span<const uint8_t> input);

// Expands `input` twice with macro number `macro_number` and checks:
//  - both calls succeed and give the same bytes;
//  - the output buffer is one the bridge accepts: known tags and span kinds,
//    balanced groups, UTF-8 texts, input spans inside the input; and, when
//    the input is compiler-made, identifiers and literals that the compiler
//    accepts, and no "internal error in the derive" unless the input itself
//    spells that phrase.
void check_expansion(uint32_t macro_number, std::span<const uint8_t> input);

}  // namespace qv::fuzz
