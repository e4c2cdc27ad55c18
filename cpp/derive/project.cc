// Field projection for structs and unions, the pieces shared with the enum
// projection, and the body of the `Project` derive.
#include "derive/project.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "derive/project_internal.h"
#include "platform/ident.h"
#include "platform/quote.h"
#include "repr/repr.h"
#include "util/impl_block.h"

namespace qv::derive::project {

namespace internal {

// The builders and `FieldProjection` take syntax nodes, while `quote` yields tokens, so generated
// text is parsed back here. The input comes from the templates of this projection code, with names
// and types of the item filled in.
TypeNode reparse_type(const TokenStream& tokens) {
  return expect_parsed(parse_type(tokens), "type");
}

ExprNode reparse_expr(const TokenStream& tokens) {
  return expect_parsed(parse_expr(tokens), "expression");
}

InputItem reparse_item(const TokenStream& tokens) {
  return expect_parsed(parse_input_item(tokens), "item");
}

Token call_site_ident(std::string_view text) {
  return Token::ident(text, Span::call_site());
}

// `bound` becomes one identifier behind `#crate::invariant::`, so it has to be a bare trait name
// and not a path. With `Aliasing` the result reads `#ident: #crate::invariant::Aliasing`.
GenericParamDecl invariant_param(const Ctx& ctx, const Token& ident,
                                 std::string_view bound) {
  return expect_parsed(
      parse_generic_param(quote("#ident: #crate::invariant::#bound",
                                {{"ident", ident},
                                 {"crate", ctx.crate_root},
                                 {"bound", call_site_ident(bound)}})),
      "generic parameter");
}

// The braces are needed: Rust accepts a macro call as a const generic argument only inside a
// block.
ExprNode ident_id(const Ctx& ctx, const TokenStream& name) {
  return reparse_expr(quote("{ #crate::ident_id!(#name) }",
                            {{"crate", ctx.crate_root}, {"name", name}}));
}

// `body` may use `slf` and must evaluate to a raw pointer to `ty`. The return type is written with
// a qualified path because one item implements `HasField` once per field, and the path picks the
// `Type` of this very implementation.
TokenStream has_field_items(const Ctx& ctx, const TypeNode& ty,
                            const PathNode& has_field_path,
                            const TokenStream& body) {
  return quote(R"(
    type Type = #ty;

    #[inline(always)]
    fn project(slf: #crate::pointer::PtrInner<'_, Self>,)
      -> *mut <Self as #has_field>::Type
    { #body }
  )",
               {{"ty", ty},
                {"crate", ctx.crate_root},
                {"has_field", has_field_path},
                {"body", body}});
}

// The error type of a projection that needs no check at run time. It has no values, so the error
// case cannot be constructed.
TokenStream infallible(const Ctx& ctx) {
  return quote("#core::convert::Infallible", {{"core", ctx.core_path()}});
}

}  // namespace internal

using namespace internal;

namespace {

// The strings become path segments under `#crate::invariant`, so they must match the type names
// there. An enumerator added without a case here ends in the throw.
std::string_view validity_name(Validity validity) {
  switch (validity) {
    case Validity::Uninit:
      return "Uninit";
    case Validity::Initialized:
      return "Initialized";
    case Validity::Safe:
      return "Safe";
  }
  throw std::logic_error("unknown validity");
}

}  // namespace

TypeNode as_type(Validity validity, const Ctx& ctx) {
  return reparse_type(
      quote("#crate::invariant::#name",
            {{"crate", ctx.crate_root},
             {"name", call_site_ident(validity_name(validity))}}));
}

std::optional<Validity> output_validity_for_struct_or_union(Validity validity,
                                                            const Ctx& ctx) {
  bool is_union = std::holds_alternative<UnionData>(ctx.ast.data);
  // A valid union does not promise that one given field is valid: a union of `u8` and `bool` may
  // hold the byte 3, which is no `bool`. The weaker validities claim nothing about the field's
  // value and carry over.
  if (is_union && validity == Validity::Safe) return std::nullopt;
  return validity;
}

namespace {

// `field_block` tries one `ProjectField` implementation per entry, so a struct field gets three
// and a union field two.
constexpr Validity kValidities[] = {Validity::Uninit, Validity::Initialized,
                                    Validity::Safe};

ExprNode variant_id_constant(const Ctx& ctx, std::string_view constant) {
  return reparse_expr(quote(
      "{ #crate::#constant }",
      {{"crate", ctx.crate_root}, {"constant", call_site_ident(constant)}}));
}

// The variant id of the context's item, a struct or union whose hints have
// already been read.
ExprNode record_variant_id(const Ctx& ctx, const repr::RecordRepr& repr) {
  if (!std::holds_alternative<UnionData>(ctx.ast.data)) {
    return variant_id_constant(ctx, "STRUCT_VARIANT_ID");
  }
  // The `C` union id is also the one that the enum projection writes out when it steps through its
  // internal `#[repr(C)]` union, so the choice made here and that path must stay in step.
  return variant_id_constant(
      ctx, repr.is_c() ? "REPR_C_UNION_VARIANT_ID" : "UNION_VARIANT_ID");
}

Token mixed_site_ident(std::string text) {
  return Token::ident(text, Span::mixed_site());
}

// The projection implementations of one struct or union, with the names
// that all of them share.
class RecordProjection {
 public:
  RecordProjection(const Ctx& ctx, const DataExt& data, Client client,
                   const repr::RecordRepr& repr)
      : ctx_(ctx),
        data_(data),
        client_(client),
        prefix_(ctx.fresh_prefix("___QvField_")),
        aliasing_(ctx.fresh_ident("___QvAliasing")),
        alignment_(ctx.fresh_ident("___QvAlignment")),
        variant_id_(record_variant_id(ctx, repr)),
        packed_(repr.get_packed() != nullptr) {}

  // Structs and unions have no discriminant, so their tag is the unit type.
  TokenStream has_tag() const {
    return ImplBlockBuilder(ctx_, data_, Trait::has_tag(client_),
                            FieldBounds::none())
        .inner_extras(quote(R"(
          type Tag = ();
          type ProjectToTag = #crate::pointer::cast::CastToUnit;
        )",
                            {{"crate", ctx_.crate_root}}))
        .build();
  }

  // The marker type, `HasField` and the `ProjectField` implementations of
  // one field, in a constant block of their own.
  TokenStream field_block(const FieldEntry& field) const {
    // The shared prefix is followed by the field's name, which keeps the markers of different
    // fields apart.
    Token marker = mixed_site_ident(prefix_ + to_ident_str(field.name));
    FieldProjection projection{variant_id_, reparse_type(tokens_of(marker)),
                               ident_id(ctx_, field.name)};
    std::vector<std::optional<TokenStream>> items;
    // An enum without variants has no values, so the marker serves purely as a type. It takes the
    // field's visibility.
    items.push_back(quote("#vis enum #Marker {}",
                          {{"vis", *field.vis}, {"Marker", marker}}));
    items.push_back(has_field(field, projection));
    for (Validity validity : kValidities) {
      items.push_back(project_field(projection, validity));
    }
    // An implementation inside a constant block applies everywhere, but the marker's name stays
    // local to the block and does not appear in the user's module.
    return const_block(std::move(items));
  }

 private:
  TokenStream has_field(const FieldEntry& field,
                        const FieldProjection& projection) const {
    Trait trait = Trait::has_field(client_, projection);
    // `addr_of_mut!` computes the address without making a reference. A reference would have to be
    // aligned and point to a valid value, which a packed field or uninitialised memory need not
    // offer.
    TokenStream body =
        quote(R"(
      let slf = slf.as_ptr();
      unsafe { #core::ptr::addr_of_mut!((*slf).#name) }
    )",
              {{"core", ctx_.core_path()}, {"name", field.name}});
    // The trait's path is taken here, before `trait` is moved into the builder below.
    TokenStream items =
        has_field_items(ctx_, *field.ty, trait.crate_path(ctx_), body);
    return ImplBlockBuilder(ctx_, data_, std::move(trait), FieldBounds::none())
        .inner_extras(std::move(items))
        .build();
  }

  // Empty for a union field projected as `Safe`.
  TokenStream project_field(const FieldProjection& projection,
                            Validity validity) const {
    std::optional<Validity> out =
        output_validity_for_struct_or_union(validity, ctx_);
    if (!out) return TokenStream();
    TokenStream out_alignment = tokens_of(alignment_);
    // A packed field may sit at any offset its packing allows: in a `repr(C, packed)` struct of a
    // `u8` and a `u32`, the second field starts at offset 1. The result is therefore `Unaligned`
    // whatever the alignment of the outer pointer; otherwise that alignment is passed on.
    if (packed_) {
      out_alignment =
          quote("#crate::invariant::Unaligned", {{"crate", ctx_.crate_root}});
    }
    // Aliasing and alignment are type parameters, so one implementation covers every choice of
    // them, while validity is a concrete type and needs an implementation of its own. The two
    // parameters declared below must use the same identifiers as this triple.
    TypeNode src =
        reparse_type(quote("(#A, #Al, #V)", {{"A", aliasing_},
                                             {"Al", alignment_},
                                             {"V", as_type(validity, ctx_)}}));
    std::vector<GenericParamDecl> params;
    params.push_back(invariant_param(ctx_, aliasing_, "Aliasing"));
    params.push_back(invariant_param(ctx_, alignment_, "Alignment"));
    return ImplBlockBuilder(
               ctx_, data_,
               Trait::project_field(client_, projection, std::move(src)),
               FieldBounds::none())
        .param_extras(std::move(params))
        .inner_extras(quote(R"(
          type Error = #Infallible;
          type Invariants = (#A, #AlOut, #W);
        )",
                            {{"Infallible", infallible(ctx_)},
                             {"A", aliasing_},
                             {"AlOut", out_alignment},
                             {"W", as_type(*out, ctx_)}}))
        .build();
  }

  // Context and data are borrowed, so they must outlive this object. `derive` passes a temporary
  // view, which lives until its whole return statement has been evaluated, and the projection is
  // finished by then.
  const Ctx& ctx_;
  const DataExt& data_;
  Client client_;
  std::string prefix_;
  Token aliasing_;
  Token alignment_;
  ExprNode variant_id_;
  bool packed_;
};

}  // namespace

Result<ExprNode> struct_union_variant_id(const Ctx& ctx) {
  // This returns before any hint is read, so for a struct the call cannot fail on its
  // representation.
  if (!std::holds_alternative<UnionData>(ctx.ast.data)) {
    return variant_id_constant(ctx, "STRUCT_VARIANT_ID");
  }
  QV_TRY_ASSIGN(repr::RecordRepr repr,
                repr::RecordRepr::from_attrs(ctx.ast.attrs));
  return record_variant_id(ctx, repr);
}

Result<TokenStream> derive_projection_struct_union(const Ctx& ctx,
                                                   const DataExt& data,
                                                   Client client) {
  // The fields come from the context while the implementations are built from `data`, so the
  // caller must pass a view of the context's own item.
  std::vector<FieldEntry> fields = ItemView(ctx.ast.data).fields();
  // Without fields not even `HasTag` is written, and the representation is not looked at, so a
  // problem in it is not reported from here.
  if (fields.empty()) return TokenStream();
  QV_TRY_ASSIGN(repr::RecordRepr repr,
                repr::RecordRepr::from_attrs(ctx.ast.attrs));
  RecordProjection projection(ctx, data, client, repr);
  std::vector<std::optional<TokenStream>> items;
  // `HasTag` is emitted once, outside the loop, because Rust rejects a second implementation of
  // the same trait for the same type.
  items.push_back(projection.has_tag());
  for (const FieldEntry& field : fields) {
    items.push_back(projection.field_block(field));
  }
  return const_block(std::move(items));
}

Result<TokenStream> derive(const Ctx& ctx, Trait) {
  const ItemData& data = ctx.ast.data;
  if (const auto* s = std::get_if<StructData>(&data)) {
    return derive_projection_struct_union(ctx, StructView(*s),
                                          Client::ProjectDerive);
  }
  if (const auto* u = std::get_if<UnionData>(&data)) {
    return derive_projection_struct_union(ctx, UnionView(*u),
                                          Client::ProjectDerive);
  }
  QV_TRY_ASSIGN(
      TokenStream scaffolding,
      derive_enum(ctx, std::get<EnumData>(data), Client::ProjectDerive));
  // Struct and union projections come back already wrapped; the enum scaffolding is bare and is
  // wrapped below. Returning early for an empty one avoids writing a constant block with nothing
  // in it.
  if (scaffolding.empty()) return scaffolding;
  std::vector<std::optional<TokenStream>> items;
  items.push_back(std::move(scaffolding));
  return const_block(std::move(items));
}

}  // namespace qv::derive::project
