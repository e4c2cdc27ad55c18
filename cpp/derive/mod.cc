// The derive bodies without a file of their own: `Immutable`, `ByteHash`,
// `ByteEq` and `SplitAt`.
#include "derive/derive.h"
#include "platform/quote.h"
#include "repr/repr.h"
#include "util/data.h"
#include "util/impl_block.h"

namespace qv::derive {

namespace {

// `impl #impl_generics #core::#core_trait for #Ident #ty_generics where
// Self: #crate::IntoBytes + #crate::Immutable, #where_predicates { #body }`
TokenStream byte_impl(const Ctx& ctx, Template core_trait, TokenStream body) {
  const GenericsDecl& generics = ctx.ast.generics;
  // The template writes the `where` keyword itself, so only the predicate tokens are passed; an
  // item without a where clause passes an empty stream and keeps just the two `Self` bounds.
  const auto& where = generics.where_clause;
  return quote(
      R"(
    impl #impl_generics #core::#core_trait for #Ident #ty_generics
    where
      Self: #crate::IntoBytes + #crate::Immutable,
      #where_predicates
    { #body }
  )",
      {{"impl_generics", generics.impl_generics()},
       {"core", ctx.core_path()},
       {"core_trait", quote(core_trait)},
       {"Ident", ctx.ast.ident},
       {"ty_generics", generics.type_generics()},
       {"crate", ctx.crate_root},
       {"where_predicates", where ? where->predicate_tokens : TokenStream()},
       {"body", std::move(body)}});
}

}  // namespace

Result<TokenStream> derive_hash(const Ctx& ctx, Trait) {
  // Both methods hand the raw bytes to the hasher in a single `write`. The slice form covers the
  // whole slice at once, so two values of two bytes each give one write of four bytes, not two of
  // two.
  TokenStream body =
      quote(R"(
    fn hash<H: #core::hash::Hasher>(&self, state: &mut H) {
      #core::hash::Hasher::write(state, #crate::IntoBytes::as_bytes(self))
    }

    fn hash_slice<H: #core::hash::Hasher>(data: &[Self], state: &mut H) {
      #core::hash::Hasher::write(state, #crate::IntoBytes::as_bytes(data))
    }
  )",
            {{"core", ctx.core_path()}, {"crate", ctx.crate_root}});
  return byte_impl(ctx, "hash::Hash", std::move(body));
}

Result<TokenStream> derive_eq(const Ctx& ctx, Trait) {
  TokenStream eq =
      quote(R"(
    fn eq(&self, other: &Self) -> bool {
      #core::cmp::PartialEq::eq(
        #crate::IntoBytes::as_bytes(self),
        #crate::IntoBytes::as_bytes(other),
      )
    }
  )",
            {{"core", ctx.core_path()}, {"crate", ctx.crate_root}});
  TokenStream out = byte_impl(ctx, "cmp::PartialEq", std::move(eq));
  // `Eq` has no required method, hence the empty body. It has `PartialEq` as its supertrait, so
  // the two implementations are emitted together and with the same bounds.
  out.append(byte_impl(ctx, "cmp::Eq", TokenStream()));
  return out;
}

Result<TokenStream> derive_immutable(const Ctx& ctx, Trait) {
  ItemView data(ctx.ast.data);
  return ImplBlockBuilder(ctx, data, Trait::Kind::Immutable,
                          FieldBounds::ALL_SELF)
      .build();
}

Result<TokenStream> derive_split_at(const Ctx& ctx, Trait) {
  // The hints are read before the kind of item is checked, so a failure to read them is what gets
  // reported, even for an enum or union.
  QV_TRY_ASSIGN(repr::RecordRepr repr,
                repr::RecordRepr::from_attrs(ctx.ast.attrs));
  if (!std::holds_alternative<StructData>(ctx.ast.data)) {
    return ctx.error_or_skip(
        ExpansionError(Span::call_site(), "can only be applied to structs"));
  }
  if (!repr.is_c() && !repr.is_transparent()) {
    return ctx.error_or_skip(ExpansionError(
        Span::call_site(),
        "must have #[repr(C)] or #[repr(transparent)] in order to guarantee "
        "this type's layout is splitable"));
  }
  ItemView data(ctx.ast.data);
  std::vector<FieldEntry> fields = data.fields();
  // This must come before the call to `back()` below, which is undefined on an empty vector.
  if (fields.empty()) {
    return ctx.error_or_skip(
        ExpansionError(Span::call_site(), "must at least one field"));
  }
  const TypeNode& last_ty = *fields.back().ty;
  // The element type is not spelled out from the field's syntax but looked up through the last
  // field's own `SplitAt`, so a struct that ends in another splittable struct takes over that
  // struct's `Elem`.
  TokenStream elem = quote("<#last_ty as #crate::SplitAt>::Elem",
                           {{"last_ty", last_ty}, {"crate", ctx.crate_root}});
  // Packing can put the tail at an address that does not suit its elements, so an element type
  // `u16` becomes `Unalign<u16>`. The old tokens are moved into the argument before the result is
  // assigned back to `elem`.
  if (repr.get_packed()) {
    elem = quote("#crate::Unalign<#elem>",
                 {{"crate", ctx.crate_root}, {"elem", std::move(elem)}});
  }
  return ImplBlockBuilder(ctx, data, Trait::Kind::SplitAt,
                          FieldBounds::TRAILING_SELF)
      .inner_extras(quote("type Elem = #elem;", {{"elem", std::move(elem)}}))
      .build();
}

}  // namespace qv::derive
