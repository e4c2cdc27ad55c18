// The `TryFromBytes` derive: the implementation with its generated validity
// method `is_safe`, which answers whether a candidate's bytes form a valid
// value by checking every field through the field projections of the client
// `TryFromBytesDerive`.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "derive/derive.h"
#include "platform/error.h"
#include "platform/syntax.h"
#include "repr/repr.h"
#include "util/ctx.h"
#include "util/trait.h"

namespace qv::derive::try_from_bytes {

// The body of the derive: dispatches on the kind of the item.
Result<TokenStream> derive_try_from_bytes(const Ctx& ctx, Trait top_level);
// The same body as the first link of the `FromZeros` chain: its result says
// whether the item was refused and skipped.
Result<ChainOutput> derive_try_from_bytes_in_chain(const Ctx& ctx,
                                                   Trait top_level);

Result<TokenStream> derive_try_from_bytes_struct(const Ctx& ctx,
                                                 const StructData& data,
                                                 Trait top_level);
Result<TokenStream> derive_try_from_bytes_union(const Ctx& ctx,
                                                const UnionData& data,
                                                Trait top_level);
// An enum refused in skip-errors mode gives the gate items alone, marked as
// skipped.
Result<ChainOutput> derive_try_from_bytes_enum(const Ctx& ctx,
                                               const EnumData& data,
                                               Trait top_level);

// The `is_safe` that answers `true` and makes the compiler prove `FromBytes`
// instead: only for `#[derive(FromBytes)]` on an item without generic
// parameters, outside skip-errors mode.
std::optional<TokenStream> try_gen_trivial_is_safe(const Ctx& ctx,
                                                   Trait top_level);
// The `is_safe` that answers `true`, for enums whose every tag value names a
// fieldless variant.
TokenStream gen_trivial_is_safe_unchecked(const Ctx& ctx);

// `candidate`, lengthened with underscores past every field of that name.
Token candidate_ident(const Ctx& ctx);

// The boolean expression that checks the fields of one variant; `variant_id` is
// the variant id the projections are asked for.
Result<TokenStream> derive_variant_is_safe(
    const Ctx& ctx, const TokenStream& variant_id,
    std::span<const FieldDecl* const> fields);

// The `is_safe` of an enum that reads and matches its tag.
Result<TokenStream> derive_is_safe(const Ctx& ctx, const EnumData& data,
                                   const repr::EnumTypeRepr& repr);

// The names that the checks of one `is_safe` share, made once for all of its
// variants: the candidate, the core path and the bindings of field values
// (for items with invariants, one per field position).
class VariantChecker {
 public:
  // `max_fields` is the most fields that one checked variant has.
  VariantChecker(const Ctx& ctx, size_t max_fields);

  const Token& candidate() const { return candidate_; }
  Result<TokenStream> check(const TokenStream& variant_id,
                            std::span<const FieldDecl* const> fields) const;

 private:
  TokenStream field_check(const TokenStream& variant_id,
                          const TokenStream& name) const;
  Result<TokenStream> check_with_bindings(
      std::span<const FieldDecl* const> fields,
      const std::vector<TokenStream>& checks) const;

  const Ctx& ctx_;
  TokenStream core_;
  Token candidate_;
  std::vector<Token> bindings_;
};

// The fields of `list`, in declaration order.
std::vector<const FieldDecl*> fields_of(const FieldList& list);

// `#[inline] fn is_safe<#Al>(mut #candidate: ...) -> bool where ... { #body }`.
TokenStream general_is_safe(const Ctx& ctx, const Token& candidate,
                            TokenStream body);

}  // namespace qv::derive::try_from_bytes
