// The builder of the `unsafe impl` blocks that the derives emit: generic
// parameters and arguments copied from the item, the where clause with the
// requested bounds, the marker function, and the constant block around it.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/syntax.h"
#include "util/ctx.h"
#include "util/data.h"
#include "util/trait.h"

namespace qv {

// Which field types get a predicate.
class FieldBounds {
 public:
  enum class Kind : uint8_t {
    NoFieldBounds,
    AllFields,
    TrailingField,
    Explicit
  };

  static FieldBounds none() { return FieldBounds(Kind::NoFieldBounds, {}); }
  // One predicate per field of `fields`, for an enum over every variant.
  static FieldBounds all_fields(std::span<const TraitBound> bounds) {
    return FieldBounds(Kind::AllFields, bounds);
  }
  // One predicate, for the last field; none when there is no field.
  static FieldBounds trailing_field(std::span<const TraitBound> bounds) {
    return FieldBounds(Kind::TrailingField, bounds);
  }
  // The given predicates, unchanged.
  static FieldBounds explicit_predicates(std::vector<BoundPredicate> preds) {
    FieldBounds b(Kind::Explicit, {});
    b.explicit_ = std::move(preds);
    return b;
  }

  static const FieldBounds ALL_SELF;
  static const FieldBounds TRAILING_SELF;

  Kind kind() const { return kind_; }
  std::span<const TraitBound> bounds() const { return bounds_; }
  const std::vector<BoundPredicate>& predicates() const { return explicit_; }

 private:
  FieldBounds(Kind kind, std::span<const TraitBound> bounds)
      : kind_(kind), bounds_(bounds) {}

  Kind kind_;
  std::span<const TraitBound> bounds_;
  std::vector<BoundPredicate> explicit_;
};

// The bound on `Self`: none, or a list of traits.
class SelfBounds {
 public:
  static SelfBounds none() { return SelfBounds(false, {}); }
  static SelfBounds list(std::span<const Trait> traits) {
    return SelfBounds(true, traits);
  }
  static const SelfBounds SIZED;

  bool is_list() const { return is_list_; }
  std::span<const Trait> traits() const { return traits_; }

 private:
  SelfBounds(bool is_list, std::span<const Trait> traits)
      : is_list_(is_list), traits_(traits) {}
  bool is_list_;
  std::span<const Trait> traits_;
};

// The proof that a type has no padding.
class PaddingCheck {
 public:
  enum class Kind : uint8_t {
    StructPadding,
    ReprCStructPadding,
    UnionPadding,
    EnumPadding,
  };

  static PaddingCheck struct_padding() {
    return PaddingCheck(Kind::StructPadding);
  }
  static PaddingCheck repr_c_struct_padding() {
    return PaddingCheck(Kind::ReprCStructPadding);
  }
  static PaddingCheck union_padding() {
    return PaddingCheck(Kind::UnionPadding);
  }
  // `context` (the tag enum's definition) opens the padding macro's block.
  static PaddingCheck enum_padding(TokenStream context) {
    PaddingCheck p(Kind::EnumPadding);
    p.context_ = std::move(context);
    return p;
  }

  Kind kind() const { return kind_; }
  // The validator trait and the padding macro, both at the call site.
  std::pair<Token, Token> validator_trait_and_macro_idents() const;
  // The context tokens of `EnumPadding`; null for the others.
  const TokenStream* validator_macro_context() const;

 private:
  explicit PaddingCheck(Kind kind) : kind_(kind) {}
  Kind kind_;
  TokenStream context_;
};

class ImplBlockBuilder {
 public:
  ImplBlockBuilder(const Ctx& ctx, const DataExt& data, Trait trait,
                   FieldBounds field_bounds)
      : ctx_(ctx),
        data_(data),
        derived_trait_(std::move(trait)),
        field_bounds_(std::move(field_bounds)) {}

  ImplBlockBuilder&& padding_check(std::optional<PaddingCheck> check) && {
    padding_check_ = std::move(check);
    return std::move(*this);
  }
  ImplBlockBuilder&& self_type_trait_bounds(SelfBounds bounds) && {
    self_bounds_ = bounds;
    return std::move(*this);
  }
  ImplBlockBuilder&& param_extras(std::vector<GenericParamDecl> params) && {
    for (GenericParamDecl& p : params) param_extras_.push_back(std::move(p));
    return std::move(*this);
  }
  ImplBlockBuilder&& inner_extras(TokenStream items) && {
    inner_extras_ = std::move(items);
    return std::move(*this);
  }
  ImplBlockBuilder&& outer_extras(std::optional<TokenStream> items) && {
    outer_extras_ = std::move(items);
    return std::move(*this);
  }

  // The constant block holding the gate items, the impl and the outer items.
  TokenStream build() &&;

 private:
  std::vector<BoundPredicate> field_predicates() const;
  BoundPredicate padding_predicate(const std::vector<VariantEntry>& variants,
                                   const std::optional<Token>& tag) const;
  std::vector<TokenStream> impl_params() const;
  std::vector<TokenStream> type_args() const;

  const Ctx& ctx_;
  const DataExt& data_;
  Trait derived_trait_;
  FieldBounds field_bounds_;
  std::optional<PaddingCheck> padding_check_;
  SelfBounds self_bounds_ = SelfBounds::none();
  std::vector<GenericParamDecl> param_extras_;
  std::optional<TokenStream> inner_extras_;
  std::optional<TokenStream> outer_extras_;
};

// `#ty: #(#trait_path)+*`
BoundPredicate type_bound(const TypeNode& ty, std::span<const Trait> traits,
                          const Ctx& ctx);

}  // namespace qv
