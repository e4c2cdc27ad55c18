// The registration table of the fifteen macros and the roads their inputs
// take: a plain derive, `most_traits`, or the test macro's empty expansion.
#include "entry.h"

#include <iterator>

#include "derive/derive.h"
#include "derive/from_bytes.h"
#include "derive/into_bytes.h"
#include "derive/known_layout.h"
#include "derive/project.h"
#include "derive/try_from_bytes.h"
#include "derive/unaligned.h"
#include "platform/syntax.h"
#include "util/ctx.h"

namespace qv {

namespace {

// Turns a derive body's result into tokens: an error becomes its
// `compile_error!` invocation.
TokenStream tokens_or_error(Result<TokenStream> result) {
  if (result) return std::move(*result);
  return compile_error_tokens(result.error());
}

// The road of a plain derive: parse, build the context, run the body, wrap
// the result in one constant block.
TokenStream derive_entry(const TokenStream& input, DeriveFn body,
                         Trait top_level) {
  Result<InputItem> item = parse_input_item(input);
  if (!item) return compile_error_tokens(item.error());
  Result<Ctx> ctx = Ctx::try_from_derive_input(std::move(*item));
  if (!ctx) return compile_error_tokens(ctx.error());
  TokenStream tokens = tokens_or_error(body(*ctx, top_level));
  std::vector<std::optional<TokenStream>> items;
  items.push_back(std::move(tokens));
  if (top_level.kind() == Trait::Kind::TryFromBytes) {
    return ctx->const_block(std::move(items));
  }
  return const_block(std::move(items));
}

template <DeriveFn body, Trait::Kind top_level>
TokenStream plain_derive(const TokenStream& input) {
  return derive_entry(input, body, Trait(top_level));
}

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

// Every trait of the table that the item supports, in skip-errors mode: a
// body's error contributes nothing.
TokenStream most_traits(const TokenStream& input) {
  Result<InputItem> item = parse_input_item(input);
  if (!item) return compile_error_tokens(item.error());
  Result<Ctx> built = Ctx::try_from_derive_input(std::move(*item));
  if (!built) return compile_error_tokens(built.error());
  Ctx ctx = std::move(*built).skip_on_error();
  std::vector<std::optional<TokenStream>> items;
  auto run = [&](DeriveFn body, Trait::Kind top_level) {
    if (Result<TokenStream> tokens = body(ctx, top_level)) {
      items.push_back(std::move(*tokens));
    }
  };
  for (const MostTraitsRow& row : kMostTraits) run(row.body, row.top_level);
  if (ctx.invariant_span) {
    run(derive::try_from_bytes::derive_try_from_bytes,
        Trait::Kind::TryFromBytes);
  }
  return ctx.const_block(std::move(items));
}

// The macro that only the runtime library's tests use: it expands to
// nothing, whatever its input.
TokenStream expand_to_nothing(const TokenStream&) { return TokenStream(); }

struct Registration {
  MacroId id;
  std::string_view name;
  TokenStream (*expand)(const TokenStream& input);
};

namespace d = derive;
using K = Trait::Kind;

// Every registered macro, in the order of its number. The deprecated
// aliases run the body of the macro they were renamed to.
constexpr Registration kRegistrations[] = {
    {MacroId::KnownLayout, "KnownLayout",
     plain_derive<d::known_layout::derive, K::KnownLayout>},
    {MacroId::Immutable, "Immutable",
     plain_derive<d::derive_immutable, K::Immutable>},
    {MacroId::Project, "Project", plain_derive<d::project::derive, K::Project>},
    {MacroId::TryFromBytes, "TryFromBytes",
     plain_derive<d::try_from_bytes::derive_try_from_bytes, K::TryFromBytes>},
    {MacroId::FromZeros, "FromZeros",
     plain_derive<d::from_bytes::derive_from_zeros, K::FromZeros>},
    {MacroId::FromBytes, "FromBytes",
     plain_derive<d::from_bytes::derive_from_bytes, K::FromBytes>},
    {MacroId::IntoBytes, "IntoBytes",
     plain_derive<d::into_bytes::derive_into_bytes, K::IntoBytes>},
    {MacroId::Unaligned, "Unaligned",
     plain_derive<d::unaligned::derive_unaligned, K::Unaligned>},
    {MacroId::ByteHash, "ByteHash", plain_derive<d::derive_hash, K::ByteHash>},
    {MacroId::ByteEq, "ByteEq", plain_derive<d::derive_eq, K::ByteEq>},
    {MacroId::SplitAt, "SplitAt", plain_derive<d::derive_split_at, K::SplitAt>},
    {MacroId::TestHygienicallyMixedInvariant,
     "__test_hygienically_mixed_invariant", expand_to_nothing},
    {MacroId::MostTraits, "most_traits", most_traits},
    {MacroId::FromZeroes, "FromZeroes",
     plain_derive<d::from_bytes::derive_from_zeros, K::FromZeros>},
    {MacroId::AsBytes, "AsBytes",
     plain_derive<d::into_bytes::derive_into_bytes, K::IntoBytes>},
};

constexpr size_t kMacroCount = static_cast<size_t>(MacroId::End) - 1;

// Row `i` holds the macro numbered `i + 1`, and every number has its row.
constexpr bool rows_follow_numbers() {
  for (size_t i = 0; i < std::size(kRegistrations); ++i) {
    if (static_cast<size_t>(kRegistrations[i].id) != i + 1) return false;
  }
  return true;
}
static_assert(std::size(kRegistrations) == kMacroCount,
              "every MacroId needs exactly one registration row");
static_assert(rows_follow_numbers(),
              "registration rows must be in the order of their numbers");

// Null for `MacroId::End`, the one value of the enum without a row.
const Registration* registration(MacroId id) {
  size_t number = static_cast<size_t>(id);
  if (number < 1 || number > kMacroCount) return nullptr;
  return &kRegistrations[number - 1];
}

}  // namespace

std::optional<MacroId> macro_by_name(std::string_view name) {
  for (const Registration& r : kRegistrations) {
    if (r.name == name) return r.id;
  }
  return std::nullopt;
}

std::optional<MacroId> macro_by_number(uint32_t number) {
  if (number < 1 || number > kMacroCount) return std::nullopt;
  return kRegistrations[number - 1].id;
}

std::string_view macro_name(MacroId id) {
  const Registration* r = registration(id);
  return r ? r->name : std::string_view();
}

TokenStream expand(MacroId id, const TokenStream& input) {
  const Registration* r = registration(id);
  if (!r) {
    return compile_error_tokens(
        ExpansionError(Span::call_site(), "unknown macro"));
  }
  return r->expand(input);
}

}  // namespace qv
