// Field projection for enums. An enum's fields cannot be reached by field
// access, so the projection goes through internal types that mirror the
// enum's layout: one `#[repr(C)]` struct per variant with fields, a
// `#[repr(C)]` union of those structs and a `#[repr(C)]` struct holding the
// outer tag and that union. Each internal type gets the struct and union
// projection; the enum's own `HasField` walks down through them.
#include <stdexcept>
#include <string>
#include <vector>

#include "derive/project.h"
#include "derive/project_internal.h"
#include "platform/ident.h"
#include "platform/quote.h"
#include "repr/repr.h"
#include "util/impl_block.h"
#include "util/tag_enum.h"

namespace qv::derive::project {

using namespace internal;

namespace {

// The new name carries the variant's own span, so it resolves, and is reported in errors, at the
// place where the variant was written.
Token variant_named(std::string_view prefix, const Token& variant) {
  return Token::ident(std::string(prefix) + to_ident_str(variant),
                      variant.span());
}

// This looks at the form of the declaration, not at the number of fields.
bool is_unit(const VariantDecl& variant) {
  return variant.fields.kind == FieldList::Kind::Unit;
}

// The enum's parameters as declared: lifetimes first, bounds and defaults
// kept, no where clause; nothing when there is none.
TokenStream declared_generics(const GenericsDecl& generics) {
  std::vector<TokenStream> params;
  // Rust wants lifetimes ahead of type and const parameters, so the list is walked twice, and
  // declaration order is kept within each group: `T, 'a, N` comes out as `'a, T, N`.
  for (bool lifetimes : {true, false}) {
    for (const GenericParamDecl& p : generics.params) {
      if ((p.kind == GenericParamDecl::Kind::Lifetime) != lifetimes) continue;
      TokenStream param;
      for (const AttributeNode& attr : p.attrs) param.append(attr.tokens);
      param.append(p.head);
      param.append(p.default_tokens);
      params.push_back(std::move(param));
    }
  }
  if (params.empty()) return TokenStream();
  return quote("<#(#param),*>", {{"param", std::move(params)}});
}

// `where` and the enum's predicates; nothing when it has none.
TokenStream where_clause(const GenericsDecl& generics) {
  const auto& where = generics.where_clause;
  // A bare `where` without predicates is dropped as well.
  if (!where || where->predicates.empty()) return TokenStream();
  TokenStream out = tokens_of(where->where_token);
  out.append(where->predicate_tokens);
  return out;
}

// The scaffolding of one enum with fields, and the names its parts share.
class EnumProjection {
 public:
  EnumProjection(const Ctx& ctx, const EnumData& data, Client client,
                 const repr::EnumTypeRepr& repr)
      : ctx_(ctx),
        data_(data),
        view_(data),
        client_(client),
        repr_(repr),
        core_(ctx.core_path()),
        client_path_(client_crate_path(client, ctx)),
        has_tag_path_(Trait::has_tag(client).crate_path(ctx)),
        aliasing_(ctx.fresh_ident("___QvAliasing")),
        alignment_(ctx.fresh_ident("___QvAlignment")),
        ty_generics_(ctx.ast.generics.type_generics()) {}

  // For `enum E { A, B(u8), C { x: u16, y: u32 } }` this writes three tag constants, structs for
  // `B` and `C`, the union, the raw enum and one `HasTag`. Each of the three fields then gets one
  // `HasField` and three `ProjectField` implementations, twelve in all. Rust items may refer to
  // each other in any order, so the sequence here does not affect name lookup.
  TokenStream build() const {
    TokenStream out = generate_tag_enum(ctx_, repr_, data_);
    out.append(tag_items());
    for (const VariantDecl& variant : data_.variants) {
      if (!is_unit(variant)) out.append(projected(variant_struct(variant)));
    }
    out.append(projected(variants_union()));
    out.append(projected(raw_enum()));
    out.append(has_tag());
    for (const VariantEntry& entry : view_.variants()) {
      // `i` counts within the variant and starts again at 0 for the next one; `has_field` turns it
      // into a position in the variant's struct.
      for (size_t i = 0; i < entry.fields.size(); ++i) {
        out.append(field_impls(*entry.variant, entry.fields[i], i));
      }
    }
    return out;
  }

 private:
  // The tag's integer type, one constant per variant, and where the tag
  // lies: outside the variant structs for `C`, inside for an integer type.
  TokenStream tag_items() const {
    // The qualification is needed: this namespace has its own `tag_ident`, which takes a variant
    // and would hide the one without arguments.
    TokenStream tag = tokens_of(qv::tag_ident());
    TokenStream unit = quote("()");
    // The two layouts differ in padding. With a one-byte tag and a variant `(u8, u32)`, an inner
    // tag gives tag 0, `u8` at 1, `u32` at 4 and a size of 8. An outer tag comes before a union
    // aligned to 4, so the `u8` is at 4, the `u32` at 8 and the size is 12. The side without the
    // tag holds `()`, which takes no space.
    bool outer = repr_.is_c();
    return quote(R"(
      type ___QuarvelTagPrimitive = #crate::util::macro_util::SizeToTag<
        { #core::mem::size_of::<___QuarvelTag>() },
      >;
      #consts
      type ___QuarvelOuterTag = #Outer;
      type ___QuarvelInnerTag = #Inner;
    )",
                 {{"crate", ctx_.crate_root},
                  {"core", core_},
                  {"consts", generate_tag_consts(data_)},
                  {"Outer", outer ? tag : unit},
                  {"Inner", outer ? unit : tag}});
  }

  TokenStream variant_struct(const VariantDecl& variant) const {
    std::vector<TokenStream> field_types;
    for (const FieldDecl& field : variant.fields.fields) {
      field_types.push_back(field.ty.tokens);
    }
    const GenericsDecl& generics = ctx_.ast.generics;
    // A variant with named fields becomes a tuple struct too, so its fields are reached by
    // position. `PhantomData` mentions all the enum's parameters, because Rust rejects a struct
    // with an unused one and a variant need not use them all. It stands last and has no size, so
    // it shifts no field. `MaybeUninit` keeps the tag's bytes from having to be a valid tag.
    return quote(R"(
      #[repr(C)]
      struct #VariantStruct #impl_generics (
        #core::mem::MaybeUninit<___QuarvelInnerTag>,
        #(#field_ty,)*
        #core::marker::PhantomData<#Ident #ty_generics>,
      ) #where_clause;
    )",
                 {{"VariantStruct", variant_struct_ident(variant.ident)},
                  {"impl_generics", generics.impl_generics()},
                  {"core", core_},
                  {"field_ty", std::move(field_types)},
                  {"Ident", ctx_.ast.ident},
                  {"ty_generics", ty_generics_},
                  {"where_clause", where_clause(generics)}});
  }

  TokenStream variants_union() const {
    std::vector<TokenStream> fields;
    std::vector<TokenStream> structs;
    for (const VariantDecl& variant : data_.variants) {
      // The same test as in `build`: each union field must name a struct that was really emitted.
      // Both vectors grow together because the template walks them in step.
      if (is_unit(variant)) continue;
      fields.push_back(tokens_of(variants_union_field_ident(variant.ident)));
      structs.push_back(tokens_of(variant_struct_ident(variant.ident)));
    }
    // Rust does not allow a union field that may need dropping, hence the `ManuallyDrop`. The
    // extra `()` member adds nothing to the size.
    return quote(R"(
      #[repr(C)]
      union ___QuarvelVariants #generics {
        #(#UnionField: #core::mem::ManuallyDrop<#VariantStruct #ty_generics>,)*
        __nonempty: (),
      }
    )",
                 {{"generics", declared_generics(ctx_.ast.generics)},
                  {"UnionField", std::move(fields)},
                  {"core", core_},
                  {"VariantStruct", std::move(structs)},
                  {"ty_generics", ty_generics_}});
  }

  TokenStream raw_enum() const {
    // `repr(C)` places the tag at offset 0 and the union at the next offset that suits its
    // alignment; when the outer tag is `()`, the union starts at 0. `has_field` looks up
    // `variants` by name and applies the enum's generic arguments to this type, so the field name
    // and the parameter list must agree with it.
    return quote(R"(
      #[repr(C)]
      struct ___QuarvelRawEnum #generics {
        tag: ___QuarvelOuterTag,
        variants: ___QuarvelVariants #ty_generics,
      }
    )",
                 {{"generics", declared_generics(ctx_.ast.generics)},
                  {"ty_generics", ty_generics_}});
  }

  // The internal item followed by its projection, made over a context for
  // that item. Its `C` representation always parses.
  TokenStream projected(TokenStream item_tokens) const {
    // The item is parsed back so that the ordinary struct and union code can treat it like a
    // user's type. The result is never empty: each variant struct has at least the tag and the
    // marker, the union has `__nonempty` and the raw enum has two fields.
    Ctx inner = ctx_.with_input(reparse_item(item_tokens));
    Result<TokenStream> projection = derive_projection_struct_union(
        inner, ItemView(inner.ast.data), client_);
    if (!projection) {
      // The item was generated here, so a failure does not describe an error in the user's input
      // and is thrown instead of returned.
      throw std::logic_error("projection of an internal type failed: " +
                             projection.error().message());
    }
    item_tokens.append(std::move(*projection));
    return item_tokens;
  }

  TokenStream has_tag() const {
    // A plain cast reaches the tag because it lies at offset 0 in both layouts: first in the raw
    // enum for `C`, first in every variant struct for an integer type.
    return ImplBlockBuilder(ctx_, view_, Trait::has_tag(client_),
                            FieldBounds::none())
        .inner_extras(quote(R"(
          type Tag = ___QuarvelTag;
          type ProjectToTag = #crate::pointer::cast::CastSized;
        )",
                            {{"crate", ctx_.crate_root}}))
        .build();
  }

  // `HasField` and the three `ProjectField` implementations of the field at
  // `index` of `variant`.
  TokenStream field_impls(const VariantDecl& variant, const FieldEntry& field,
                          size_t index) const {
    // Enum fields get no marker type, so `()` takes that place. The variant's id together with the
    // field's id tells apart two variants that both have, say, a field `x`.
    FieldProjection projection{ident_id(ctx_, tokens_of(variant.ident)),
                               reparse_type(quote("()")),
                               ident_id(ctx_, field.name)};
    TokenStream out = has_field(variant, field, index, projection);
    for (Validity validity :
         {Validity::Uninit, Validity::Initialized, Validity::Safe}) {
      out.append(project_field(variant, projection, validity));
    }
    return out;
  }

  // `project` casts the enum pointer to the raw enum, then projects onto its
  // `variants`, the variant's union field, the value inside the
  // `ManuallyDrop` and the variant struct's field (after the inner tag).
  TokenStream has_field(const VariantDecl& variant, const FieldEntry& field,
                        size_t index, const FieldProjection& projection) const {
    TokenStream position;
    // Position 0 in the variant struct is the inner tag, present even when it is `()`, so the
    // variant's first field is `1` and its second is `2`.
    position.push_literal(std::to_string(index + 1), Span::call_site());
    // For the second field of a variant `C` the steps are `variants`, `__field_C`, `value` and
    // `2`. The steps through the raw enum, the union and the variant struct use the `HasField`
    // implementations that `projected` emitted for `client_`. The ids written here must therefore
    // equal those that `record_variant_id` picks: the struct id for structs and the `C` union id
    // for the union.
    TokenStream body =
        quote(R"(
      use #crate::pointer::cast::{CastSized, Projection};
      slf.project::<___QuarvelRawEnum #ty_generics, CastSized>()
        .project::<_, Projection<#client_path, _, { #crate::STRUCT_VARIANT_ID }, { #crate::ident_id!(variants) }>>()
        .project::<_, Projection<#client_path, _, { #crate::REPR_C_UNION_VARIANT_ID }, { #crate::ident_id!(#UnionField) }>>()
        .project::<_, Projection<#client_path, _, { #crate::STRUCT_VARIANT_ID }, { #crate::ident_id!(value) }>>()
        .project::<_, Projection<#client_path, _, { #crate::STRUCT_VARIANT_ID }, { #crate::ident_id!(#pos) }>>()
        .as_ptr()
    )",
              {{"crate", ctx_.crate_root},
               {"ty_generics", ty_generics_},
               {"client_path", client_path_},
               {"UnionField", variants_union_field_ident(variant.ident)},
               {"pos", std::move(position)}});
    Trait trait = Trait::has_field(client_, projection);
    TokenStream items =
        has_field_items(ctx_, *field.ty, trait.crate_path(ctx_), body);
    return ImplBlockBuilder(ctx_, view_, std::move(trait), FieldBounds::none())
        .inner_extras(std::move(items))
        .build();
  }

  // An enum field keeps its alignment. Only a `Safe` projection needs to
  // check the tag, which it reads through a shared reference.
  TokenStream project_field(const VariantDecl& variant,
                            const FieldProjection& projection,
                            Validity validity) const {
    bool safe = validity == Validity::Safe;
    TypeNode v = as_type(validity, ctx_);
    // `Uninit` and `Initialized` promise nothing about the field's value, so it does not matter
    // which variant is live and the projection cannot fail. `Safe` does promise a valid value,
    // which holds only if the tag names this variant, so its error type is `()`.
    TokenStream error = safe ? quote("()") : infallible(ctx_);
    TokenStream is_projectable;
    if (safe) is_projectable = is_projectable_fn(variant);
    // The same three types are the source and, in `Invariants`, the result. Rust does not allow
    // `packed` on an enum, so there is no unaligned case as there is for structs.
    TypeNode src = reparse_type(quote(
        "(#A, #Al, #V)", {{"A", aliasing_}, {"Al", alignment_}, {"V", v}}));
    std::vector<GenericParamDecl> params;
    params.push_back(
        invariant_param(ctx_, aliasing_, safe ? "Reference" : "Aliasing"));
    params.push_back(invariant_param(ctx_, alignment_, "Alignment"));
    return ImplBlockBuilder(
               ctx_, view_,
               Trait::project_field(client_, projection, std::move(src)),
               FieldBounds::none())
        .param_extras(std::move(params))
        .inner_extras(quote(R"(
          type Error = #E;
          type Invariants = (#A, #Al, #V);
          #is_projectable
        )",
                            {{"E", std::move(error)},
                             {"A", aliasing_},
                             {"Al", alignment_},
                             {"V", v},
                             {"is_projectable", std::move(is_projectable)}}))
        .build();
  }

  TokenStream is_projectable_fn(const VariantDecl& variant) const {
    // `#Al` is the alignment parameter that `project_field` declares, so this text is meaningful
    // only inside that implementation. The tag is read out by value and compared: when the enum
    // holds `B`, a projection to a field of `C` gives `Err(())`.
    return quote(R"(
      #[inline(always)]
      fn is_projectable(
        tag: #crate::pointer::Ptr<
          '_,
          <Self as #HasTagPath>::Tag,
          (#crate::invariant::Shared, #Al, #crate::invariant::Safe,),
        >,
      ) -> #core::result::Result<(), ()> {
        let tag = tag.read::<#crate::BecauseImmutable>();
        if tag == ___QuarvelTag::#Variant {
          #core::result::Result::Ok(())
        } else {
          #core::result::Result::Err(())
        }
      }
    )",
                 {{"crate", ctx_.crate_root},
                  {"HasTagPath", has_tag_path_},
                  {"Al", alignment_},
                  {"core", core_},
                  {"Variant", variant.ident}});
  }

  // Three members are references. `derive_enum` uses the object as a temporary, so `build` has
  // returned its tokens before the local `repr` goes away.
  const Ctx& ctx_;
  const EnumData& data_;
  EnumView view_;
  Client client_;
  const repr::EnumTypeRepr& repr_;
  TokenStream core_;
  PathNode client_path_;
  PathNode has_tag_path_;
  Token aliasing_;
  Token alignment_;
  TokenStream ty_generics_;
};

}  // namespace

Token tag_ident(const Token& variant) {
  return variant_named("___QUARVEL_TAG_", variant);
}

Token variant_struct_ident(const Token& variant) {
  return variant_named("___QuarvelVariantStruct_", variant);
}

Token variants_union_field_ident(const Token& variant) {
  return variant_named("__field_", variant);
}

TokenStream generate_tag_consts(const EnumData& data) {
  TokenStream out;
  // Unit variants get a constant too, unlike the structs and the union. The tag enum's variants
  // carry no fields, which is what permits the `as` cast to an integer.
  for (const VariantDecl& variant : data.variants) {
    out.append(quote(
        R"(
      const #TagConst: ___QuarvelTagPrimitive =
        ___QuarvelTag::#Variant as ___QuarvelTagPrimitive;
    )",
        {{"TagConst", tag_ident(variant.ident)}, {"Variant", variant.ident}}));
  }
  return out;
}

Result<TokenStream> derive_enum(const Ctx& ctx, const EnumData& data,
                                Client client) {
  // This comes before the representation is read, so an enum such as `{ A, B }` gives an empty
  // result, without `HasTag`, and is not refused for lacking a representation hint.
  if (EnumView(data).fields().empty()) return TokenStream();
  QV_TRY_ASSIGN(repr::EnumTypeRepr repr,
                repr::EnumTypeRepr::from_attrs(ctx.ast.attrs));
  // The internal types can mirror the enum only if its layout is defined. Rust leaves the default
  // layout unspecified, so `C` or an integer type is required before any of the scaffolding is
  // built.
  if (std::optional<ExpansionError> refusal =
          repr::refusal_unless_c_or_int(repr, ctx.ast.tokens)) {
    return fail(std::move(*refusal));
  }
  return EnumProjection(ctx, data, client, repr).build();
}

}  // namespace qv::derive::project
