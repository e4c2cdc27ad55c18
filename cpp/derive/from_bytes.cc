// The `FromZeros` and `FromBytes` derives, each chained after the derive of
// the trait it implies.
#include "derive/from_bytes.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "derive/try_from_bytes.h"
#include "platform/quote.h"
#include "platform/uint128.h"
#include "repr/repr.h"
#include "util/data.h"
#include "util/impl_block.h"
#include "util/tag_enum.h"

namespace qv::derive::from_bytes {

namespace {

constexpr std::string_view kNoZeroVariant =
    "FromZeros only supported on enums with a variant that has a discriminant "
    "of `0`";
// Appended directly to `kNoZeroVariant`, hence the leading newline.
constexpr std::string_view kNonLiteralHelp =
    "\nhelp: This enum has discriminants which are not literal integers. One "
    "of those may define or imply which variant has a discriminant of zero. "
    "Use a literal integer to define or imply the variant with a discriminant "
    "of zero.";

// The value of base-10 digits; nullopt when it needs more than 128 bits.
std::optional<Uint128> decimal_value(const std::string& digits) {
  // Expects digits only, as no character is checked; an empty string gives 0.
  Uint128 value = 0;
  for (char c : digits) {
    unsigned digit = static_cast<unsigned>(c - '0');
    // Both steps are checked, since either can overflow. "12" goes 0, 1, 10 + 2 = 12. For 2^128,
    // whose last digits are 456, the multiplication still fits at ...450 and adding the 6 fails,
    // while ...455 is the largest value accepted.
    std::optional<Uint128> next = checked_mul(value, 10);
    if (next) next = checked_add(*next, digit);
    if (!next) return std::nullopt;
    value = *next;
  }
  return value;
}

// The refusal of a layout, spanning the whole item.
ExpansionError item_refusal(const Ctx& ctx, std::string message) {
  return ExpansionError::spanning(ctx.ast.tokens, std::move(message));
}

// Requires `ctx.invariant_span` to be set, as it is dereferenced unchecked; both callers test it
// first.
ExpansionError invariants_refusal(const Ctx& ctx, std::string_view trait) {
  return ExpansionError(
      *ctx.invariant_span,
      "cannot derive `" + std::string(trait) + "` for a type with invariants");
}

// `#ty: #crate::FromZeros` for every field of `variant`.
std::vector<BoundPredicate> from_zeros_predicates(const Ctx& ctx,
                                                  const VariantDecl& variant) {
  // A variant without fields gives an empty list, and fields of the same type each give their own
  // predicate.
  std::vector<BoundPredicate> out;
  for (const FieldDecl& field : variant.fields.fields) {
    out.push_back(
        expect_parsed(parse_where_predicate(
                          quote("#ty: #crate::FromZeros",
                                {{"ty", field.ty}, {"crate", ctx.crate_root}})),
                      "predicate"));
  }
  return out;
}

}  // namespace

// Returns the index of the first variant whose discriminant is 0, following Rust's rule that a
// variant without one takes the previous value plus 1, and the first variant 0. For `A = -2, B,
// C`, A sets `implicit` to 1, B lowers it to 0 and C is returned as index 2.
Expected<size_t, NoZeroVariant> find_zero_variant(const EnumData& data) {
  // The magnitude of the negative discriminant that the next variant without
  // one would have, while `implicit_can_be_zero`; that turns false once an
  // implicit discriminant can no longer be 0. (A plain value and a flag: g++
  // at -O1 takes the parts of an optional here for possibly uninitialised.)
  Uint128 implicit = 0;
  bool implicit_can_be_zero = true;
  bool non_literal = false;
  for (size_t i = 0; i < data.variants.size(); ++i) {
    const std::optional<ExprNode>& discriminant = data.variants[i].discriminant;
    if (!discriminant) {
      // After a positive literal, implicit values only grow, and after an unreadable one they are
      // unknown, so neither case can be taken for 0.
      if (implicit_can_be_zero) {
        if (implicit == Uint128(0)) return i;
        implicit = implicit - 1;
      }
      continue;
    }
    // Stays empty for an expression that is not an integer literal, and also for digits that
    // exceed 128 bits.
    std::optional<Uint128> value;
    if (discriminant->kind == ExprNode::Kind::IntLit ||
        discriminant->kind == ExprNode::Kind::NegIntLit) {
      value = decimal_value(discriminant->int_lit->digits);
    }
    if (!value) {
      // The scan goes on, because a later variant may still have a literal 0 or restart the count
      // with a negative literal.
      non_literal = true;
      implicit_can_be_zero = false;
      continue;
    }
    // Tested before the sign, so `-0` counts as zero and the subtraction below cannot wrap.
    if (*value == 0) return i;
    if (discriminant->kind == ExprNode::Kind::NegIntLit) {
      // The next implicit value is one closer to zero: after `-1` the magnitude is 0, and the next
      // variant matches.
      implicit = *value - 1;
      implicit_can_be_zero = true;
    } else {
      implicit_can_be_zero = false;
    }
  }
  return Unexpected(NoZeroVariant{non_literal});
}

TokenStream derive_from_zeros_struct(const Ctx& ctx, const StructData& data) {
  return ImplBlockBuilder(ctx, StructView(data), Trait::Kind::FromZeros,
                          FieldBounds::ALL_SELF)
      .build();
}

TokenStream derive_from_zeros_union(const Ctx& ctx, const UnionData& data) {
  return ImplBlockBuilder(ctx, UnionView(data), Trait::Kind::FromZeros,
                          FieldBounds::ALL_SELF)
      .build();
}

Result<ChainOutput> derive_from_zeros_enum(const Ctx& ctx,
                                           const EnumData& data) {
  QV_TRY_ASSIGN(repr::EnumTypeRepr repr,
                repr::EnumTypeRepr::from_attrs(ctx.ast.attrs));
  if (std::optional<ExpansionError> refusal =
          repr::refusal_unless_c_or_int(repr, Span::call_site())) {
    return refuse_in_chain(ctx, std::move(*refusal));
  }
  Expected<size_t, NoZeroVariant> zero = find_zero_variant(data);
  if (!zero) {
    std::string message(kNoZeroVariant);
    if (zero.error().non_literal_discriminant) message += kNonLiteralHelp;
    return refuse_in_chain(ctx, item_refusal(ctx, std::move(message)));
  }
  // All-zero bytes select the zero variant, so only its fields are bound. For `A(T) = 1, B(U) = 0`
  // the single predicate is on `U`.
  return ChainOutput{
      ImplBlockBuilder(ctx, EnumView(data), Trait::Kind::FromZeros,
                       FieldBounds::explicit_predicates(
                           from_zeros_predicates(ctx, data.variants[*zero])))
          .build(),
      false};
}

TokenStream derive_from_bytes_struct(const Ctx& ctx, const StructData& data) {
  return ImplBlockBuilder(ctx, StructView(data), Trait::Kind::FromBytes,
                          FieldBounds::ALL_SELF)
      .build();
}

TokenStream derive_from_bytes_union(const Ctx& ctx, const UnionData& data) {
  return ImplBlockBuilder(ctx, UnionView(data), Trait::Kind::FromBytes,
                          FieldBounds::ALL_SELF)
      .build();
}

Result<TokenStream> derive_from_bytes_enum(const Ctx& ctx,
                                           const EnumData& data) {
  QV_TRY_ASSIGN(repr::EnumTypeRepr repr,
                repr::EnumTypeRepr::from_attrs(ctx.ast.attrs));
  QV_TRY_ASSIGN(uint32_t width, enum_size_from_repr(repr));
  // Rust keeps discriminants distinct, so this many variants leave no bit pattern without one: a
  // width of 8 needs 256 variants, 16 needs 65536. The shift is done in `size_t`, not `int`.
  size_t required = size_t{1} << width;
  if (data.variants.size() != required) {
    // This is the last link of the chain, so no skipped flag is needed; in skip-errors mode the
    // gate items are returned as ordinary tokens.
    return ctx.error_or_skip(item_refusal(
        ctx, "FromBytes only supported on " +
                 std::string(repr.repr_type_name()) + " enum with " +
                 std::to_string(required) + " variants"));
  }
  return ImplBlockBuilder(ctx, EnumView(data), Trait::Kind::FromBytes,
                          FieldBounds::ALL_SELF)
      .build();
}

namespace {

// The `FromZeros` body as a link of the `FromBytes` chain: its result says
// whether a refusal was skipped, here or in `TryFromBytes`, after which it
// writes nothing more.
Result<ChainOutput> derive_from_zeros_in_chain(const Ctx& ctx,
                                               Trait top_level) {
  // Comes before the `TryFromBytes` body runs, so a skipped refusal here holds no `TryFromBytes`
  // tokens.
  if (ctx.invariant_span) {
    return refuse_in_chain(ctx, invariants_refusal(ctx, "FromZeros"));
  }
  Result<ChainOutput> out =
      try_from_bytes::derive_try_from_bytes_in_chain(ctx, top_level);
  // An error or a skipped result is passed up as it stands, so no `FromZeros` implementation
  // follows a refused `TryFromBytes`.
  if (!out || out->skipped) return out;
  const ItemData& data = ctx.ast.data;
  if (const auto* s = std::get_if<StructData>(&data)) {
    out->tokens.append(derive_from_zeros_struct(ctx, *s));
  } else if (const auto* e = std::get_if<EnumData>(&data)) {
    Result<ChainOutput> own = derive_from_zeros_enum(ctx, *e);
    if (!own) return own;
    // When the enum was refused in skip-errors mode these tokens are its gate items. They follow
    // the `TryFromBytes` tokens, which are kept, and the copied flag makes `derive_from_bytes`
    // stop there.
    out->tokens.append(std::move(own->tokens));
    out->skipped = own->skipped;
  } else {
    out->tokens.append(derive_from_zeros_union(ctx, std::get<UnionData>(data)));
  }
  return out;
}

}  // namespace

Result<TokenStream> derive_from_zeros(const Ctx& ctx, Trait top_level) {
  // Nothing follows in this derive, so the skipped flag is dropped and only the tokens or the
  // error remain.
  return chain_tokens(derive_from_zeros_in_chain(ctx, top_level));
}

Result<TokenStream> derive_from_bytes(const Ctx& ctx, Trait top_level) {
  // Tested before the chain, which would otherwise refuse the type itself with a message naming
  // `FromZeros`.
  if (ctx.invariant_span) {
    return ctx.error_or_skip(invariants_refusal(ctx, "FromBytes"));
  }
  Result<ChainOutput> implied = derive_from_zeros_in_chain(ctx, top_level);
  if (!implied) return fail(std::move(implied.error()));
  TokenStream out = std::move(implied->tokens);
  // The gate items of the refused trait are still returned, as a success, but without a
  // `FromBytes` implementation.
  if (implied->skipped) return out;
  const ItemData& data = ctx.ast.data;
  if (const auto* s = std::get_if<StructData>(&data)) {
    out.append(derive_from_bytes_struct(ctx, *s));
  } else if (const auto* e = std::get_if<EnumData>(&data)) {
    // An error here discards the tokens already gathered in `out`; a skipped refusal arrives as
    // gate items and is appended after the implied traits' implementations.
    QV_TRY_ASSIGN(TokenStream from_bytes, derive_from_bytes_enum(ctx, *e));
    out.append(std::move(from_bytes));
  } else {
    out.append(derive_from_bytes_union(ctx, std::get<UnionData>(data)));
  }
  return out;
}

}  // namespace qv::derive::from_bytes
