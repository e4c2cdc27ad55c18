#include "entry.h"

#include <array>

#include "derive/derive.h"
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

// Stands in for a derive whose body is not built yet.
template <const char* kName>
Result<TokenStream> not_supported_yet(const Ctx&, Trait) {
  return fail(Span::call_site(), std::string("`") + kName +
                                     "` is not supported yet by this version "
                                     "of quarvel-derive");
}

constexpr char kKnownLayout[] = "KnownLayout";
constexpr char kProject[] = "Project";
constexpr char kTryFromBytes[] = "TryFromBytes";
constexpr char kFromZeros[] = "FromZeros";
constexpr char kFromBytes[] = "FromBytes";
constexpr char kIntoBytes[] = "IntoBytes";
constexpr char kMostTraits[] = "most_traits";

struct Registration {
  std::string_view name;
  MacroId id;
  DeriveFn body;  // null for the entries that are not plain derives
  Trait::Kind top_level;
};

constexpr std::array<Registration, 15> kRegistrations = {{
    {"KnownLayout", MacroId::KnownLayout, not_supported_yet<kKnownLayout>,
     Trait::Kind::KnownLayout},
    {"Immutable", MacroId::Immutable, derive::derive_immutable,
     Trait::Kind::Immutable},
    {"Project", MacroId::Project, not_supported_yet<kProject>,
     Trait::Kind::Project},
    {"TryFromBytes", MacroId::TryFromBytes, not_supported_yet<kTryFromBytes>,
     Trait::Kind::TryFromBytes},
    {"FromZeros", MacroId::FromZeros, not_supported_yet<kFromZeros>,
     Trait::Kind::FromZeros},
    {"FromBytes", MacroId::FromBytes, not_supported_yet<kFromBytes>,
     Trait::Kind::FromBytes},
    {"IntoBytes", MacroId::IntoBytes, not_supported_yet<kIntoBytes>,
     Trait::Kind::IntoBytes},
    {"Unaligned", MacroId::Unaligned, derive::unaligned::derive_unaligned,
     Trait::Kind::Unaligned},
    {"ByteHash", MacroId::ByteHash, derive::derive_hash, Trait::Kind::ByteHash},
    {"ByteEq", MacroId::ByteEq, derive::derive_eq, Trait::Kind::ByteEq},
    {"SplitAt", MacroId::SplitAt, derive::derive_split_at,
     Trait::Kind::SplitAt},
    {"__test_hygienically_mixed_invariant",
     MacroId::TestHygienicallyMixedInvariant, nullptr, Trait::Kind::Sized},
    {"most_traits", MacroId::MostTraits, not_supported_yet<kMostTraits>,
     Trait::Kind::Sized},
    {"FromZeroes", MacroId::FromZeroes, nullptr, Trait::Kind::FromZeros},
    {"AsBytes", MacroId::AsBytes, nullptr, Trait::Kind::IntoBytes},
}};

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
    default:
      break;
  }
  const Registration& r = registration(id);
  return derive_entry(input, r.body, Trait(r.top_level));
}

}  // namespace qv
