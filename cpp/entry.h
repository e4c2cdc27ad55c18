// The system's front door: the fifteen registered macros and the one road
// that every entry takes (parse, context, body, constant block).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/token.h"

namespace qv {

// The registered macros, numbered in registration order. The bridge passes
// these numbers across the C ABI.
enum class MacroId : uint8_t {
  KnownLayout = 1,
  Immutable = 2,
  Project = 3,
  TryFromBytes = 4,
  FromZeros = 5,
  FromBytes = 6,
  IntoBytes = 7,
  Unaligned = 8,
  ByteHash = 9,
  ByteEq = 10,
  SplitAt = 11,
  TestHygienicallyMixedInvariant = 12,
  MostTraits = 13,
  FromZeroes = 14,
  AsBytes = 15,
  // Not a macro: one past the last number. The registration table is
  // checked against it, so a new macro cannot go without its row.
  End,
};

// The macro registered under `name` (`KnownLayout`, `most_traits`, ...).
std::optional<MacroId> macro_by_name(std::string_view name);
std::optional<MacroId> macro_by_number(uint32_t number);
// The name that macro `id` is registered under; empty for `MacroId::End`.
std::string_view macro_name(MacroId id);

// Runs one macro over its input tokens and returns the expansion. Never
// fails: errors come back as `compile_error!` invocations.
TokenStream expand(MacroId id, const TokenStream& input);

}  // namespace qv
