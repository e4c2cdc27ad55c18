// Field projection: the `HasTag`, `HasField` and `ProjectField`
// implementations through which the runtime library turns a pointer to a
// value into a pointer to one of its fields, for structs, unions and enums,
// and the body of the `Project` derive.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/error.h"
#include "platform/syntax.h"
#include "util/ctx.h"
#include "util/data.h"
#include "util/trait.h"

namespace qv::derive::project {

// The validity that a projected field pointer carries.
enum class Validity : uint8_t { Uninit, Initialized, Safe };

// `#crate::invariant::Uninit`, `Initialized` or `Safe`.
TypeNode as_type(Validity validity, const Ctx& ctx);
// The validity of the projected field: the same, except that no union field
// is projected as `Safe`.
std::optional<Validity> output_validity_for_struct_or_union(Validity validity,
                                                            const Ctx& ctx);

// `{ #crate::STRUCT_VARIANT_ID }`, or for a union `{ #crate::UNION_VARIANT_ID
// }` / `{ #crate::REPR_C_UNION_VARIANT_ID }` (reading the union's hints).
Result<ExprNode> struct_union_variant_id(const Ctx& ctx);

// The projection implementations of a struct or union for `client`, in one
// constant block; empty when the item has no field.
Result<TokenStream> derive_projection_struct_union(const Ctx& ctx,
                                                   const DataExt& data,
                                                   Client client);

// The projection scaffolding of an enum with fields for `client`, not
// wrapped in a constant block; empty when no variant has a field.
Result<TokenStream> derive_enum(const Ctx& ctx, const EnumData& data,
                                Client client);

// `const ___QUARVEL_TAG_V: ___QuarvelTagPrimitive = ___QuarvelTag::V as
// ___QuarvelTagPrimitive;` for every variant.
TokenStream generate_tag_consts(const EnumData& data);

// `___QUARVEL_TAG_V`, `___QuarvelVariantStruct_V` and `__field_V` for a
// variant `V`, at the variant identifier's span.
Token tag_ident(const Token& variant);
Token variant_struct_ident(const Token& variant);
Token variants_union_field_ident(const Token& variant);

// The `Project` derive.
Result<TokenStream> derive(const Ctx& ctx, Trait top_level);

}  // namespace qv::derive::project
