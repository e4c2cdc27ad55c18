// The fieldless tag enum that mirrors an enum's variants, and the tag width
// of an integer representation.
#include "util/tag_enum.h"

#include "platform/quote.h"

namespace qv {

namespace {

// `compound()` is dereferenced without a test, so a representation that is not transparent must be
// a compound one.
TokenStream tag_repr_attribute(const repr::EnumTypeRepr& repr) {
  if (const auto* transparent = repr.transparent()) {
    return quote_spanned(transparent->span, "#[repr(transparent)]");
  }
  TokenStream out;
  repr::render_tokens(repr.compound()->repr, out);
  return out;
}

// `A`, or `A = <discriminant>` with the input's own tokens.
TokenStream tag_variant(const VariantDecl& variant) {
  // The variant's fields are dropped while an explicit discriminant stays: `A(u8) = 3` becomes `A
  // = 3`.
  TokenStream out = tokens_of(variant.ident);
  if (variant.discriminant) {
    // The parser has to set `eq_token` whenever it sets a discriminant, because only the latter is
    // tested.
    out.push_token(*variant.eq_token);
    out.append(variant.discriminant->tokens);
  }
  return out;
}

}  // namespace

TokenStream generate_tag_enum(const Ctx& ctx, const repr::EnumTypeRepr& repr,
                              const EnumData& data) {
  std::vector<TokenStream> variants;
  // Declaration order matters: a variant without a discriminant takes the previous value plus one,
  // so with `A = 3, B` the tag of `B` is 4 in both enums.
  for (const VariantDecl& v : data.variants) variants.push_back(tag_variant(v));
  return quote(R"(
    #repr
    #[allow(dead_code, clippy::derive_partial_eq_without_eq)]
    #[derive(Copy, Clone, PartialEq)]
    pub enum ___QuarvelTag { #(#variant,)* }

    unsafe impl #crate::Immutable for ___QuarvelTag {
      fn only_derive_is_allowed_to_implement_this_trait() {}
    }
  )",
               {{"repr", tag_repr_attribute(repr)},
                {"variant", std::move(variants)},
                {"crate", ctx.crate_root}});
}

// The result is a width in bits, so 8 stands for 256 possible tag values. Transparent enums, wider
// integers and representations without a primitive all reach the error, which points at the
// representation's own span.
Result<uint32_t> enum_size_from_repr(const repr::EnumTypeRepr& repr) {
  Span at = Span::call_site();
  if (const auto* transparent = repr.transparent()) {
    at = transparent->span;
  } else {
    const auto& compound = repr.compound()->repr;
    at = compound.span;
    if (const repr::PrimitiveRepr* prim = compound.value.primitive()) {
      switch (*prim) {
        case repr::PrimitiveRepr::U8:
        case repr::PrimitiveRepr::I8:
          return 8;
        case repr::PrimitiveRepr::U16:
        case repr::PrimitiveRepr::I16:
          return 16;
        default:
          break;
      }
    }
  }
  return fail(at,
              "`FromBytes` only supported on enums with `#[repr(...)]` "
              "attributes `u8`, `i8`, `u16`, or `i16`");
}

}  // namespace qv
