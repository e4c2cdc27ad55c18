// The `IntoBytes` derive: a struct, enum or union whose layout has no
// padding, so that every byte of a value is initialised.
//
// Each form refuses the layouts it cannot support and otherwise emits one
// implementation whose where clause makes the compiler prove the absence of
// padding: by the field bounds alone, by a padding check over the runtime
// library's padding macros, by tying every field to one type parameter, or
// by requiring every field to be `Unaligned` as well.
#pragma once

#include <optional>
#include <vector>

#include "platform/error.h"
#include "platform/syntax.h"
#include "util/ctx.h"
#include "util/trait.h"

namespace qv::derive::into_bytes {

// Dispatches on the input's kind; the top-level trait is not used.
Result<TokenStream> derive_into_bytes(const Ctx& ctx, Trait top_level);

Result<TokenStream> derive_into_bytes_struct(const Ctx& ctx,
                                             const StructData& data);
Result<TokenStream> derive_into_bytes_enum(const Ctx& ctx,
                                           const EnumData& data);
// The cfg gate item followed by the implementation.
Result<TokenStream> derive_into_bytes_union(const Ctx& ctx,
                                            const UnionData& data);

// For a struct whose fields all have the element type T, one type parameter
// of the item (the first such one): `#field_ty: #crate::IntoBytes` for every
// field, then `#elem_ty: #crate::util::macro_util::Identity<Type = T>` for
// every field. Absent when no type parameter qualifies.
std::optional<std::vector<BoundPredicate>> homogeneous_field_bounds(
    const Ctx& ctx, const StructData& data);

// Whether `ty`, under any parentheses and invisible groups, is the bare path
// `param` (no leading `::`, one segment, no generic arguments).
bool type_is_parameter(const TypeNode& ty, const Token& param);

// The innermost type under any parentheses and invisible groups; `ty` itself
// when there are none. A tuple such as `(T,)` is not a parenthesised type.
TypeNode strip_parens_and_groups(const TypeNode& ty);

}  // namespace qv::derive::into_bytes
