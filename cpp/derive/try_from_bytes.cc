// The shared pieces of the validity method, the struct and union forms, and
// the dispatch; the enum form is in `try_from_bytes_enum.cc`.
#include "derive/try_from_bytes.h"

#include <stdexcept>
#include <string>
#include <unordered_set>

#include "derive/project.h"
#include "invariant/invariant.h"
#include "platform/ident.h"
#include "platform/quote.h"
#include "util/data.h"
#include "util/impl_block.h"

namespace qv::derive::try_from_bytes {

namespace {

// How a field is named in its projection: its identifier as written, or its
// position as an unsuffixed literal.
TokenStream field_name(const FieldDecl& field, size_t position) {
  // Only fields without an identifier fall through to the position. A tuple struct's second field
  // gives the literal `1`, which is also how Rust source names it in `self.1`.
  if (field.ident) return tokens_of(*field.ident);
  TokenStream out;
  out.push_literal(std::to_string(position), Span::call_site());
  return out;
}

// The implementation with `is_safe` inside and, for an item with fields, its
// projections for the client `TryFromBytesDerive` after it.
Result<TokenStream> build_record(const Ctx& ctx, const DataExt& data,
                                 TokenStream is_safe) {
  // The projections come first, so an error in them ends the derive before an implementation is
  // built. This function runs for the trivial `is_safe` as well, so the projections are emitted
  // whether or not the method uses them.
  QV_TRY_ASSIGN(TokenStream projections,
                project::derive_projection_struct_union(
                    ctx, data, Client::TryFromBytesDerive));
  return ImplBlockBuilder(ctx, data, Trait::Kind::TryFromBytes,
                          FieldBounds::ALL_SELF)
      .inner_extras(std::move(is_safe))
      .outer_extras(std::move(projections))
      .build();
}

}  // namespace

// The result points into `list`, which must outlive it and stay unchanged meanwhile. Pointers let
// the checker take one span type both for a whole field list and for the single field that the
// union form passes.
std::vector<const FieldDecl*> fields_of(const FieldList& list) {
  std::vector<const FieldDecl*> out;
  out.reserve(list.fields.size());
  for (const FieldDecl& field : list.fields) out.push_back(&field);
  return out;
}

// `candidate` must be the same identifier that `body` was built with, which is why callers take it
// from their `VariantChecker`. `body` becomes the whole function body: its last expression is the
// answer, and a `return false` that no closure encloses leaves `is_safe` itself.
TokenStream general_is_safe(const Ctx& ctx, const Token& candidate,
                            TokenStream body) {
  return quote(R"(
    #[inline]
    fn is_safe<#Al>(mut #candidate: #crate::Maybe<'_, Self, #Al>,)
      -> #core::primitive::bool
    where
      #Al: #crate::invariant::Alignment,
    { #body }
  )",
               {{"Al", ctx.fresh_ident("___QvAlignment")},
                {"candidate", candidate},
                {"crate", ctx.crate_root},
                {"core", ctx.core_path()},
                {"body", std::move(body)}});
}

// Collects the field names first, then appends underscores until the name is free. With fields
// `candidate` and `candidate_` the result is `candidate__`. It depends on nothing but `ctx`, so
// separate calls for one item agree on the name.
Token candidate_ident(const Ctx& ctx) {
  std::unordered_set<std::string> names;
  for (const FieldEntry& field : ItemView(ctx.ast.data).fields()) {
    names.insert(to_ident_str(field.name));
  }
  std::string name = "candidate";
  while (names.contains(name)) name += '_';
  return Token::ident(name, Span::mixed_site());
}

namespace {

// `is_safe` with the literal names `___QvAlignment` and `_candidate` around
// `body`: the two fixed forms, which look at no field.
TokenStream fixed_is_safe(const Ctx& ctx, TokenStream body) {
  // The leading underscore keeps Rust from warning about a parameter that the body never reads.
  return quote(R"(
    #[inline(always)]
    fn is_safe<___QvAlignment>(
      _candidate: #crate::Maybe<'_, Self, ___QvAlignment>,
    ) -> #core::primitive::bool
    where
      ___QvAlignment: #crate::invariant::Alignment,
    { #body }
  )",
               {{"crate", ctx.crate_root},
                {"core", ctx.core_path()},
                {"body", std::move(body)}});
}

}  // namespace

// An empty result means that the caller has to generate another `is_safe`. `top_level` is the
// macro the user invoked, not the trait being implemented, so this form arises when the
// `FromBytes` derive reaches this code.
std::optional<TokenStream> try_gen_trivial_is_safe(const Ctx& ctx,
                                                   Trait top_level) {
  if (top_level.kind() != Trait::Kind::FromBytes) return std::nullopt;
  // With generic parameters, whether `Self` is `FromBytes` can depend on the arguments, so the
  // item goes on to the field checks.
  if (!ctx.ast.generics.params.empty()) return std::nullopt;
  // The proof is a trait bound that the compiler tests after expansion. A failure there is a
  // compile error in the user's crate, too late for this code to skip the trait quietly.
  if (ctx.skip_errors) return std::nullopt;
  // Valid for every candidate; the branch that never runs makes the
  // compiler prove that the type is `FromBytes`.
  return fixed_is_safe(
      ctx, quote(R"(
    if false {
      fn assert_is_from_bytes<T>()
      where
        T: #crate::FromBytes,
        T: ?#core::marker::Sized,
      {}
      assert_is_from_bytes::<Self>();
    }
    true
  )",
                 {{"crate", ctx.crate_root}, {"core", ctx.core_path()}}));
}

// Unlike the form above, this one emits no proof, so the caller must already have established that
// every candidate is valid.
TokenStream gen_trivial_is_safe_unchecked(const Ctx& ctx) {
  return fixed_is_safe(ctx, quote("true"));
}

// The checker keeps a reference to `ctx`, which must therefore outlive it. Without invariants
// `bindings_` stays empty, and `check` tests the same `invariant_span` before it goes near the
// bindings. With invariants and `max_fields` 3, the base names are `field_0`, `field_1` and
// `field_2`.
VariantChecker::VariantChecker(const Ctx& ctx, size_t max_fields)
    : ctx_(ctx), core_(ctx.core_path()), candidate_(candidate_ident(ctx)) {
  if (!ctx.invariant_span) return;
  std::vector<std::string> bases;
  bases.reserve(max_fields);
  for (size_t i = 0; i < max_fields; ++i) {
    bases.push_back("field_" + std::to_string(i));
  }
  bindings_ = ctx.fresh_idents(bases);
}

// The generated expression is a Rust `Result`, not a boolean: `check` either appends `.is_ok()` or
// hands it on to be matched, so that the projected value can be bound.
TokenStream VariantChecker::field_check(const TokenStream& variant_id,
                                        const TokenStream& name) const {
  return quote(
      R"(
    #crate::into_inner!(#candidate.project::<
      #client,
      _,
      { #variant_id },
      { #crate::ident_id!(#name) },
    >())
    .try_into_safe::<_, #crate::BecauseImmutable>()
  )",
      {{"crate", ctx_.crate_root},
       {"candidate", candidate_},
       {"client", client_crate_path(Client::TryFromBytesDerive, ctx_).tokens},
       {"variant_id", variant_id},
       {"name", name}});
}

Result<TokenStream> VariantChecker::check(
    const TokenStream& variant_id,
    std::span<const FieldDecl* const> fields) const {
  if (fields.empty()) return quote("true");
  std::vector<TokenStream> checks;
  checks.reserve(fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    // For a union the list has one entry, so `i` is 0 for every field. That does no harm, because
    // Rust union fields have identifiers and the position goes unused.
    checks.push_back(field_check(variant_id, field_name(*fields[i], i)));
  }
  // Two fields give `true && a.is_ok() && b.is_ok()`, where `a` and `b` stand for the checks. The
  // `&&` stops at the first invalid field.
  if (!ctx_.invariant_span) {
    return quote("true #(&& #check.is_ok())*", {{"check", std::move(checks)}});
  }
  return check_with_bindings(fields, checks);
}

// Each field in turn is checked, bound, and tested by its own invariants,
// which see that field and the fields before it.
Result<TokenStream> VariantChecker::check_with_bindings(
    std::span<const FieldDecl* const> fields,
    const std::vector<TokenStream>& checks) const {
  // A checker built with too small a `max_fields` would make the indexing and the iterator range
  // below run past the end of `bindings_`.
  if (bindings_.size() < fields.size()) {
    throw std::logic_error("fewer field bindings than fields");
  }
  std::vector<std::pair<const FieldDecl*, Token>> bound;
  std::vector<TokenStream> invariant_code;
  for (size_t i = 0; i < fields.size(); ++i) {
    // The field joins `bound` before its invariants are bound. For fields `x` and `y`, the
    // invariants of `x` get the list `x`, and those of `y` get `x, y`.
    bound.emplace_back(fields[i], bindings_[i]);
    QV_TRY_ASSIGN(std::vector<ExprNode> invariants,
                  invariant::parse(fields[i]->attrs));
    std::vector<TokenStream> bound_invariants;
    for (const ExprNode& invariant : invariants) {
      bound_invariants.push_back(invariant::bind_fields(bound, invariant));
    }
    // Each invariant runs in its own closure, so a `return` inside it leaves the closure and not
    // `is_safe`. A field without invariants still adds an empty fragment, which keeps this list at
    // one entry per field for the repetition below.
    invariant_code.push_back(
        quote(R"(
      #(if !{
        #[inline(always)]
        || -> #core::primitive::bool { #bound }
      }() { return false; })*
    )",
              {{"core", core_}, {"bound", std::move(bound_invariants)}}));
  }
  // `bindings_` is sized for the largest variant, while the repetition below pairs bindings,
  // checks and invariant code one to one. With three bindings and a variant of one field, just
  // `field_0` is kept.
  std::vector<Token> bindings(bindings_.begin(),
                              bindings_.begin() + fields.size());
  // The `return false` for a failed field leaves the nearest function or closure: `is_safe` for
  // structs and enum variants, the field's own closure for unions. A binding may go unused when no
  // invariant mentions it, hence the `allow`.
  return quote(R"({
    #(
      #[allow(unused_variables)]
      let #binding = match #check {
        #core::result::Result::Ok(#binding) => #binding,
        #core::result::Result::Err(_) => return false,
      };
      #inv
    )*
    true
  })",
               {{"binding", bindings},
                {"check", checks},
                {"core", core_},
                {"inv", std::move(invariant_code)}});
}

Result<TokenStream> derive_variant_is_safe(
    const Ctx& ctx, const TokenStream& variant_id,
    std::span<const FieldDecl* const> fields) {
  if (fields.empty()) return quote("true");
  return VariantChecker(ctx, fields.size()).check(variant_id, fields);
}

Result<TokenStream> derive_try_from_bytes_struct(const Ctx& ctx,
                                                 const StructData& data,
                                                 Trait top_level) {
  std::optional<TokenStream> is_safe = try_gen_trivial_is_safe(ctx, top_level);
  if (!is_safe) {
    TokenStream variant_id =
        quote("#crate::STRUCT_VARIANT_ID", {{"crate", ctx.crate_root}});
    std::vector<const FieldDecl*> fields = fields_of(data.fields);
    VariantChecker checker(ctx, fields.size());
    QV_TRY_ASSIGN(TokenStream body, checker.check(variant_id, fields));
    is_safe = general_is_safe(ctx, checker.candidate(), std::move(body));
  }
  return build_record(ctx, StructView(data), std::move(*is_safe));
}

Result<TokenStream> derive_try_from_bytes_union(const Ctx& ctx,
                                                const UnionData& data,
                                                Trait top_level) {
  // The id is obtained before the trivial form is tried, so an error from it ends the derive in
  // both cases.
  QV_TRY_ASSIGN(ExprNode variant_id, project::struct_union_variant_id(ctx));
  std::optional<TokenStream> is_safe = try_gen_trivial_is_safe(ctx, top_level);
  if (!is_safe) {
    // Each field is checked alone, as the first of a list of one, in a
    // closure of its own; the union is valid when any field is.
    VariantChecker checker(ctx, 1);
    std::vector<TokenStream> field_checks;
    for (const FieldDecl& field : data.fields.fields) {
      const FieldDecl* alone[] = {&field};
      QV_TRY_ASSIGN(TokenStream field_check,
                    checker.check(variant_id.tokens, alone));
      field_checks.push_back(std::move(field_check));
    }
    // In each repetition the first `||` is the logical or, and the second opens the closure. Two
    // fields give `false || {..}() || {..}()`, which stops at the first valid field. The closure
    // also confines a `return false` from `check_with_bindings` to its own field, so that the next
    // one is still tried.
    TokenStream body =
        quote("false #(|| { #[inline(always)] || { #field_check } }())*",
              {{"field_check", std::move(field_checks)}});
    is_safe = general_is_safe(ctx, checker.candidate(), std::move(body));
  }
  return build_record(ctx, UnionView(data), std::move(*is_safe));
}

// The macro table needs a body that returns plain tokens, so the chain result is converted here.
Result<TokenStream> derive_try_from_bytes(const Ctx& ctx, Trait top_level) {
  return chain_tokens(derive_try_from_bytes_in_chain(ctx, top_level));
}

Result<ChainOutput> derive_try_from_bytes_in_chain(const Ctx& ctx,
                                                   Trait top_level) {
  const ItemData& data = ctx.ast.data;
  if (const auto* e = std::get_if<EnumData>(&data)) {
    return derive_try_from_bytes_enum(ctx, *e, top_level);
  }
  // Structs and unions are never refused.
  Result<TokenStream> out =
      std::holds_alternative<StructData>(data)
          ? derive_try_from_bytes_struct(ctx, std::get<StructData>(data),
                                         top_level)
          : derive_try_from_bytes_union(ctx, std::get<UnionData>(data),
                                        top_level);
  if (!out) return fail(std::move(out.error()));
  // `false` marks the item as not skipped.
  return ChainOutput{std::move(*out), false};
}

}  // namespace qv::derive::try_from_bytes
