// The `KnownLayout` derive: the sized form, and the form that computes a
// `repr(C)` struct's layout from its fields.
#include "derive/known_layout.h"

#include <stdexcept>
#include <string>

#include "platform/ident.h"
#include "platform/quote.h"

namespace qv::derive::known_layout {

namespace {

// `__Quarvel_Field_NAME` at the span of the input's identifier.
Token field_marker(const Ctx& ctx, const FieldEntry& field) {
  return Token::ident("__Quarvel_Field_" + to_ident_str(field.name),
                      ctx.ast.ident.span());
}

// `#core::num::NonZeroUsize::new(#n as usize)`, or `None` without a value.
TokenStream layout_argument(const Ctx& ctx, std::optional<uint32_t> n) {
  if (!n)
    return quote("#core::option::Option::None", {{"core", ctx.core_path()}});
  TokenStream literal;
  literal.push_literal(std::to_string(*n) + "u32", Span::call_site());
  return quote("#core::num::NonZeroUsize::new(#n as usize)",
               {{"core", ctx.core_path()}, {"n", std::move(literal)}});
}

// The generic parameters exactly as written, defaults included.
std::vector<TokenStream> declared_params(const GenericsDecl& generics) {
  std::vector<TokenStream> out;
  out.reserve(generics.params.size());
  for (const GenericParamDecl& param : generics.params) {
    TokenStream written;
    for (const AttributeNode& attr : param.attrs) written.append(attr.tokens);
    written.append(param.head);
    written.append(param.default_tokens);
    out.push_back(std::move(written));
  }
  return out;
}

TokenStream where_predicates(const GenericsDecl& generics) {
  const auto& where = generics.where_clause;
  return where ? where->predicate_tokens : TokenStream();
}

// `raw_from_ptr_len` and `pointer_to_metadata` delegating to `trailing`, the
// type whose metadata the implementing type shares.
TokenStream delegating_methods(const Ctx& ctx, const TokenStream& trailing) {
  return quote(
      R"(
    #[inline(always)]
    fn raw_from_ptr_len(
      bytes: #core::ptr::NonNull<u8>,
      meta: <Self as #crate::KnownLayout>::PointerMetadata,
    ) -> #core::ptr::NonNull<Self> {
      let trailing = <#T as #crate::KnownLayout>::raw_from_ptr_len(bytes, meta);
      let slf = trailing.as_ptr() as *mut Self;
      unsafe { #core::ptr::NonNull::new_unchecked(slf) }
    }

    #[inline(always)]
    fn pointer_to_metadata(ptr: *mut Self)
      -> <Self as #crate::KnownLayout>::PointerMetadata {
      <#T as #crate::KnownLayout>::pointer_to_metadata(ptr as *mut _)
    }
  )",
      {{"core", ctx.core_path()}, {"crate", ctx.crate_root}, {"T", trailing}});
}

LayoutForm sized_form(const Ctx& ctx) {
  TokenStream items = quote(
      R"(
    type PointerMetadata = ();
    type MaybeUninit = #core::mem::MaybeUninit<Self>;
    const LAYOUT: #crate::DstLayout = #crate::DstLayout::for_type::<Self>();

    #[inline(always)]
    fn raw_from_ptr_len(bytes: #core::ptr::NonNull<u8>, _meta: ())
      -> #core::ptr::NonNull<Self> {
      bytes.cast::<Self>()
    }

    #[inline(always)]
    fn pointer_to_metadata(_ptr: *mut Self) -> () {}
  )",
      {{"core", ctx.core_path()}, {"crate", ctx.crate_root}});
  return LayoutForm{SelfBounds::SIZED, std::move(items), std::nullopt};
}

bool is_exactly_sized(const SelfBounds& bounds) {
  return bounds.is_list() && bounds.traits().size() == 1 &&
         bounds.traits()[0].kind() == Trait::Kind::Sized;
}

// The pieces of the trailing-field form that its templates share.
struct StructParts {
  std::vector<TokenStream> leading_types;
  std::vector<TokenStream> leading_markers;
  const TypeNode* trailing_type = nullptr;
  // `<#Ident #ty_generics as #crate::util::macro_util::Field<#marker>>::Type`
  // for the trailing field.
  TokenStream trailing_field;
  // `#trailing_field: #crate::KnownLayout`, the bound of the twin struct and
  // of its implementation, and the lint attribute that both carry.
  TokenStream twin_bound;
  TokenStream twin_allow;
  std::vector<TokenStream> vises;
  std::vector<TokenStream> markers;
  std::vector<TokenStream> types;
};

StructParts struct_parts(const Ctx& ctx,
                         const std::vector<FieldEntry>& fields) {
  StructParts parts;
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldEntry& field = fields[i];
    TokenStream marker = tokens_of(field_marker(ctx, field));
    if (i + 1 < fields.size()) {
      parts.leading_types.push_back(field.ty->tokens);
      parts.leading_markers.push_back(marker);
    }
    parts.vises.push_back(field.vis->tokens);
    parts.types.push_back(field.ty->tokens);
    parts.markers.push_back(std::move(marker));
  }
  parts.trailing_type = fields.back().ty;
  parts.trailing_field = quote(
      "<#Ident #ty_generics as "
      "#crate::util::macro_util::Field<#trailing_marker>>::Type",
      {{"Ident", ctx.ast.ident},
       {"ty_generics", ctx.ast.generics.type_generics()},
       {"crate", ctx.crate_root},
       {"trailing_marker", parts.markers.back()}});
  parts.twin_bound = quote(
      "#trailing_field: #crate::KnownLayout",
      {{"trailing_field", parts.trailing_field}, {"crate", ctx.crate_root}});
  // In skip-errors mode the implementation's bounds are higher-ranked, so
  // that a trailing field without `KnownLayout` leaves it unusable instead
  // of failing the build. Without generic parameters the twin's bound would
  // be checked, and fail, where the twin is declared; it becomes
  // higher-ranked as well.
  if (ctx.skip_errors && ctx.ast.generics.params.empty()) {
    parts.twin_bound = quote("for<'qv> #bound", {{"bound", parts.twin_bound}});
    parts.twin_allow = quote("#[allow(trivial_bounds)]");
  }
  return parts;
}

TokenStream repr_c_inner_items(const Ctx& ctx, const repr::RecordRepr& repr,
                               const StructParts& parts) {
  std::optional<uint32_t> align;
  if (auto a = repr.get_align()) align = a->value.get();
  std::optional<uint32_t> packed;
  if (const repr::NonZeroU32* p = repr.get_packed()) packed = p->get();
  TokenStream items = quote(
      R"(
    type PointerMetadata = <#trailing_ty as #crate::KnownLayout>::PointerMetadata;
    type MaybeUninit = __QuarvelKnownLayoutMaybeUninit #ty_generics;
    const LAYOUT: #crate::DstLayout = #crate::DstLayout::for_repr_c_struct(
      #align,
      #packed,
      &[
        #(#crate::DstLayout::for_type::<#leading_ty>(),)*
        <#trailing_ty as #crate::KnownLayout>::LAYOUT
      ],
    );
  )",
      {{"trailing_ty", *parts.trailing_type},
       {"crate", ctx.crate_root},
       {"ty_generics", ctx.ast.generics.type_generics()},
       {"align", layout_argument(ctx, align)},
       {"packed", layout_argument(ctx, packed)},
       {"leading_ty", parts.leading_types}});
  items.append(delegating_methods(ctx, parts.trailing_type->tokens));
  return items;
}

// The marker structs and the `Field` implementation of every field.
TokenStream field_items(const Ctx& ctx, const StructParts& parts) {
  const GenericsDecl& generics = ctx.ast.generics;
  return quote(
      R"(
    #(
      #[allow(missing_debug_implementations)]
      #field_vis struct #marker;
    )*
    #(
      unsafe impl #impl_generics #crate::util::macro_util::Field<#marker>
        for #Ident #ty_generics
      where #where_predicates
      {
        type Type = #field_ty;
      }
    )*
  )",
      {{"field_vis", parts.vises},
       {"marker", parts.markers},
       {"impl_generics", generics.impl_generics()},
       {"crate", ctx.crate_root},
       {"Ident", ctx.ast.ident},
       {"ty_generics", generics.type_generics()},
       {"where_predicates", where_predicates(generics)},
       {"field_ty", parts.types}});
}

// The twin struct, with the same representation and generics, whose fields
// are the input's fields in uninitialised form.
TokenStream twin_struct(const Ctx& ctx, const repr::RecordRepr& repr,
                        const StructParts& parts) {
  TokenStream repr_attrs;
  repr.render_tokens(repr_attrs);
  const GenericsDecl& generics = ctx.ast.generics;
  return quote(
      R"(
    #allow
    #repr
    #[doc(hidden)]
    #[allow(missing_debug_implementations)]
    #vis struct __QuarvelKnownLayoutMaybeUninit<#(#params),*> (
      #(
        #core::mem::MaybeUninit<
          <#Ident #ty_generics as #crate::util::macro_util::Field<#leading_marker>>::Type
        >,
      )*
      #core::mem::ManuallyDrop<<#trailing_field as #crate::KnownLayout>::MaybeUninit>
    )
    where
      #bound,
      #where_predicates;
  )",
      {{"allow", parts.twin_allow},
       {"bound", parts.twin_bound},
       {"repr", std::move(repr_attrs)},
       {"vis", ctx.ast.vis},
       {"params", declared_params(generics)},
       {"core", ctx.core_path()},
       {"Ident", ctx.ast.ident},
       {"ty_generics", generics.type_generics()},
       {"crate", ctx.crate_root},
       {"leading_marker", parts.leading_markers},
       {"trailing_field", parts.trailing_field},
       {"where_predicates", where_predicates(generics)}});
}

// `<#trailing_field as #crate::KnownLayout>::MaybeUninit` as one type.
TokenStream trailing_maybe_uninit(const Ctx& ctx, const StructParts& parts) {
  return expect_parsed(
             parse_type(
                 quote("<#trailing_field as #crate::KnownLayout>::MaybeUninit",
                       {{"trailing_field", parts.trailing_field},
                        {"crate", ctx.crate_root}})),
             "type")
      .tokens;
}

TokenStream twin_impl(const Ctx& ctx, const StructParts& parts) {
  const GenericsDecl& generics = ctx.ast.generics;
  return quote(
      R"(
    #allow
    unsafe impl #impl_generics #crate::KnownLayout
      for __QuarvelKnownLayoutMaybeUninit #ty_generics
    where
      #bound,
      #where_predicates
    {
      fn only_derive_is_allowed_to_implement_this_trait() {}

      type PointerMetadata = <#Ident #ty_generics as #crate::KnownLayout>::PointerMetadata;
      type MaybeUninit = Self;
      const LAYOUT: #crate::DstLayout = <#Ident #ty_generics as #crate::KnownLayout>::LAYOUT;

      #methods
    }
  )",
      {{"allow", parts.twin_allow},
       {"impl_generics", generics.impl_generics()},
       {"crate", ctx.crate_root},
       {"ty_generics", generics.type_generics()},
       {"bound", parts.twin_bound},
       {"where_predicates", where_predicates(generics)},
       {"Ident", ctx.ast.ident},
       {"methods",
        delegating_methods(ctx, trailing_maybe_uninit(ctx, parts))}});
}

}  // namespace

std::optional<LayoutForm> derive_known_layout_for_repr_c_struct(
    const Ctx& ctx, const repr::RecordRepr& repr,
    const std::vector<FieldEntry>& fields) {
  if (fields.empty()) return std::nullopt;
  StructParts parts = struct_parts(ctx, fields);
  TokenStream outer = field_items(ctx, parts);
  outer.append(twin_struct(ctx, repr, parts));
  outer.append(twin_impl(ctx, parts));
  return LayoutForm{SelfBounds::none(), repr_c_inner_items(ctx, repr, parts),
                    std::move(outer)};
}

Result<TokenStream> derive(const Ctx& ctx, Trait) {
  ItemView data(ctx.ast.data);
  std::optional<LayoutForm> form;
  if (std::holds_alternative<StructData>(ctx.ast.data)) {
    QV_TRY_ASSIGN(repr::RecordRepr repr,
                  repr::RecordRepr::from_attrs(ctx.ast.attrs));
    if (repr.is_c()) {
      form = derive_known_layout_for_repr_c_struct(ctx, repr, data.fields());
    }
  }
  if (!form) form = sized_form(ctx);
  FieldBounds field_bounds = is_exactly_sized(form->self_bounds)
                                 ? FieldBounds::none()
                                 : FieldBounds::TRAILING_SELF;
  return ImplBlockBuilder(ctx, data, Trait::Kind::KnownLayout,
                          std::move(field_bounds))
      .self_type_trait_bounds(form->self_bounds)
      .inner_extras(std::move(form->inner_items))
      .outer_extras(std::move(form->outer_items))
      .build();
}

}  // namespace qv::derive::known_layout
