// The `KnownLayout` derive.
//
// Two forms: the sized form describes the type as sized and requires
// `Self: Sized` (every enum and union, and every struct that is not
// `repr(C)` or has no field); the trailing-field form serves `repr(C)`
// structs with fields, computes the layout from the fields' layouts, takes
// its pointer metadata from the last field, and writes the uninitialised twin
// of the struct with the per-field markers through which it names the field
// types.
#pragma once

#include <optional>
#include <vector>

#include "platform/error.h"
#include "repr/repr.h"
#include "util/ctx.h"
#include "util/data.h"
#include "util/impl_block.h"
#include "util/trait.h"

namespace qv::derive::known_layout {

// What one form contributes to the `KnownLayout` implementation: the bound
// on `Self`, the items inside the impl and the items after it.
struct LayoutForm {
  SelfBounds self_bounds;
  TokenStream inner_items;
  std::optional<TokenStream> outer_items;
};

Result<TokenStream> derive(const Ctx& ctx, Trait top_level);

// The trailing-field form of a `repr(C)` struct over its `fields`; nullopt
// when there is no field.
std::optional<LayoutForm> derive_known_layout_for_repr_c_struct(
    const Ctx& ctx, const repr::RecordRepr& repr,
    const std::vector<FieldEntry>& fields);

}  // namespace qv::derive::known_layout
