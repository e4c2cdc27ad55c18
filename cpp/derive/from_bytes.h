// The `FromZeros` and `FromBytes` derives.
#pragma once

#include "platform/error.h"
#include "util/ctx.h"
#include "util/trait.h"

namespace qv::derive::from_bytes {

Result<TokenStream> derive_from_zeros(const Ctx& ctx, Trait top_level);
Result<TokenStream> derive_from_bytes(const Ctx& ctx, Trait top_level);

}  // namespace qv::derive::from_bytes
