// The `IntoBytes` derive.
#pragma once

#include "platform/error.h"
#include "util/ctx.h"
#include "util/trait.h"

namespace qv::derive::into_bytes {

Result<TokenStream> derive_into_bytes(const Ctx& ctx, Trait top_level);

}  // namespace qv::derive::into_bytes
