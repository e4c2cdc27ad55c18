// Reading `#[repr(...)]` hints into the representation model, the queries
// the derives ask of it, and its re-emission as attributes.
#include "repr/repr.h"

#include <bit>
#include <iterator>
#include <limits>
#include <string>

#include "platform/ident.h"

namespace qv::repr {

namespace {

// The texts `FromAttrsError::message` chooses among. They view string literals, which live as long
// as the program, so it can hand them out as views without copying.
constexpr std::string_view kUnrecognized = "unrecognized representation hint";
constexpr std::string_view kConflict =
    "this conflicts with another representation hint";
constexpr std::string_view kUnsupported =
    "unsupported representation hint for the decorated type";
constexpr std::string_view kNeedsCOrInt =
    "must have #[repr(C)] or #[repr(Int)] attribute in order to guarantee "
    "this type's memory layout";
constexpr std::string_view kAlignGt1 =
    "cannot derive `Unaligned` on type with alignment greater than 1";

// One row per integer representation, in the order of `PrimitiveRepr`: its
// hint as written and the name of the representation in messages.
struct PrimitiveRow {
  PrimitiveRepr prim;
  std::string_view word;
  // Returned by `repr_type_name`, while `word` serves both `word_hint`, which reads a hint, and
  // `primitive_word`, which writes one.
  std::string_view repr_name;
};
// Used in both directions: `word_hint` searches it by `word`, `primitive_row` indexes it by enum
// value. A new integer representation needs its row at the same position as its enumerator, or the
// assertions below stop the build.
constexpr PrimitiveRow kPrimitives[] = {
    {PrimitiveRepr::U8, "u8", "repr(u8)"},
    {PrimitiveRepr::U16, "u16", "repr(u16)"},
    {PrimitiveRepr::U32, "u32", "repr(u32)"},
    {PrimitiveRepr::U64, "u64", "repr(u64)"},
    {PrimitiveRepr::U128, "u128", "repr(u128)"},
    {PrimitiveRepr::Usize, "usize", "repr(usize)"},
    {PrimitiveRepr::I8, "i8", "repr(i8)"},
    {PrimitiveRepr::I16, "i16", "repr(i16)"},
    {PrimitiveRepr::I32, "i32", "repr(i32)"},
    {PrimitiveRepr::I64, "i64", "repr(i64)"},
    {PrimitiveRepr::I128, "i128", "repr(i128)"},
    {PrimitiveRepr::Isize, "isize", "repr(isize)"},
};

// Ties row i to the enumerator of value i. With the `u8` and `u16` rows swapped, row 0 would hold
// the value 1 and the result would be false.
constexpr bool primitive_rows_in_order() {
  for (size_t i = 0; i < std::size(kPrimitives); ++i) {
    if (static_cast<size_t>(kPrimitives[i].prim) != i) return false;
  }
  return true;
}
// The order check visits only rows that exist, so it would miss an enumerator added at the end
// without a row; comparing the size with `Count` catches that.
static_assert(std::size(kPrimitives) ==
                  static_cast<size_t>(PrimitiveRepr::Count),
              "every integer representation needs exactly one row");
static_assert(primitive_rows_in_order(),
              "integer rows must be in the order of PrimitiveRepr");

// A plain index without a range check, so `prim` must be a real representation, not `Count`. It
// relies on the two assertions above.
const PrimitiveRow& primitive_row(PrimitiveRepr prim) {
  return kPrimitives[static_cast<size_t>(prim)];
}

// The hints written as a bare word, besides the integer ones.
struct WordHint {
  std::string_view word;
  RawRepr::Kind kind;
};
// `packed` stands here for the bare word; `packed(N)` is read in `RawRepr::from_meta`. `align` has
// no row because it needs an argument, so a bare `align` ends up unrecognized. The match is exact:
// `c` is not `C`.
constexpr WordHint kWordHints[] = {
    {"transparent", RawRepr::Kind::Transparent},
    {"C", RawRepr::Kind::C},
    {"Rust", RawRepr::Kind::Rust},
    {"packed", RawRepr::Kind::PackedDefault},
};

// From the first to the last of `tokens`; the call site when there are none.
Span span_of(const TokenStream& tokens) {
  // Must come before the indexing: with no tokens, `size() - 1` would wrap round and `tokens[0]`
  // would not exist.
  if (tokens.empty()) return Span::call_site();
  return tokens[0].span().join(tokens[tokens.size() - 1].span());
}

// Two hints of one category that conflict: the range from the earlier to the
// later, or the later alone where the two cannot be joined.
Span conflict_span(Span earlier, Span later) {
  // Falling back to the later span keeps the error on the hint that brought the conflict to light.
  if (earlier.kind != Span::Kind::Input || later.kind != Span::Kind::Input) {
    return later;
  }
  return earlier.join(later);
}

// The identifier of a path that is exactly one identifier, without `r#`.
std::optional<std::string> single_ident(const PathNode& path) {
  // `::u8` fails on the leading colon, `a::u8` on its two segments, and `u8<T>` on its arguments
  // below.
  if (path.leading_colon || path.segments.size() != 1) return std::nullopt;
  const PathSegment& segment = path.segments[0];
  if (!segment.arguments.empty() || !segment.ident.is_ident()) {
    return std::nullopt;
  }
  return to_ident_str(segment.ident);
}

// N of `packed(N)` and `align(N)`: exactly one integer literal whose value is
// a power of two that fits in 32 bits.
std::optional<NonZeroU32> read_power_of_two(const TokenStream& args) {
  const Token* literal = literal_of(args);
  if (literal == nullptr) return std::nullopt;
  std::optional<IntLiteral> lit = parse_int_literal(*literal);
  if (!lit) return std::nullopt;
  std::optional<uint64_t> value = lit->value_u64();
  // Zero has no bit set, so `has_single_bit` refuses it along with values such as 6. The range
  // test is needed as well: 4294967296 is a power of two, but the cast below would cut it to 0.
  // The largest N accepted is 2147483648.
  if (!value || *value > std::numeric_limits<uint32_t>::max() ||
      !std::has_single_bit(*value)) {
    return std::nullopt;
  }
  return NonZeroU32::make(static_cast<uint32_t>(*value));
}

// Gives the hint for a bare word. N stays empty even for `packed`, whose implied 1 is filled in
// later by `AlignRepr::try_from`; the integer field is set for the integer words alone.
std::optional<RawRepr> word_hint(std::string_view word) {
  for (const WordHint& hint : kWordHints) {
    if (hint.word == word)
      return RawRepr{hint.kind, std::nullopt, std::nullopt};
  }
  for (const PrimitiveRow& row : kPrimitives) {
    if (row.word == word) {
      return RawRepr{RawRepr::Kind::Primitive, std::nullopt, row.prim};
    }
  }
  return std::nullopt;
}

// `#[repr(#word)]`, or `#[repr(#word(#n))]`, every token at `span`.
void push_repr_attribute(TokenStream& out, Span span, std::string_view word,
                         std::optional<NonZeroU32> n = std::nullopt) {
  // Built from the inside out, since each group takes its finished contents by move. For `packed`
  // and 2, `hint` becomes `packed(2)`, `content` becomes `repr(packed(2))`, and `out` gains
  // `#[repr(packed(2))]`. Without `n` the word stands alone. Tokens are appended, so what `out`
  // already holds stays in front.
  TokenStream hint;
  hint.push_ident(word, span);
  if (n) {
    TokenStream value;
    value.push_literal(std::to_string(n->get()), span);
    hint.push_group(Delimiter::Parenthesis, std::move(value), span);
  }
  TokenStream content;
  content.push_ident("repr", span);
  content.push_group(Delimiter::Parenthesis, std::move(hint), span);
  out.push_punct('#', Spacing::Alone, span);
  out.push_group(Delimiter::Bracket, std::move(content), span);
}

}  // namespace

// Takes the word from the column that `word_hint` matches against, so a hint written with it reads
// back as the same representation.
std::string_view primitive_word(PrimitiveRepr prim) {
  return primitive_row(prim).word;
}

// ---- Errors -----------------------------------------------------------------

std::string_view FromAttrsError::message() const {
  if (std::holds_alternative<UnrecognizedReprError>(error_)) {
    return kUnrecognized;
  }
  // `std::get` throws on the wrong alternative, so the test above has to come first. What remains
  // is a failure of the category fold: either two hints that clash or one the type cannot have.
  const auto& fold = std::get<FromRawReprsError<UnsupportedReprError>>(error_);
  return fold.is_conflict() ? kConflict : kUnsupported;
}

// The typed error ends here: just its start, end and message text go on to the caller.
ExpansionError to_expansion_error(const Spanned<FromAttrsError>& error) {
  return ExpansionError(error.span.start(), error.span.end(),
                        std::string(error.value.message()));
}

// ---- Hints as written -------------------------------------------------------

Expected<std::vector<Spanned<RawRepr>>, Spanned<UnrecognizedReprError>>
RawRepr::from_attrs(const std::vector<AttributeNode>& attrs) {
  // Hints of several attributes are gathered in source order, so `#[repr(C)] #[repr(align(8))]`
  // yields the same kinds and values as `#[repr(C, align(8))]`. The first bad hint ends the
  // reading and the ones gathered so far are dropped.
  std::vector<Spanned<RawRepr>> hints;
  for (const AttributeNode& attr : attrs) {
    const MetaItem& meta = attr.meta;
    if (path_is_ident(meta.path, "doc")) continue;
    // An attribute that is not a list, even `#[repr]` or `#[repr = "C"]`, adds no hint and raises
    // no error here.
    if (meta.form != MetaItem::Form::List) continue;
    if (!path_is_ident(meta.path, "repr")) continue;
    Result<std::vector<MetaItem>> items = parse_meta_list(meta.list);
    if (!items) {
      // When the list does not parse there are no items to blame, so the error covers its whole
      // contents.
      return Unexpected(Spanned(UnrecognizedReprError{}, span_of(meta.list)));
    }
    for (const MetaItem& item : *items) {
      // Covers the whole item, such as `align(8)`. This span stays with the hint through the
      // category fold, where conflicts and rejections are reported at it, and on to the re-emitted
      // attribute.
      Span span = span_of(item.tokens);
      Expected<RawRepr, UnrecognizedReprError> hint = from_meta(item);
      if (!hint) return Unexpected(Spanned(hint.error(), span));
      hints.emplace_back(*hint, span);
    }
  }
  return hints;
}

Expected<RawRepr, UnrecognizedReprError> RawRepr::from_meta(
    const MetaItem& meta) {
  // One error serves every refusal. A bare word goes to `word_hint`; the list form is accepted for
  // `packed` and `align` alone, so `C(1)` and `u8(2)` are unrecognized although their words are
  // known.
  const Unexpected<UnrecognizedReprError> unrecognized(UnrecognizedReprError{});
  if (meta.form == MetaItem::Form::NameValue) return unrecognized;
  std::optional<std::string> word = single_ident(meta.path);
  if (!word) return unrecognized;
  if (meta.form == MetaItem::Form::Path) {
    std::optional<RawRepr> hint = word_hint(*word);
    if (!hint) return unrecognized;
    return *hint;
  }
  Kind kind;
  if (*word == "packed") {
    kind = Kind::PackedExplicit;
  } else if (*word == "align") {
    kind = Kind::Align;
  } else {
    return unrecognized;
  }
  // Since a missing or invalid N is refused here, each `PackedExplicit` or `Align` hint leaves
  // with `n` set. `AlignRepr::try_from` dereferences it on that strength.
  std::optional<NonZeroU32> n = read_power_of_two(meta.list);
  if (!n) return unrecognized;
  return RawRepr{kind, n, std::nullopt};
}

// ---- Categories -------------------------------------------------------------

template <class Prim>
Expected<CompoundRepr<Prim>, FromRawReprError<UnsupportedReprError>>
CompoundRepr<Prim>::try_from(const RawRepr& raw) {
  using Error = FromRawReprError<UnsupportedReprError>;
  // Three outcomes matter to the fold: a value, `none()` for a hint that belongs to another
  // category, and `err()` for one of this category that `Prim` cannot hold.
  if (raw.kind == RawRepr::Kind::C) return c();
  if (raw.kind == RawRepr::Kind::Rust) return rust();
  std::optional<PrimitiveRepr> prim = raw.primitive();
  // Not `C`, `Rust` or an integer, as with `align(8)`. `none()` makes `try_from_raw_reprs` pass
  // over the hint instead of failing.
  if (!prim) return Unexpected(Error::none());
  Expected<Prim, UnsupportedReprError> value =
      With<Prim, PrimitiveRepr>::try_with_or([&] { return *prim; },
                                             UnsupportedReprError{});
  if (!value) return Unexpected(Error::err(value.error()));
  return primitive_of(std::move(*value));
}

template <class Pack>
Expected<AlignRepr<Pack>, FromRawReprError<UnsupportedReprError>>
AlignRepr<Pack>::try_from(const RawRepr& raw) {
  using Error = FromRawReprError<UnsupportedReprError>;
  std::optional<NonZeroU32> n;
  switch (raw.kind) {
    case RawRepr::Kind::Align:
      // `align(N)` needs nothing from `Pack`, so every instance takes it. The packed forms go
      // through `With` below and can come back as unsupported.
      return align(*raw.n);
    case RawRepr::Kind::PackedExplicit:
      n = raw.n;
      break;
    case RawRepr::Kind::PackedDefault:
      // A bare `packed` means `packed(1)`. From here on the two forms are indistinguishable, and
      // re-emission writes `packed(1)` for both.
      n = NonZeroU32::make(1);
      break;
    default:
      return Unexpected(Error::none());
  }
  Expected<Pack, UnsupportedReprError> value =
      With<Pack, NonZeroU32>::try_with_or([&] { return *n; },
                                          UnsupportedReprError{});
  if (!value) return Unexpected(Error::err(value.error()));
  return packed(std::move(*value));
}

template <class Category>
Expected<Spanned<Category>, FromRawReprError<Spanned<UnsupportedReprError>>>
spanned_try_from(const Spanned<RawRepr>& raw) {
  using Error = FromRawReprError<Spanned<UnsupportedReprError>>;
  auto converted = Category::try_from(raw.value);
  if (converted) return Spanned(std::move(*converted), raw.span);
  const auto& error = converted.error().error();
  // `none()` carries no span, because it is a signal to skip the hint and not something to report.
  if (!error) return Unexpected(Error::none());
  return Unexpected(Error::err(Spanned(*error, raw.span)));
}

template <class Category>
Expected<std::optional<Spanned<Category>>,
         Spanned<FromRawReprsError<UnsupportedReprError>>>
try_from_raw_reprs(const std::vector<Spanned<RawRepr>>& raws) {
  using Error = FromRawReprsError<UnsupportedReprError>;
  // Holds the one hint allowed per category. For `C, align(8), C` read as a compound
  // representation, the first `C` is kept, `align(8)` is skipped and the second `C` is a conflict:
  // repeating a hint counts even when both are equal. Likewise `packed` clashes with `align(2)`,
  // as both belong to `AlignRepr`.
  std::optional<Spanned<Category>> found;
  for (const Spanned<RawRepr>& raw : raws) {
    auto converted = spanned_try_from<Category>(raw);
    if (!converted) {
      const auto& rejection = converted.error().error();
      // Rejections are handled before the conflict test, so a second hint that the type cannot
      // have is reported as unsupported, at its own span.
      if (!rejection) continue;
      return Unexpected(
          Spanned(Error::rejected(rejection->value), rejection->span));
    }
    if (found) {
      return Unexpected(
          Spanned(Error::conflict(), conflict_span(found->span, raw.span)));
    }
    found = std::move(*converted);
  }
  // Empty when no hint fell into this category, which is not an error; the caller decides what
  // absence means.
  return found;
}

// ---- The representation -----------------------------------------------------

template <class Prim, class Packed>
Result<Repr<Prim, Packed>> Repr<Prim, Packed>::from_attrs(
    const std::vector<AttributeNode>& attrs) {
  auto repr = from_attrs_inner(attrs);
  if (!repr) return fail(to_expansion_error(repr.error()));
  return std::move(*repr);
}

template <class Prim, class Packed>
Expected<Repr<Prim, Packed>, Spanned<FromAttrsError>>
Repr<Prim, Packed>::from_attrs_inner(const std::vector<AttributeNode>& attrs) {
  using FoldError = FromRawReprsError<UnsupportedReprError>;
  // All hints are read before any are compared, so an unrecognized hint wins over a conflict: `C,
  // C, foo` is reported for `foo`.
  QV_TRY_ASSIGN(std::vector<Spanned<RawRepr>> raws, RawRepr::from_attrs(attrs));

  // `transparent` fits neither category and both folds skip it, so its duplicates are looked for
  // here and its clashes with other hints further down.
  std::optional<Span> transparent;
  for (const Spanned<RawRepr>& raw : raws) {
    if (raw.value.kind != RawRepr::Kind::Transparent) continue;
    // A second `transparent` is reported alone, not joined to the first.
    if (transparent) {
      return Unexpected(Spanned(FoldError::conflict(), raw.span));
    }
    transparent = raw.span;
  }

  // Both folds see the full list and run before the check against `transparent`, so an unsupported
  // hint next to `transparent` is reported as unsupported. Compound errors come out ahead of
  // alignment ones.
  QV_TRY_ASSIGN(auto compound, try_from_raw_reprs<CompoundRepr<Prim>>(raws));
  QV_TRY_ASSIGN(auto align, try_from_raw_reprs<AlignRepr<Packed>>(raws));

  if (transparent) {
    if (compound || align) {
      // Placed at `transparent` whichever hint was written first.
      return Unexpected(Spanned(FoldError::conflict(), *transparent));
    }
    return Repr(Transparent{*transparent});
  }
  // Without a compound hint the representation is `Rust`, so a `Compound` has its `repr` filled in
  // every case. `#[repr(align(8))]` becomes `Rust` plus `align(8)`. No source text stands behind
  // the implied hint, hence the call-site span.
  Spanned<CompoundRepr<Prim>> implied_rust(CompoundRepr<Prim>::rust(),
                                           Span::call_site());
  return Repr(Compound{std::move(compound).value_or(std::move(implied_rust)),
                       std::move(align)});
}

template <class Prim, class Packed>
bool Repr<Prim, Packed>::is_c() const {
  const Compound* parts = compound();
  return parts && parts->repr.value.kind() == CompoundRepr<Prim>::Kind::C;
}

template <class Prim, class Packed>
std::optional<Spanned<NonZeroU32>> Repr<Prim, Packed>::get_align() const {
  // Nothing comes back for a transparent type, for one without an alignment hint, or for
  // `packed(N)`, which shares the `align` field but is read through `get_packed`.
  const Compound* parts = compound();
  if (!parts || !parts->align) return std::nullopt;
  std::optional<NonZeroU32> n = parts->align->value.align_value();
  if (!n) return std::nullopt;
  return Spanned(*n, parts->align->span);
}

template <class Prim, class Packed>
bool Repr<Prim, Packed>::is_align_gt_1() const {
  // Looks at the written hint, not at the alignment the fields give the type: false means no
  // `align(N)` above 1, so both `align(1)` and no hint give false.
  std::optional<Spanned<NonZeroU32>> align = get_align();
  return align && align->value.get() > 1;
}

template <class Prim, class Packed>
Result<void> Repr<Prim, Packed>::unaligned_validate_no_align_gt_1() const {
  // Fetches the hint itself because the error needs its span. `align(2)` fails there; `align(1)`,
  // `packed(N)` and no hint pass.
  std::optional<Spanned<NonZeroU32>> align = get_align();
  if (align && align->value.get() > 1) {
    return fail(align->span, std::string(kAlignGt1));
  }
  return {};
}

template <class Prim, class Packed>
std::string_view Repr<Prim, Packed>::repr_type_name() const {
  // Names the compound part alone: `C, align(8)` gives `repr(C)`, and a type without hints gives
  // `repr(Rust)`.
  const Compound* parts = compound();
  if (!parts) return "repr(transparent)";
  const CompoundRepr<Prim>& repr = parts->repr.value;
  switch (repr.kind()) {
    case CompoundRepr<Prim>::Kind::C:
      return "repr(C)";
    case CompoundRepr<Prim>::Kind::Rust:
      return "repr(Rust)";
    case CompoundRepr<Prim>::Kind::Primitive:
      break;
  }
  return With<Prim, PrimitiveRepr>::with(
      *repr.primitive(), [](PrimitiveRepr prim) -> std::string_view {
        return primitive_row(prim).repr_name;
      });
}

std::optional<ExpansionError> refusal_unless_c_or_int(const EnumTypeRepr& repr,
                                                      Span at) {
  // An empty result means the type is accepted. Transparent and `Rust` types are refused,
  // including those that are `Rust` merely because no compound hint was written.
  if (repr.is_c() || repr.is_primitive()) return std::nullopt;
  return ExpansionError(at, std::string(kNeedsCOrInt));
}

std::optional<ExpansionError> refusal_unless_c_or_int(
    const EnumTypeRepr& repr, const TokenStream& tokens) {
  // The same test as above; the error spans all of `tokens` instead of a single given span.
  if (repr.is_c() || repr.is_primitive()) return std::nullopt;
  return ExpansionError::spanning(tokens, std::string(kNeedsCOrInt));
}

// ---- Re-emission ------------------------------------------------------------

void render_tokens(const Spanned<PrimitiveRepr>& prim, TokenStream& out) {
  push_repr_attribute(out, prim.span, primitive_word(prim.value));
}

template <class Prim>
void render_tokens(const Spanned<CompoundRepr<Prim>>& compound,
                   TokenStream& out) {
  const CompoundRepr<Prim>& repr = compound.value;
  switch (repr.kind()) {
    case CompoundRepr<Prim>::Kind::C:
      push_repr_attribute(out, compound.span, "C");
      return;
    case CompoundRepr<Prim>::Kind::Rust:
      push_repr_attribute(out, compound.span, "Rust");
      return;
    case CompoundRepr<Prim>::Kind::Primitive:
      // Hands the integer on to the `PrimitiveRepr` overload above, with the span of the original
      // hint.
      With<Prim, PrimitiveRepr>::with(
          *repr.primitive(), [&](PrimitiveRepr prim) {
            render_tokens(Spanned(prim, compound.span), out);
          });
      return;
  }
}

template <class Pack>
requires kEnabled<Pack>
void render_tokens(const Spanned<AlignRepr<Pack>>& align, TokenStream& out) {
  // `AlignRepr<Disabled>` can hold an `align(N)` but has no such overload, as the constraint asks
  // for an enabled `Pack`.
  const AlignRepr<Pack>& repr = align.value;
  switch (repr.kind()) {
    case AlignRepr<Pack>::Kind::Packed:
      With<Pack, NonZeroU32>::with(*repr.packed_value(), [&](NonZeroU32 n) {
        push_repr_attribute(out, align.span, "packed", n);
      });
      return;
    case AlignRepr<Pack>::Kind::Align:
      push_repr_attribute(out, align.span, "align", *repr.align_value());
      return;
  }
}

// The instances the system uses; one body above serves each of them.
template class CompoundRepr<PrimitiveRepr>;
template class CompoundRepr<Disabled>;
template class AlignRepr<NonZeroU32>;
template class AlignRepr<Disabled>;
// The first argument decides whether integer hints can be held, the second whether `packed` can.
// The bodies live in this source file, so another pairing needs a line here and, for its
// constrained members, lines further down; otherwise its users fail to link.
template class Repr<Disabled, NonZeroU32>;
template class Repr<PrimitiveRepr, Disabled>;
template class Repr<PrimitiveRepr, NonZeroU32>;

// ---- Members of some instances only ----------------------------------------
//
// Defined after the instantiations of whole classes above, so that those
// leave them out (clang 14 would instantiate them even for the instances
// whose constraints they do not meet), then instantiated one by one for the
// instances that have them.

template <class Prim, class Packed>
bool Repr<Prim, Packed>::is_primitive() const requires kEnabled<Prim> {
  return get_primitive() != nullptr;
}

template <class Prim, class Packed>
const PrimitiveRepr* Repr<Prim, Packed>::get_primitive()
    const requires kEnabled<Prim> {
  // Null for a transparent type as well as for `C` and `Rust`, which is why `is_primitive` need
  // only compare with null.
  const Compound* parts = compound();
  return parts ? parts->repr.value.primitive() : nullptr;
}

template <class Prim, class Packed>
bool Repr<Prim, Packed>::is_u8() const requires kEnabled<Prim> {
  const PrimitiveRepr* prim = get_primitive();
  return prim && *prim == PrimitiveRepr::U8;
}

template <class Prim, class Packed>
bool Repr<Prim, Packed>::is_i8() const requires kEnabled<Prim> {
  const PrimitiveRepr* prim = get_primitive();
  return prim && *prim == PrimitiveRepr::I8;
}

template <class Prim, class Packed>
const NonZeroU32* Repr<Prim, Packed>::get_packed()
    const requires kEnabled<Packed> {
  const Compound* parts = compound();
  // The counterpart of `get_align`: `align(N)` gives null here. Both read the same single field,
  // so at most one of them has a value.
  if (!parts || !parts->align) return nullptr;
  return parts->align->value.packed_value();
}

template <class Prim, class Packed>
bool Repr<Prim, Packed>::is_packed_1() const requires kEnabled<Packed> {
  // True for `packed` and `packed(1)` alike, since the bare form was given N = 1 on reading; false
  // for `packed(2)`.
  const NonZeroU32* packed = get_packed();
  return packed && packed->get() == 1;
}

template <class Prim, class Packed>
void Repr<Prim, Packed>::render_tokens(TokenStream& out) const
    requires(!kEnabled<Prim> && kEnabled<Packed>) {
  if (const Transparent* parts = transparent()) {
    push_repr_attribute(out, parts->span, "transparent");
    return;
  }
  // A representation that is not transparent is a `Compound`, so the pointer is not null here.
  const Compound& parts = *compound();
  // The `repr::` qualifier is required: inside the class the plain name finds this member, which
  // takes just a stream. Each part becomes an attribute of its own, such as `#[repr(C)]
  // #[repr(packed(2))]`, and an implied `Rust` is written out too.
  repr::render_tokens(parts.repr, out);
  if (parts.align) repr::render_tokens(*parts.align, out);
}

template bool Repr<PrimitiveRepr, Disabled>::is_primitive() const;
template const PrimitiveRepr* Repr<PrimitiveRepr, Disabled>::get_primitive()
    const;
template bool Repr<PrimitiveRepr, Disabled>::is_u8() const;
template bool Repr<PrimitiveRepr, Disabled>::is_i8() const;
template bool Repr<PrimitiveRepr, NonZeroU32>::is_primitive() const;
template const PrimitiveRepr* Repr<PrimitiveRepr, NonZeroU32>::get_primitive()
    const;
template bool Repr<PrimitiveRepr, NonZeroU32>::is_u8() const;
template bool Repr<PrimitiveRepr, NonZeroU32>::is_i8() const;
template const NonZeroU32* Repr<Disabled, NonZeroU32>::get_packed() const;
template bool Repr<Disabled, NonZeroU32>::is_packed_1() const;
template const NonZeroU32* Repr<PrimitiveRepr, NonZeroU32>::get_packed() const;
template bool Repr<PrimitiveRepr, NonZeroU32>::is_packed_1() const;
// The one instance that meets both halves of the constraint: no integers, but packing.
template void Repr<Disabled, NonZeroU32>::render_tokens(TokenStream&) const;

// Instantiating the classes does not cover these free templates, so each category needs them
// named. The macro ends in its own semicolon, so its uses have none.
#define QV_REPR_CATEGORY(Category)                                    \
  template Expected<Spanned<Category>,                                \
                    FromRawReprError<Spanned<UnsupportedReprError>>>  \
  spanned_try_from<Category>(const Spanned<RawRepr>&);                \
  template Expected<std::optional<Spanned<Category>>,                 \
                    Spanned<FromRawReprsError<UnsupportedReprError>>> \
  try_from_raw_reprs<Category>(const std::vector<Spanned<RawRepr>>&);
QV_REPR_CATEGORY(CompoundRepr<PrimitiveRepr>)
QV_REPR_CATEGORY(CompoundRepr<Disabled>)
QV_REPR_CATEGORY(AlignRepr<NonZeroU32>)
QV_REPR_CATEGORY(AlignRepr<Disabled>)
#undef QV_REPR_CATEGORY

template void render_tokens(const Spanned<CompoundRepr<PrimitiveRepr>>&,
                            TokenStream&);
template void render_tokens(const Spanned<CompoundRepr<Disabled>>&,
                            TokenStream&);
// No line for `AlignRepr<Disabled>`, which does not satisfy the overload's constraint.
template void render_tokens(const Spanned<AlignRepr<NonZeroU32>>&,
                            TokenStream&);

}  // namespace qv::repr
