// The `Unaligned` derive: a type whose alignment is 1. Structs and unions
// get it from `packed` or from `C`/`transparent` with unaligned fields,
// enums from `#[repr(u8)]` or `#[repr(i8)]`; a hint that raises the
// alignment above 1 is refused.
#pragma once

#include "platform/error.h"
#include "platform/syntax.h"
#include "util/ctx.h"
#include "util/trait.h"

namespace qv::derive::unaligned {

Result<TokenStream> derive_unaligned(const Ctx& ctx, Trait top_level);
Result<TokenStream> derive_unaligned_struct(const Ctx& ctx,
                                            const StructData& data);
Result<TokenStream> derive_unaligned_union(const Ctx& ctx,
                                           const UnionData& data);
Result<TokenStream> derive_unaligned_enum(const Ctx& ctx, const EnumData& data);

}  // namespace qv::derive::unaligned
