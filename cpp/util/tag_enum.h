// Services for enum inputs: the fieldless tag enum that mirrors an enum's
// variants, and the tag width that its integer representation allows.
#pragma once

#include <cstdint>

#include "platform/error.h"
#include "repr/repr.h"
#include "util/ctx.h"

namespace qv {

// `#repr #[allow(...)] #[derive(Copy, Clone, PartialEq)] pub enum
// ___QuarvelTag { #(#variant,)* }` and its `Immutable` implementation.
TokenStream generate_tag_enum(const Ctx& ctx, const repr::EnumTypeRepr& repr,
                              const EnumData& data);

// 8 for `u8`/`i8`, 16 for `u16`/`i16`; an error at the hint otherwise.
Result<uint32_t> enum_size_from_repr(const repr::EnumTypeRepr& repr);

}  // namespace qv
