// The derive bodies: one per trait, all with the `DeriveFn` signature. The
// bodies of `Immutable`, `ByteHash`, `ByteEq` and `SplitAt` live in
// `derive/mod.cc`; each other trait family has a file of its own.
#pragma once

#include "platform/error.h"
#include "util/ctx.h"
#include "util/trait.h"

namespace qv {

// A derive body: the borrowed context and the top-level trait in, the
// derive's tokens or one error out.
using DeriveFn = Result<TokenStream> (*)(const Ctx& ctx, Trait top_level);

namespace derive {

Result<TokenStream> derive_immutable(const Ctx& ctx, Trait top_level);
Result<TokenStream> derive_hash(const Ctx& ctx, Trait top_level);
Result<TokenStream> derive_eq(const Ctx& ctx, Trait top_level);
Result<TokenStream> derive_split_at(const Ctx& ctx, Trait top_level);

namespace unaligned {
Result<TokenStream> derive_unaligned(const Ctx& ctx, Trait top_level);
Result<TokenStream> derive_unaligned_struct(const Ctx& ctx,
                                            const StructData& data);
Result<TokenStream> derive_unaligned_union(const Ctx& ctx,
                                           const UnionData& data);
Result<TokenStream> derive_unaligned_enum(const Ctx& ctx, const EnumData& data);
}  // namespace unaligned

}  // namespace derive
}  // namespace qv
