// The implementation-block builder: generics and where clauses copied from
// the item, field bounds, padding checks, and the constant block around them.
#include "util/impl_block.h"

#include <algorithm>
#include <stdexcept>

#include "platform/quote.h"
#include "repr/repr.h"

namespace qv {

namespace {

// `const`, not `constexpr`: not every C++20 standard library can build and
// destroy the `std::variant` and `std::optional` inside in a constant
// expression.
const TraitBound kSelfTraitOnly[] = {SelfTrait{}};
// The `SIZED` bound keeps a span into this array rather than a copy, so the array needs static
// storage.
const Trait kSizedOnly[] = {Trait(Trait::Kind::Sized)};

// `#ty: #(#trait_path)+*`, for a type given as tokens.
BoundPredicate bound_on_tokens(const TokenStream& ty,
                               std::span<const Trait> traits, const Ctx& ctx) {
  // Paths are joined with `+`, so `T` with `Immutable` and `Sized` gives one predicate of the form
  // `T: <path> + <path>`. An empty `traits` leaves `T:` with nothing after the colon, which Rust
  // accepts.
  std::vector<TokenStream> paths;
  for (const Trait& t : traits) paths.push_back(t.crate_path(ctx).tokens);
  return BoundPredicate{
      quote("#ty: #(#trait_path)+*", {{"ty", ty}, {"trait_path", paths}})};
}

// Call-site hygiene makes the name resolve as if it were written where the derive is invoked.
Token ident_at_call_site(std::string_view text) {
  return Token::ident(text, Span::call_site());
}

// Sort key for `impl_params`. Rust demands that lifetimes come before type and const parameters.
int kind_order(GenericParamDecl::Kind kind) {
  switch (kind) {
    case GenericParamDecl::Kind::Lifetime:
      return 0;
    case GenericParamDecl::Kind::Type:
      return 1;
    case GenericParamDecl::Kind::Const:
      return 2;
  }
  return 1;
}

}  // namespace

// The bounds are held as a span, a pointer and a length into `kSelfTraitOnly`. `SelfTrait` is
// replaced by the derived trait only in `field_predicates`, which lets one constant serve
// different derives.
const FieldBounds FieldBounds::ALL_SELF =
    FieldBounds::all_fields(kSelfTraitOnly);
const FieldBounds FieldBounds::TRAILING_SELF =
    FieldBounds::trailing_field(kSelfTraitOnly);
const SelfBounds SelfBounds::SIZED = SelfBounds::list(kSizedOnly);

// The names must match what the runtime crate exports: `padding_predicate` looks up the trait
// under `util::macro_util` and the macro at the crate root. Only `ReprCStructPadding` pairs with
// `DynamicPaddingFree`; the other kinds share `PaddingFree` and differ in the macro.
std::pair<Token, Token> PaddingCheck::validator_trait_and_macro_idents() const {
  switch (kind_) {
    case Kind::StructPadding:
      return {ident_at_call_site("PaddingFree"),
              ident_at_call_site("struct_padding")};
    case Kind::ReprCStructPadding:
      return {ident_at_call_site("DynamicPaddingFree"),
              ident_at_call_site("repr_c_struct_has_padding")};
    case Kind::UnionPadding:
      return {ident_at_call_site("PaddingFree"),
              ident_at_call_site("union_padding")};
    case Kind::EnumPadding:
      return {ident_at_call_site("PaddingFree"),
              ident_at_call_site("enum_padding")};
  }
  throw std::logic_error("unknown padding check");
}

// The pointer refers to a member of this check, so it is valid only while the check lives and is
// not reassigned.
const TokenStream* PaddingCheck::validator_macro_context() const {
  return kind_ == Kind::EnumPadding ? &context_ : nullptr;
}

BoundPredicate type_bound(const TypeNode& ty, std::span<const Trait> traits,
                          const Ctx& ctx) {
  return bound_on_tokens(ty.tokens, traits, ctx);
}

// Turns the requested field bounds into where predicates, in field order and without removing
// duplicates: two `u8` fields yield the same predicate twice.
std::vector<BoundPredicate> ImplBlockBuilder::field_predicates() const {
  std::vector<BoundPredicate> out;
  switch (field_bounds_.kind()) {
    case FieldBounds::Kind::NoFieldBounds:
      break;
    case FieldBounds::Kind::AllFields: {
      // The list is the same for each field, so it is normalized once before the loop.
      std::vector<Trait> traits =
          normalize_bounds(derived_trait_, field_bounds_.bounds());
      for (const FieldEntry& field : data_.fields()) {
        out.push_back(type_bound(*field.ty, traits, ctx_));
      }
      break;
    }
    case FieldBounds::Kind::TrailingField:
      // The emptiness test guards `back()`, which is undefined on an empty vector. A fieldless
      // item gets no predicate.
      if (std::vector<FieldEntry> fields = data_.fields(); !fields.empty()) {
        std::vector<Trait> traits =
            normalize_bounds(derived_trait_, field_bounds_.bounds());
        out.push_back(type_bound(*fields.back().ty, traits, ctx_));
      }
      break;
    case FieldBounds::Kind::Explicit:
      out = field_bounds_.predicates();
      break;
  }
  return out;
}

// Builds a bound on `()` whose const argument is the padding macro's result, so the compiler
// evaluates the check while it tests the where clause. `padding_check_` must be set, since it is
// dereferenced here; `build` tests that first.
BoundPredicate ImplBlockBuilder::padding_predicate(
    const std::vector<VariantEntry>& variants,
    const std::optional<Token>& tag) const {
  // The representation is parsed again from the attributes. A failure here is a broken
  // precondition, not a user error, so a caller must report bad `repr` attributes before it asks
  // for a padding check.
  Result<repr::AnyRepr> parsed = repr::AnyRepr::from_attrs(ctx_.ast.attrs);
  if (!parsed) throw std::logic_error("padding check on an unparsed repr");
  const repr::AnyRepr& repr = *parsed;
  TokenStream core = ctx_.core_path();
  // The type is spelled out because a bare `None` would leave the macro argument's type to
  // inference.
  TokenStream none =
      quote("(#core::option::Option::None::<#core::num::NonZeroUsize>)",
            {{"core", core}});
  // `NonZeroUsize::new` returns an `Option`, so the result has the same type as `none`. An
  // alignment of 8 becomes `(...::NonZeroUsize::new(8u32 as usize))`, that is, `Some` of 8.
  auto non_zero = [&](uint32_t n, Span span) {
    TokenStream lit;
    lit.push_literal(std::to_string(n) + "u32", Span::call_site());
    TokenStream path = quote("#core::num::NonZeroUsize", {{"core", core}});
    return quote_spanned(span, "(#path::new(#n as usize))",
                         {{"path", path}, {"n", std::move(lit)}});
  };
  TokenStream align = none;
  if (auto a = repr.get_align()) align = non_zero(a->value.get(), a->span);
  TokenStream packed = none;
  if (auto p = repr.get_packed())
    packed = non_zero(p->get(), Span::call_site());

  // A list of zero or one element drives the `#(#tag,)*` repetition, so without a tag neither the
  // argument nor its comma is written.
  std::vector<TokenStream> tags;
  if (tag) tags.push_back(tokens_of(*tag));
  std::vector<TokenStream> variant_lists;
  for (const VariantEntry& v : variants) {
    // One bracketed list per variant: fields `u8` and `u16` give `[(u8), (u16)]`, and a variant
    // without fields gives `[]`.
    std::vector<TokenStream> types;
    for (const FieldEntry& f : v.fields) types.push_back(f.ty->tokens);
    variant_lists.push_back(
        quote("[#((#field_ty)),*]", {{"field_ty", std::move(types)}}));
  }
  auto [validator, macro] = padding_check_->validator_trait_and_macro_idents();
  const TokenStream* context = padding_check_->validator_macro_context();
  return BoundPredicate{quote(
      R"((): #crate::util::macro_util::#validator<Self, {
            #context #crate::#macro!(Self, #align, #packed, #(#tag,)* #(#variant),*)
          }>)",
      {{"crate", ctx_.crate_root},
       {"validator", validator},
       {"context", context ? *context : TokenStream()},
       {"macro", macro},
       {"align", std::move(align)},
       {"packed", std::move(packed)},
       {"tag", std::move(tags)},
       {"variant", std::move(variant_lists)}})};
}

std::vector<TokenStream> ImplBlockBuilder::impl_params() const {
  // The item's own parameters lose their defaults; the extras are written
  // as they were given.
  struct Param {
    const GenericParamDecl* decl;
    bool keep_default;
  };
  // The entries point into the item's generics and `param_extras_`; neither may change while
  // `params` is in use.
  std::vector<Param> params;
  for (const GenericParamDecl& p : ctx_.ast.generics.params)
    params.push_back({&p, false});
  for (const GenericParamDecl& p : param_extras_) params.push_back({&p, true});
  // Stability keeps declaration order within a kind, with the item's parameters before the extras.
  // For `<'a, T, const N: usize>` and an extra `'b` the result is `'a, 'b, T, const N: usize`.
  std::stable_sort(params.begin(), params.end(),
                   [](const Param& a, const Param& b) {
                     return kind_order(a.decl->kind) < kind_order(b.decl->kind);
                   });
  std::vector<TokenStream> out;
  for (const Param& p : params) {
    TokenStream param;
    for (const AttributeNode& attr : p.decl->attrs) param.append(attr.tokens);
    param.append(p.decl->head);
    // Rust forbids defaults on the parameters of an impl, hence the item's own are left out.
    if (p.keep_default) param.append(p.decl->default_tokens);
    out.push_back(std::move(param));
  }
  return out;
}

// Arguments for naming the item's type, in its declared order. The extras are absent because they
// belong to the impl and not to the type: `<'a, T, const N: usize>` gives `'a, T, { N }`.
std::vector<TokenStream> ImplBlockBuilder::type_args() const {
  std::vector<TokenStream> out;
  for (const GenericParamDecl& p : ctx_.ast.generics.params) {
    switch (p.kind) {
      case GenericParamDecl::Kind::Lifetime:
        out.push_back(p.lifetime);
        break;
      case GenericParamDecl::Kind::Type:
        out.push_back(tokens_of(p.ident));
        break;
      case GenericParamDecl::Kind::Const:
        out.push_back(quote("{ #ident }", {{"ident", p.ident}}));
        break;
    }
  }
  return out;
}

// Consumes the builder: the inner and outer extras are moved out, so it can be called only once.
TokenStream ImplBlockBuilder::build() && {
  TokenStream trait_path = derived_trait_.crate_path(ctx_).tokens;
  // The view is listed only where bounds need it, so that writing many
  // implementations for one large item stays linear in its size.
  std::vector<BoundPredicate> added = field_predicates();
  if (padding_check_) {
    added.push_back(padding_predicate(data_.variants(), data_.tag()));
  }
  if (self_bounds_.is_list()) {
    TokenStream self;
    self.push_ident("Self", Span::call_site());
    added.push_back(bound_on_tokens(self, self_bounds_.traits(), ctx_));
  }
  // Rust rejects a false bound that mentions no generic parameter. The `for<'qv>` binder defers
  // that check, so the impl merely does not apply. Only the added predicates are wrapped; the
  // item's own stay as written.
  if (ctx_.skip_errors) {
    for (BoundPredicate& pred : added) {
      pred.tokens = quote("for<'qv> #pred", {{"pred", std::move(pred.tokens)}});
    }
  }

  // The item's predicates are copied, since the context is const, and come first. If nothing is
  // listed, the bare `where` is still valid Rust.
  std::vector<TokenStream> preds;
  if (const auto& where = ctx_.ast.generics.where_clause) {
    for (const BoundPredicate& p : where->predicates) preds.push_back(p.tokens);
  }
  for (BoundPredicate& p : added) preds.push_back(std::move(p.tokens));

  // Bounds without generic parameters trigger the `trivial_bounds` lint, which would otherwise
  // warn in the user's crate.
  TokenStream allow;
  if (ctx_.skip_errors) allow = quote("#[allow(trivial_bounds)]");
  TokenStream impl = quote(
      R"(
    #allow
    unsafe impl<#(#params),*> #trait_path for #Ident<#(#args),*>
    where
      #(#preds,)*
    {
      fn only_derive_is_allowed_to_implement_this_trait() {}
      #inner
    }
  )",
      {{"allow", std::move(allow)},
       {"params", impl_params()},
       {"trait_path", std::move(trait_path)},
       {"Ident", ctx_.ast.ident},
       {"args", type_args()},
       {"preds", std::move(preds)},
       {"inner", inner_extras_ ? std::move(*inner_extras_) : TokenStream()}});

  std::vector<std::optional<TokenStream>> items;
  items.push_back(ctx_.cfg_compile_error());
  items.push_back(std::move(impl));
  // Absent and empty extras are treated alike: no entry is added.
  if (outer_extras_ && !outer_extras_->empty()) {
    items.push_back(std::move(*outer_extras_));
  }
  if (derived_trait_.kind() == Trait::Kind::TryFromBytes) {
    return ctx_.const_block(std::move(items));
  }
  return const_block(std::move(items));
}

}  // namespace qv
