// The `IntoBytes` derive for structs, enums and unions, with the padding
// check that each form's layout needs.
#include "derive/into_bytes.h"

#include <stdexcept>

#include "platform/parser.h"
#include "platform/quote.h"
#include "repr/repr.h"
#include "util/data.h"
#include "util/impl_block.h"
#include "util/tag_enum.h"

namespace qv::derive::into_bytes {

namespace {

// The field bounds of a generic `repr(C)` struct whose fields cannot be
// shown to share one element type: every field unaligned leaves no room for
// padding. `const`, not `constexpr`: not every C++20 standard library can
// build and destroy the `std::variant` and `std::optional` inside in a
// constant expression.
const TraitBound kSelfAndUnaligned[] = {SelfTrait{},
                                        Trait(Trait::Kind::Unaligned)};

constexpr std::string_view kUnionGateMessage =
    "requires --cfg quarvel_derive_union_into_bytes;\n"
    "please let us know you use this feature: the quarvel-derive issue "
    "tracker";

// The token trees `[begin, end)` of one stream.
struct TreeRange {
  size_t begin;
  size_t end;
};

// The group that makes up the whole range, if the range is one group.
const Token* sole_group(const TokenStream& tokens, TreeRange range) {
  if (range.begin == range.end) return nullptr;
  const Token& first = tokens[range.begin];
  if (!first.is_open() || tokens.tree_end(range.begin) != range.end) {
    return nullptr;
  }
  return &first;
}

TreeRange inner_of_group(TreeRange group) {
  return {group.begin + 1, group.end - 1};
}

// Whether the trees of `range` form exactly one type.
bool is_one_type(const TokenStream& tokens, TreeRange range) {
  if (range.begin == range.end) return false;
  parse::Nesting nesting;
  parse::Cursor c{&tokens, range.begin, range.end, Span::call_site(), &nesting};
  if (!parse::skip_type(c)) return false;
  return c.at_end();
}

// Whether the group of `range` holds one type that can be unwrapped.
bool wraps_one_type(const TokenStream& tokens, TreeRange range) {
  const Token* group = sole_group(tokens, range);
  if (group == nullptr) return false;
  TreeRange inner = inner_of_group(range);
  switch (group->delimiter()) {
    case Delimiter::Parenthesis:
      // The type was parsed already, so a parenthesis holds a list of types:
      // a single tree is one type, and several trees are one type unless
      // they make a tuple.
      if (inner.begin == inner.end) return false;
      return tokens.tree_end(inner.begin) == inner.end ||
             is_one_type(tokens, inner);
    case Delimiter::None:
      return is_one_type(tokens, inner);
    case Delimiter::Brace:
    case Delimiter::Bracket:
      return false;
  }
  return false;
}

TreeRange strip_range(const TokenStream& tokens) {
  TreeRange range{0, tokens.size()};
  while (wraps_one_type(tokens, range)) range = inner_of_group(range);
  return range;
}

TypeNode type_of_range(const TokenStream& tokens, TreeRange range) {
  return TypeNode{tokens.slice(range.begin, range.end)};
}

// Index of the `;` of `[E; N]` among the group's top-level trees, or the
// group's close when there is none (a slice).
size_t array_semicolon(const TokenStream& tokens, TreeRange inner) {
  size_t i = inner.begin;
  while (i < inner.end && !tokens[i].is_punct(';')) i = tokens.tree_end(i);
  return i;
}

// Whether `ty`, exactly as written, is a slice type `[E]`.
bool is_slice_type(const TypeNode& ty) {
  TreeRange whole{0, ty.tokens.size()};
  const Token* group = sole_group(ty.tokens, whole);
  if (group == nullptr || group->delimiter() != Delimiter::Bracket)
    return false;
  TreeRange inner = inner_of_group(whole);
  return array_semicolon(ty.tokens, inner) == inner.end;
}

// The element type of a field: E of `[E; N]`, E of `[E]` in the last field,
// and otherwise the field's type, each after stripping the field's type of
// parentheses and invisible groups. A slice in any other field has none.
std::optional<TypeNode> element_type(const TypeNode& field_ty, bool is_last) {
  const TokenStream& tokens = field_ty.tokens;
  TreeRange stripped = strip_range(tokens);
  const Token* group = sole_group(tokens, stripped);
  if (group == nullptr || group->delimiter() != Delimiter::Bracket) {
    return type_of_range(tokens, stripped);
  }
  TreeRange inner = inner_of_group(stripped);
  size_t semicolon = array_semicolon(tokens, inner);
  if (semicolon == inner.end && !is_last) return std::nullopt;
  return type_of_range(tokens, {inner.begin, semicolon});
}

// The identifier that a type consists of, if it is a bare one-segment path.
const Token* bare_ident(const TypeNode& ty) {
  if (ty.tokens.size() != 1 || !ty.tokens[0].is_ident()) return nullptr;
  return &ty.tokens[0];
}

bool names_parameter(const TypeNode& stripped, const Token& param) {
  const Token* ident = bare_ident(stripped);
  return ident != nullptr && ident->text() == param.text();
}

BoundPredicate reparse_predicate(const TokenStream& tokens) {
  return expect_parsed(parse_where_predicate(tokens), "predicate");
}

std::vector<BoundPredicate> homogeneous_predicates(
    const Ctx& ctx, const std::vector<FieldEntry>& fields,
    const std::vector<TypeNode>& elems, const Token& param) {
  std::vector<BoundPredicate> out;
  for (const FieldEntry& field : fields) {
    out.push_back(reparse_predicate(
        quote("#field_ty: #crate::IntoBytes",
              {{"field_ty", *field.ty}, {"crate", ctx.crate_root}})));
  }
  for (const TypeNode& elem : elems) {
    out.push_back(reparse_predicate(quote(
        "#elem_ty: #crate::util::macro_util::Identity<Type = #type_param>",
        {{"elem_ty", elem},
         {"crate", ctx.crate_root},
         {"type_param", param}})));
  }
  return out;
}

// `#[allow(unused_attributes, unexpected_cfgs)] const _: () = { ... };`
// failing to compile unless the user's crate opts in to unions.
TokenStream union_gate(const Ctx& ctx) {
  TokenStream message;
  message.push_literal(string_literal_text(kUnionGateMessage),
                       Span::call_site());
  TokenStream gate = quote(R"(
    #[allow(unused_attributes, unexpected_cfgs)]
    const _: () = {
      #[cfg(not(quarvel_derive_union_into_bytes))]
      #core::compile_error!(#message);
    };
  )",
                           {{"core", ctx.core_path()}, {"message", message}});
  gate.set_span(Span::call_site());
  return gate;
}

}  // namespace

TypeNode strip_parens_and_groups(const TypeNode& ty) {
  TreeRange range = strip_range(ty.tokens);
  if (range.begin == 0 && range.end == ty.tokens.size()) return ty;
  return type_of_range(ty.tokens, range);
}

bool type_is_parameter(const TypeNode& ty, const Token& param) {
  return names_parameter(strip_parens_and_groups(ty), param);
}

std::optional<std::vector<BoundPredicate>> homogeneous_field_bounds(
    const Ctx& ctx, const StructData& data) {
  std::vector<FieldEntry> fields = StructView(data).fields();
  // Element types do not depend on the parameter tried: one field without
  // one fails every parameter.
  std::vector<TypeNode> elems;
  std::vector<TypeNode> stripped_elems;
  for (size_t i = 0; i < fields.size(); ++i) {
    std::optional<TypeNode> elem =
        element_type(*fields[i].ty, i + 1 == fields.size());
    if (!elem) return std::nullopt;
    stripped_elems.push_back(strip_parens_and_groups(*elem));
    elems.push_back(std::move(*elem));
  }
  for (const GenericParamDecl& param : ctx.ast.generics.params) {
    if (param.kind != GenericParamDecl::Kind::Type) continue;
    bool all_named = true;
    for (const TypeNode& elem : stripped_elems) {
      if (!names_parameter(elem, param.ident)) {
        all_named = false;
        break;
      }
    }
    if (all_named) {
      return homogeneous_predicates(ctx, fields, elems, param.ident);
    }
  }
  return std::nullopt;
}

namespace {

// How the absence of padding in a struct is proved: by field bounds, with or
// without a padding check.
struct StructProof {
  FieldBounds bounds;
  std::optional<PaddingCheck> padding_check;
};

// The first case of the struct decision that holds; none when the layout is
// not fixed well enough for any of them.
std::optional<StructProof> choose_struct_proof(
    const Ctx& ctx, const StructData& data, const repr::RecordRepr& repr,
    const std::vector<FieldEntry>& fields) {
  const bool is_transparent = repr.is_transparent();
  const bool is_c = repr.is_c();
  const bool is_packed_1 = repr.is_packed_1();
  const bool is_over_aligned = repr.is_align_gt_1();
  const size_t field_count = fields.size();

  if (is_transparent || is_packed_1) {
    return StructProof{FieldBounds::ALL_SELF, std::nullopt};
  }
  if (is_c && !is_over_aligned && field_count <= 1) {
    return StructProof{FieldBounds::ALL_SELF, std::nullopt};
  }
  if (ctx.ast.generics.params.empty()) {
    // Only a slice written as such makes the layout dynamic; `([u8])` is
    // checked like any other field type.
    bool slice_tail =
        is_c && field_count > 0 && is_slice_type(*fields.back().ty);
    return StructProof{FieldBounds::ALL_SELF,
                       slice_tail ? PaddingCheck::repr_c_struct_padding()
                                  : PaddingCheck::struct_padding()};
  }
  if (is_c && !is_over_aligned) {
    if (auto preds = homogeneous_field_bounds(ctx, data)) {
      return StructProof{FieldBounds::explicit_predicates(std::move(*preds)),
                         std::nullopt};
    }
    return StructProof{FieldBounds::all_fields(kSelfAndUnaligned),
                       std::nullopt};
  }
  return std::nullopt;
}

}  // namespace

Result<TokenStream> derive_into_bytes_struct(const Ctx& ctx,
                                             const StructData& data) {
  QV_TRY_ASSIGN(repr::RecordRepr repr,
                repr::RecordRepr::from_attrs(ctx.ast.attrs));
  StructView view(data);
  std::optional<StructProof> proof =
      choose_struct_proof(ctx, data, repr, view.fields());
  if (!proof) {
    return ctx.error_or_skip(ExpansionError(
        Span::call_site(),
        "must have a non-align #[repr(...)] attribute in order to guarantee "
        "this type's memory layout"));
  }
  return ImplBlockBuilder(ctx, view, Trait::Kind::IntoBytes,
                          std::move(proof->bounds))
      .padding_check(std::move(proof->padding_check))
      .build();
}

Result<TokenStream> derive_into_bytes_enum(const Ctx& ctx,
                                           const EnumData& data) {
  QV_TRY_ASSIGN(repr::EnumTypeRepr repr,
                repr::EnumTypeRepr::from_attrs(ctx.ast.attrs));
  if (std::optional<ExpansionError> refusal =
          repr::refusal_unless_c_or_int(repr, Span::call_site())) {
    return ctx.error_or_skip(std::move(*refusal));
  }
  TokenStream tag_enum = generate_tag_enum(ctx, repr, data);
  return ImplBlockBuilder(ctx, EnumView(data), Trait::Kind::IntoBytes,
                          FieldBounds::ALL_SELF)
      .padding_check(PaddingCheck::enum_padding(std::move(tag_enum)))
      .build();
}

Result<TokenStream> derive_into_bytes_union(const Ctx& ctx,
                                            const UnionData& data) {
  TokenStream gate = union_gate(ctx);
  if (!ctx.ast.generics.params.empty()) {
    return ctx.error_or_skip(ExpansionError(
        Span::call_site(), "unsupported on types with type parameters"));
  }
  QV_TRY_ASSIGN(repr::RecordRepr repr,
                repr::RecordRepr::from_attrs(ctx.ast.attrs));
  if (!repr.is_c() && !repr.is_transparent() && !repr.is_packed_1()) {
    return ctx.error_or_skip(ExpansionError(
        Span::call_site(),
        "must be #[repr(C)], #[repr(packed)], or #[repr(transparent)]"));
  }
  gate.append(ImplBlockBuilder(ctx, UnionView(data), Trait::Kind::IntoBytes,
                               FieldBounds::ALL_SELF)
                  .padding_check(PaddingCheck::union_padding())
                  .build());
  return gate;
}

Result<TokenStream> derive_into_bytes(const Ctx& ctx, Trait) {
  const ItemData& data = ctx.ast.data;
  if (const auto* s = std::get_if<StructData>(&data)) {
    return derive_into_bytes_struct(ctx, *s);
  }
  if (const auto* e = std::get_if<EnumData>(&data)) {
    return derive_into_bytes_enum(ctx, *e);
  }
  return derive_into_bytes_union(ctx, std::get<UnionData>(data));
}

}  // namespace qv::derive::into_bytes
