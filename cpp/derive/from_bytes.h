// The `FromZeros` and `FromBytes` derives. Each first runs the derive of the
// trait it implies (`TryFromBytes`, then `FromZeros`) with the same top-level
// trait and puts that output before its own implementation. A refusal that
// skip-errors mode skips ends the chain: the later bodies write nothing.
#pragma once

#include <cstddef>

#include "derive/derive.h"
#include "platform/error.h"
#include "platform/syntax.h"
#include "util/ctx.h"
#include "util/trait.h"

namespace qv::derive::from_bytes {

Result<TokenStream> derive_from_zeros(const Ctx& ctx, Trait top_level);
Result<TokenStream> derive_from_bytes(const Ctx& ctx, Trait top_level);

TokenStream derive_from_zeros_struct(const Ctx& ctx, const StructData& data);
TokenStream derive_from_zeros_union(const Ctx& ctx, const UnionData& data);
// An enum refused in skip-errors mode gives the gate items alone, marked as
// skipped.
Result<ChainOutput> derive_from_zeros_enum(const Ctx& ctx,
                                           const EnumData& data);
TokenStream derive_from_bytes_struct(const Ctx& ctx, const StructData& data);
TokenStream derive_from_bytes_union(const Ctx& ctx, const UnionData& data);
Result<TokenStream> derive_from_bytes_enum(const Ctx& ctx,
                                           const EnumData& data);

// Why no variant of an enum was found to have the discriminant zero.
struct NoZeroVariant {
  // Some explicit discriminant was neither an integer literal nor a negated
  // one (or did not fit in 128 bits), so it may define or imply the zero.
  bool non_literal_discriminant = false;
};

// The position of the variant whose discriminant is zero.
Expected<size_t, NoZeroVariant> find_zero_variant(const EnumData& data);

}  // namespace qv::derive::from_bytes
