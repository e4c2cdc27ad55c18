// The trait vocabulary: each kind's name, and the paths and generic
// arguments with which traits appear in generated code.
#include "util/trait.h"

#include <iterator>
#include <stdexcept>

#include "platform/quote.h"
#include "util/ctx.h"

namespace qv {

namespace {

// One row per kind, in the order of `Trait::Kind`: the trait's identifier.
struct KindRow {
  Trait::Kind kind;
  std::string_view name;
};
// `Trait::name` indexes this table by the numeric kind, so a row's position matters as much as its
// content: `TryFromBytes` is kind 6 and must be row 6.
constexpr KindRow kKinds[] = {
    {Trait::Kind::KnownLayout, "KnownLayout"},
    {Trait::Kind::HasTag, "HasTag"},
    {Trait::Kind::HasField, "HasField"},
    {Trait::Kind::ProjectField, "ProjectField"},
    {Trait::Kind::Immutable, "Immutable"},
    {Trait::Kind::Project, "Project"},
    {Trait::Kind::TryFromBytes, "TryFromBytes"},
    {Trait::Kind::FromZeros, "FromZeros"},
    {Trait::Kind::FromBytes, "FromBytes"},
    {Trait::Kind::IntoBytes, "IntoBytes"},
    {Trait::Kind::Unaligned, "Unaligned"},
    {Trait::Kind::Sized, "Sized"},
    {Trait::Kind::ByteHash, "ByteHash"},
    {Trait::Kind::ByteEq, "ByteEq"},
    {Trait::Kind::SplitAt, "SplitAt"},
};

// Runs at compile time and compares each row's kind with its index, so two swapped rows stop the
// build instead of giving traits wrong names.
constexpr bool kind_rows_in_order() {
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    if (static_cast<size_t>(kKinds[i].kind) != i) return false;
  }
  return true;
}
// `Count` follows the last real kind, so its value equals the number of kinds. A kind added
// without a row fails here.
static_assert(std::size(kKinds) == static_cast<size_t>(Trait::Kind::Count),
              "every trait kind needs exactly one row");
static_assert(kind_rows_in_order(),
              "trait rows must be in the order of Trait::Kind");

// Quoted tokens are parsed back into a path node, so callers get a structured path. The templates
// in this file must therefore form valid Rust paths.
PathNode reparse_path(const TokenStream& tokens) {
  return expect_parsed(parse_path(tokens), "path");
}

TokenStream client_tokens(Client client) {
  TokenStream out;
  render_tokens(client, out);
  return out;
}

}  // namespace

// Unlike `render_tokens`, this puts the crate root in front, so the path resolves without an
// import in the user's code.
PathNode client_crate_path(Client client, const Ctx& ctx) {
  return reparse_path(
      quote("#crate::#client",
            {{"crate", ctx.crate_root}, {"client", client_tokens(client)}}));
}

void render_tokens(Client client, TokenStream& out) {
  out.push_ident("project_clients", Span::call_site());
  out.push_puncts("::", Span::call_site());
  // Any client other than `ProjectDerive` is written as `TryFromBytesDerive`; a third enumerator
  // needs its own case here.
  out.push_ident(
      client == Client::ProjectDerive ? "ProjectDerive" : "TryFromBytesDerive",
      Span::call_site());
}

Trait Trait::has_tag(Client client) {
  Trait t(Kind::HasTag);
  t.client_ = client;
  return t;
}

Trait Trait::has_field(Client client, FieldProjection projection) {
  Trait t(Kind::HasField);
  t.client_ = client;
  // `HasField` has no source invariants, so that half of the payload is an empty node that the
  // `HasField` cases below do not read.
  t.payload_ = Payload{std::move(projection), TypeNode{}};
  return t;
}

// `projection()` and `src_invariants()` dereference the payload unchecked. Build this kind through
// this factory, not through the implicit constructor from `Kind`, which leaves the payload empty.
Trait Trait::project_field(Client client, FieldProjection projection,
                           TypeNode src_invariants) {
  Trait t(Kind::ProjectField);
  t.client_ = client;
  t.payload_ = Payload{std::move(projection), std::move(src_invariants)};
  return t;
}

std::string_view Trait::name() const {
  // There is no range check: `Kind::Count` is one past the last row and must not reach this point.
  return kKinds[static_cast<size_t>(kind_)].name;
}

// The three projection traits are spelled out in the templates here rather than taken from
// `kKinds`, so renaming one means changing both places. Their client argument is crate-qualified.
PathNode Trait::crate_path(const Ctx& ctx) const {
  switch (kind_) {
    case Kind::HasTag:
      return reparse_path(
          quote("#crate::HasTag<#client_path>",
                {{"crate", ctx.crate_root},
                 {"client_path", client_crate_path(client_, ctx)}}));
    case Kind::HasField: {
      const FieldProjection& p = projection();
      return reparse_path(quote(
          "#crate::HasField<#client_path, #field_ty, #variant_id, #field_id>",
          {{"crate", ctx.crate_root},
           {"client_path", client_crate_path(client_, ctx)},
           {"field_ty", p.field_ty},
           {"variant_id", p.variant_id},
           {"field_id", p.field_id}}));
    }
    case Kind::ProjectField: {
      const FieldProjection& p = projection();
      return reparse_path(quote(
          "#crate::ProjectField<#client_path, #field_ty, #src_invariants, "
          "#variant_id, #field_id>",
          {{"crate", ctx.crate_root},
           {"client_path", client_crate_path(client_, ctx)},
           {"field_ty", p.field_ty},
           {"src_invariants", src_invariants()},
           {"variant_id", p.variant_id},
           {"field_id", p.field_id}}));
    }
    default:
      break;
  }
  // The remaining kinds carry no arguments, so `render_tokens` appends just the identifier and a
  // prefix completes the path.
  TokenStream name;
  render_tokens(name);
  // `Sized` belongs to the Rust core library, so the runtime crate's root would be the wrong
  // prefix.
  if (kind_ == Kind::Sized) {
    return reparse_path(quote("#core::marker::#trait",
                              {{"core", ctx.core_path()}, {"trait", name}}));
  }
  return reparse_path(
      quote("#crate::#trait", {{"crate", ctx.crate_root}, {"trait", name}}));
}

// Writes the short form, with neither the trait nor its client prefixed by the crate root;
// `crate_path` gives the full one.
void Trait::render_tokens(TokenStream& out) const {
  out.push_ident(name(), Span::call_site());
  TokenStream args;
  switch (kind_) {
    case Kind::HasTag:
      args = quote("<#client>", {{"client", client_tokens(client_)}});
      break;
    case Kind::HasField: {
      const FieldProjection& p = projection();
      args = quote("<#client, #field_ty, #variant_id, #field_id>",
                   {{"client", client_tokens(client_)},
                    {"field_ty", p.field_ty},
                    {"variant_id", p.variant_id},
                    {"field_id", p.field_id}});
      break;
    }
    case Kind::ProjectField: {
      const FieldProjection& p = projection();
      args =
          quote("<#client, #field_ty, #src_invariants, #variant_id, #field_id>",
                {{"client", client_tokens(client_)},
                 {"field_ty", p.field_ty},
                 {"src_invariants", src_invariants()},
                 {"variant_id", p.variant_id},
                 {"field_id", p.field_id}});
      break;
    }
    default:
      // Kinds without arguments end here, before the empty `args` would be parsed as an
      // angle-bracketed list.
      return;
  }
  out.append(expect_parsed(parse_angle_bracketed_args(args), "arguments"));
}

std::vector<Trait> normalize_bounds(const Trait& derived,
                                    std::span<const TraitBound> bounds) {
  std::vector<Trait> out;
  out.reserve(bounds.size());
  for (const TraitBound& bound : bounds) {
    if (std::holds_alternative<SelfTrait>(bound)) {
      // The derived trait is copied with its payload. Deriving `FromBytes` with the bounds
      // `SelfTrait, Immutable` gives `FromBytes, Immutable`; duplicates are kept, and an empty
      // list stays empty.
      out.push_back(derived);
    } else {
      out.push_back(std::get<Trait>(bound));
    }
  }
  return out;
}

}  // namespace qv
