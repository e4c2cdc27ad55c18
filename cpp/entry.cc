#include "entry.h"

#include <array>

#include "derive/derive.h"
#include "derive/from_bytes.h"
#include "derive/into_bytes.h"
#include "derive/known_layout.h"
#include "derive/project.h"
#include "derive/try_from_bytes.h"
#include "platform/syntax.h"
#include "util/ctx.h"

namespace qv {

namespace {

// Turns a derive body's result into tokens: an error becomes its
// `compile_error!` invocation.
TokenStream into_ts(Result<TokenStream> result) {
  if (result) return std::move(*result);
  return compile_error_tokens(result.error());
}

struct Registration {
  std::string_view name;
  MacroId id;
  DeriveFn body;  // null for the entries that are not plain derives
  Trait::Kind top_level;
};

constexpr std::array<Registration, 15> kRegistrations = {{
    {"KnownLayout", MacroId::KnownLayout, derive::known_layout::derive,
     Trait::Kind::KnownLayout},
    {"Immutable", MacroId::Immutable, derive::derive_immutable,
     Trait::Kind::Immutable},
    {"Project", MacroId::Project, derive::project::derive,
     Trait::Kind::Project},
    {"TryFromBytes", MacroId::TryFromBytes,
     derive::try_from_bytes::derive_try_from_bytes, Trait::Kind::TryFromBytes},
    {"FromZeros", MacroId::FromZeros, derive::from_bytes::derive_from_zeros,
     Trait::Kind::FromZeros},
    {"FromBytes", MacroId::FromBytes, derive::from_bytes::derive_from_bytes,
     Trait::Kind::FromBytes},
    {"IntoBytes", MacroId::IntoBytes, derive::into_bytes::derive_into_bytes,
     Trait::Kind::IntoBytes},
    {"Unaligned", MacroId::Unaligned, derive::unaligned::derive_unaligned,
     Trait::Kind::Unaligned},
    {"ByteHash", MacroId::ByteHash, derive::derive_hash, Trait::Kind::ByteHash},
    {"ByteEq", MacroId::ByteEq, derive::derive_eq, Trait::Kind::ByteEq},
    {"SplitAt", MacroId::SplitAt, derive::derive_split_at,
     Trait::Kind::SplitAt},
    {"__test_hygienically_mixed_invariant",
     MacroId::TestHygienicallyMixedInvariant, nullptr, Trait::Kind::Sized},
    {"most_traits", MacroId::MostTraits, nullptr, Trait::Kind::Sized},
    {"FromZeroes", MacroId::FromZeroes, nullptr, Trait::Kind::FromZeros},
    {"AsBytes", MacroId::AsBytes, nullptr, Trait::Kind::IntoBytes},
}};

// The bodies that `most_traits` runs, in order, each with its own trait.
struct MostTraitsRow {
  DeriveFn body;
  Trait::Kind top_level;
};

constexpr MostTraitsRow kMostTraits[] = {
    {derive::known_layout::derive, Trait::Kind::KnownLayout},
    {derive::derive_immutable, Trait::Kind::Immutable},
    {derive::from_bytes::derive_from_bytes, Trait::Kind::FromBytes},
    {derive::into_bytes::derive_into_bytes, Trait::Kind::IntoBytes},
    {derive::derive_split_at, Trait::Kind::SplitAt},
    {derive::unaligned::derive_unaligned, Trait::Kind::Unaligned},
};

const Registration& registration(MacroId id) {
  return kRegistrations[static_cast<size_t>(id) - 1];
}

// The road of a plain derive: parse, build the context, run the body, wrap
// the result in one constant block.
TokenStream derive_entry(const TokenStream& input, DeriveFn body,
                         Trait top_level) {
  Result<InputItem> item = parse_input_item(input);
  if (!item) return compile_error_tokens(item.error());
  Result<Ctx> ctx = Ctx::try_from_derive_input(std::move(*item));
  if (!ctx) return compile_error_tokens(ctx.error());
  TokenStream tokens = into_ts(body(*ctx, top_level));
  std::vector<std::optional<TokenStream>> items;
  items.push_back(std::move(tokens));
  if (top_level.kind() == Trait::Kind::TryFromBytes) {
    return ctx->const_block(std::move(items));
  }
  return const_block(std::move(items));
}

// Every trait of the table that the item supports, in skip-errors mode: a
// body's error contributes nothing.
TokenStream most_traits(const TokenStream& input) {
  Result<InputItem> item = parse_input_item(input);
  if (!item) return compile_error_tokens(item.error());
  Result<Ctx> built = Ctx::try_from_derive_input(std::move(*item));
  if (!built) return compile_error_tokens(built.error());
  Ctx ctx = std::move(*built).skip_on_error();
  TokenStream out;
  auto run = [&](DeriveFn body, Trait::Kind top_level) {
    if (Result<TokenStream> tokens = body(ctx, top_level)) {
      out.append(std::move(*tokens));
    }
  };
  for (const MostTraitsRow& row : kMostTraits) run(row.body, row.top_level);
  if (ctx.invariant_span) {
    run(derive::try_from_bytes::derive_try_from_bytes,
        Trait::Kind::TryFromBytes);
  }
  std::vector<std::optional<TokenStream>> items;
  items.push_back(std::move(out));
  return ctx.const_block(std::move(items));
}

}  // namespace

std::optional<MacroId> macro_by_name(std::string_view name) {
  for (const Registration& r : kRegistrations) {
    if (r.name == name) return r.id;
  }
  return std::nullopt;
}

std::optional<MacroId> macro_by_number(uint32_t number) {
  if (number < 1 || number > kRegistrations.size()) return std::nullopt;
  return kRegistrations[number - 1].id;
}

TokenStream expand(MacroId id, const TokenStream& input) {
  switch (id) {
    case MacroId::TestHygienicallyMixedInvariant:
      return TokenStream();
    case MacroId::FromZeroes:
      return expand(MacroId::FromZeros, input);
    case MacroId::AsBytes:
      return expand(MacroId::IntoBytes, input);
    case MacroId::MostTraits:
      return most_traits(input);
    default:
      break;
  }
  const Registration& r = registration(id);
  return derive_entry(input, r.body, Trait(r.top_level));
}

}  // namespace qv
