// The enum form of the `TryFromBytes` derive: `is_safe` reads the
// candidate's tag, matches it against every variant's tag value and checks
// the fields of the variant it names.
#include <algorithm>
#include <string>

#include "derive/project.h"
#include "derive/try_from_bytes.h"
#include "platform/quote.h"
#include "util/data.h"
#include "util/impl_block.h"
#include "util/tag_enum.h"

namespace qv::derive::try_from_bytes {

namespace {

// Looks at the field lists, not the syntax: `A`, `A()` and `A {}` all count as fieldless. An enum
// without variants has no fields either.
bool has_fields(const EnumData& data) {
  return std::any_of(
      data.variants.begin(), data.variants.end(),
      [](const VariantDecl& v) { return !v.fields.fields.empty(); });
}

// A fieldless enum whose variants cover every value of its 8- or 16-bit tag:
// every candidate is valid.
bool is_full_enum(const EnumData& data, const repr::EnumTypeRepr& repr) {
  // A width that can't be determined is no error here. The enum goes on to `derive_is_safe`, which
  // does its own test of the representation.
  Result<uint32_t> width = enum_size_from_repr(repr);
  if (!width || has_fields(data)) return false;
  // Rust rejects duplicate discriminants, so counting variants is enough. An 8-bit tag needs 1 <<
  // 8 = 256 of them; with 255, one tag value names no variant and the tag must be checked.
  return data.variants.size() == (size_t{1} << *width);
}

Token ident_at(std::string_view text, Span span) {
  return Token::ident(text, span);
}

// `0usize`, `1usize`, ...: a variant's position.
TokenStream position_literal(size_t position) {
  // The suffix fixes the type inside `Some(0usize)`, so the value produced and the pattern matched
  // later agree.
  TokenStream out;
  out.push_literal(std::to_string(position) + "usize", Span::call_site());
  return out;
}

// The tag enum, the tag's integer type and one constant per variant; for an
// enum with fields, the projections that the field checks use come with them.
Result<TokenStream> tag_definitions(const Ctx& ctx, const EnumData& data,
                                    const repr::EnumTypeRepr& repr) {
  if (has_fields(data)) {
    return project::derive_enum(ctx, data, Client::TryFromBytesDerive);
  }
  // The integer type follows from the size of the generated tag enum, so the representation's
  // width needs no separate handling here.
  TokenStream out = generate_tag_enum(ctx, repr, data);
  out.append(quote(R"(
    type ___QuarvelTagPrimitive = #crate::util::macro_util::SizeToTag<
      { #core::mem::size_of::<___QuarvelTag>() },
    >;
  )",
                   {{"crate", ctx.crate_root}, {"core", ctx.core_path()}}));
  out.append(project::generate_tag_consts(data));
  return out;
}

}  // namespace

Result<TokenStream> derive_is_safe(const Ctx& ctx, const EnumData& data,
                                   const repr::EnumTypeRepr& repr) {
  if (std::optional<ExpansionError> refusal =
          repr::refusal_unless_c_or_int(repr, ctx.ast.tokens)) {
    return fail(std::move(*refusal));
  }
  // One checker serves all variants, so it needs bindings for the largest: variants with 0, 3 and
  // 1 fields give 3. Arms can reuse the names because each has its own scope.
  size_t max_fields = 0;
  for (const VariantDecl& v : data.variants) {
    max_fields = std::max(max_fields, v.fields.fields.size());
  }
  VariantChecker checker(ctx, max_fields);
  TokenStream core = ctx.core_path();
  // Rust resolves a mixed-site local variable separately from the names in the user's code, so a
  // `tag` written in an invariant does not refer to this one.
  Token tag = ident_at("tag", Span::mixed_site());
  QV_TRY_ASSIGN(TokenStream defs, tag_definitions(ctx, data, repr));

  bool with_invariants = ctx.invariant_span.has_value();
  std::vector<TokenStream> arms;
  std::vector<TokenStream> conversions;
  for (size_t i = 0; i < data.variants.size(); ++i) {
    const VariantDecl& variant = data.variants[i];
    TokenStream variant_id =
        quote("#crate::ident_id!(#Variant)",
              {{"crate", ctx.crate_root}, {"Variant", variant.ident}});
    QV_TRY_ASSIGN(TokenStream check,
                  checker.check(variant_id, fields_of(variant.fields)));
    Token tag_const = project::tag_ident(variant.ident);
    TokenStream some = quote("#core::option::Option::Some(#i)",
                             {{"core", core}, {"i", position_literal(i)}});
    // With invariants, the third variant yields the conversion `<its constant> => Some(2usize)`
    // here and the arm pattern `Some(2usize)` below. The conversion has to be built first, because
    // the pattern moves `some` away.
    if (with_invariants) {
      conversions.push_back(quote("#TagConst => #some",
                                  {{"TagConst", tag_const}, {"some", some}}));
    }
    // The arms with invariants stand outside the block that declares the tag constants and can't
    // name them, so they match the position instead.
    TokenStream pattern =
        with_invariants ? std::move(some) : tokens_of(tag_const);
    arms.push_back(
        quote("#pattern => { #check }",
              {{"pattern", std::move(pattern)}, {"check", std::move(check)}}));
  }

  // The tag is read as an integer, not as the tag enum, because the candidate may hold bits that
  // name no variant and such an enum value is undefined behaviour in Rust. Going through
  // `reborrow` leaves the candidate usable for the field checks that follow.
  TokenStream read = quote(
      R"(
    let #tag = #candidate.reborrow()
      .cast::<
        ___QuarvelTagPrimitive,
        #crate::pointer::cast::CastSized,
        (#crate::pointer::BecauseRead, _),
      >()
      .recall_validity::<_, (_, (_, _))>()
      .read::<#crate::BecauseImmutable>();
  )",
      {{"tag", tag},
       {"candidate", checker.candidate()},
       {"crate", ctx.crate_root}});
  TokenStream prelude;
  // Here the definitions share a scope with the final match, so its arms can use the constants
  // directly.
  if (!with_invariants) {
    prelude = std::move(defs);
    prelude.append(std::move(read));
  } else {
    // The tag items live in a block of their own, which turns the tag into
    // the matched variant's position.
    prelude = quote(R"(
      #allow_generated_code
      let #tag = {
        #defs
        #read
        match #tag {
          #(#conv,)*
          _ => #core::option::Option::None,
        }
      };
    )",
                    {{"allow_generated_code", allow_generated_code()},
                     {"tag", tag},
                     {"defs", std::move(defs)},
                     {"read", std::move(read)},
                     {"conv", std::move(conversions)},
                     {"core", core}});
  }
  // For tags 0 and 1, a candidate with tag 7 reaches `_ => false`. With invariants it first
  // becomes `None`, which ends in the same arm. An enum without variants has this arm alone.
  TokenStream body = quote(
      "#pre match #tag { #(#arm,)* _ => false, }",
      {{"pre", std::move(prelude)}, {"tag", tag}, {"arm", std::move(arms)}});
  return general_is_safe(ctx, checker.candidate(), std::move(body));
}

Result<ChainOutput> derive_try_from_bytes_enum(const Ctx& ctx,
                                               const EnumData& data,
                                               Trait top_level) {
  QV_TRY_ASSIGN(repr::EnumTypeRepr repr,
                repr::EnumTypeRepr::from_attrs(ctx.ast.attrs));
  std::optional<TokenStream> is_safe = try_gen_trivial_is_safe(ctx, top_level);
  // Tried after the trivial form, so a `FromBytes` derive that qualifies keeps the compiler's
  // proof.
  if (!is_safe && is_full_enum(data, repr)) {
    is_safe = gen_trivial_is_safe_unchecked(ctx);
  }
  if (!is_safe) {
    // Any error from the checks, whether from the representation or from an invariant, goes
    // through `refuse_in_chain`. An error from parsing the attributes above is returned directly.
    Result<TokenStream> checked = derive_is_safe(ctx, data, repr);
    if (!checked) return refuse_in_chain(ctx, std::move(checked.error()));
    is_safe = std::move(*checked);
  }
  // There are no outer extras, unlike for structs and unions: the projections that the field
  // checks use are already inside the body of `is_safe`.
  EnumView view(data);
  return ChainOutput{ImplBlockBuilder(ctx, view, Trait::Kind::TryFromBytes,
                                      FieldBounds::ALL_SELF)
                         .inner_extras(std::move(*is_safe))
                         .build(),
                     false};
}

}  // namespace qv::derive::try_from_bytes
