// The `KnownLayout` derive.
#pragma once

#include "platform/error.h"
#include "util/ctx.h"
#include "util/trait.h"

namespace qv::derive::known_layout {

Result<TokenStream> derive(const Ctx& ctx, Trait top_level);

}  // namespace qv::derive::known_layout
