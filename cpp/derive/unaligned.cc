// The `Unaligned` derive: structs and unions by their packing or their
// fields, enums by a one-byte integer representation.
#include "derive/unaligned.h"

#include "repr/repr.h"
#include "util/data.h"
#include "util/impl_block.h"

namespace qv::derive::unaligned {

namespace {

// Structs and unions: packed to 1 needs nothing of the fields; `C` and
// `transparent` need every field to be unaligned.
Result<TokenStream> derive_unaligned_record(const Ctx& ctx,
                                            const DataExt& data) {
  QV_TRY_ASSIGN(repr::RecordRepr repr,
                repr::RecordRepr::from_attrs(ctx.ast.attrs));
  // Comes before the test below, which `#[repr(C, align(8))]` would pass on the strength of its
  // `C`.
  QV_CHECK(repr.unaligned_validate_no_align_gt_1());
  // `packed(2)` alone does not pass, since it still allows an alignment of 2. Together with `C` it
  // passes, but then the fields must be unaligned.
  if (!repr.is_packed_1() && !repr.is_c() && !repr.is_transparent()) {
    return ctx.error_or_skip(ExpansionError(
        Span::call_site(),
        "must have #[repr(C)], #[repr(transparent)], or #[repr(packed)] "
        "attribute in order to guarantee this type's alignment"));
  }
  // Packing to 1 caps every field's alignment, so even a `u32` field is fine. It is tested first
  // because `#[repr(C, packed)]` is also `C` and would otherwise bind its fields needlessly.
  FieldBounds bounds =
      repr.is_packed_1() ? FieldBounds::none() : FieldBounds::ALL_SELF;
  return ImplBlockBuilder(ctx, data, Trait::Kind::Unaligned, std::move(bounds))
      .build();
}

}  // namespace

Result<TokenStream> derive_unaligned_struct(const Ctx& ctx,
                                            const StructData& data) {
  return derive_unaligned_record(ctx, StructView(data));
}

Result<TokenStream> derive_unaligned_union(const Ctx& ctx,
                                           const UnionData& data) {
  return derive_unaligned_record(ctx, UnionView(data));
}

Result<TokenStream> derive_unaligned_enum(const Ctx& ctx,
                                          const EnumData& data) {
  QV_TRY_ASSIGN(repr::EnumTypeRepr repr,
                repr::EnumTypeRepr::from_attrs(ctx.ast.attrs));
  QV_CHECK(repr.unaligned_validate_no_align_gt_1());
  // `C` is not enough for an enum, because its tag then has a size chosen by the platform, usually
  // that of a C `int`.
  if (!repr.is_u8() && !repr.is_i8()) {
    return ctx.error_or_skip(ExpansionError(
        Span::call_site(),
        "must have #[repr(u8)] or #[repr(i8)] attribute in order to guarantee "
        "this type's alignment"));
  }
  // A `u8` or `i8` tag settles only the tag's alignment. An enum with fields is as aligned as its
  // most aligned field, so the fields are bound too.
  return ImplBlockBuilder(ctx, EnumView(data), Trait::Kind::Unaligned,
                          FieldBounds::ALL_SELF)
      .build();
}

// The invoking trait is ignored: the derive does the same under `most_traits` as on its own.
Result<TokenStream> derive_unaligned(const Ctx& ctx, Trait) {
  const ItemData& data = ctx.ast.data;
  if (const auto* s = std::get_if<StructData>(&data)) {
    return derive_unaligned_struct(ctx, *s);
  }
  if (const auto* e = std::get_if<EnumData>(&data)) {
    return derive_unaligned_enum(ctx, *e);
  }
  return derive_unaligned_union(ctx, std::get<UnionData>(data));
}

}  // namespace qv::derive::unaligned
