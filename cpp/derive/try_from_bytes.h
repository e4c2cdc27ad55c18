// The `TryFromBytes` derive.
#pragma once

#include "platform/error.h"
#include "util/ctx.h"
#include "util/trait.h"

namespace qv::derive::try_from_bytes {

Result<TokenStream> derive_try_from_bytes(const Ctx& ctx, Trait top_level);

}  // namespace qv::derive::try_from_bytes
