// The representation model: the hints of an item's `#[repr(...)]`
// attributes read into one typed value, `Repr`, with the questions the
// derives ask of it and the re-emission of hints as attributes.
//
// `Repr<Prim, Packed>` has one parameter per family of hints that a kind of
// type may or may not carry: `Prim` holds an integer hint, `Packed` a packing
// value. Setting one to `Disabled` switches the family off, so that its hints
// are refused. Three instances exist:
//
//   RecordRepr    structs and unions   integer hints refused
//   EnumTypeRepr  enums                `packed` and `packed(N)` refused
//   AnyRepr       padding checks       nothing refused
//
// Everything an instance accepts, `AnyRepr` accepts too, with the same parts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/error.h"
#include "platform/syntax.h"
#include "platform/token.h"
#include "repr/util.h"

namespace qv::repr {

// A packing or alignment in bytes; never zero.
class NonZeroU32 {
 public:
  static constexpr std::optional<NonZeroU32> make(uint32_t value) {
    if (value == 0) return std::nullopt;
    return NonZeroU32(value);
  }

  constexpr uint32_t get() const { return value_; }
  bool operator==(const NonZeroU32&) const = default;

 private:
  explicit constexpr NonZeroU32(uint32_t value) : value_(value) {}

  uint32_t value_;
};

// The integer representations; `repr.cc` holds one row of hint texts for
// each.
enum class PrimitiveRepr : uint8_t {
  U8,
  U16,
  U32,
  U64,
  U128,
  Usize,
  I8,
  I16,
  I32,
  I64,
  I128,
  Isize,
  // Not a representation: the number of them.
  Count,
};

// `u8` to `isize`.
std::string_view primitive_word(PrimitiveRepr prim);

// ---- Errors -----------------------------------------------------------------

// A hint, or a `repr` argument list, that is not understood.
struct UnrecognizedReprError {
  bool operator==(const UnrecognizedReprError&) const = default;
};

// A hint of a family that the instance has switched off.
struct UnsupportedReprError {
  bool operator==(const UnsupportedReprError&) const = default;
};

// Why one hint did not convert into a category: it belongs to another
// category (`None`, which the fold skips), or it fails with an `E`.
template <class E>
class FromRawReprError {
 public:
  static FromRawReprError none() { return FromRawReprError(std::nullopt); }
  static FromRawReprError err(E error) {
    return FromRawReprError(std::move(error));
  }

  bool is_none() const { return !error_; }
  // Present unless `is_none()`.
  const std::optional<E>& error() const { return error_; }

 private:
  explicit FromRawReprError(std::optional<E> error)
      : error_(std::move(error)) {}

  std::optional<E> error_;
};

// Why one category did not fold: a hint was rejected with an `E`, or two
// hints of the category met.
template <class E>
class FromRawReprsError {
 public:
  static FromRawReprsError rejected(E error) {
    return FromRawReprsError(std::move(error));
  }
  static FromRawReprsError conflict() {
    return FromRawReprsError(std::nullopt);
  }

  bool is_conflict() const { return !rejection_; }
  // Present unless `is_conflict()`.
  const std::optional<E>& rejection() const { return rejection_; }

 private:
  explicit FromRawReprsError(std::optional<E> rejection)
      : rejection_(std::move(rejection)) {}

  std::optional<E> rejection_;
};

// Every way reading an item's hints can fail.
class FromAttrsError {
 public:
  FromAttrsError(FromRawReprsError<UnsupportedReprError> error)  // NOLINT
      : error_(std::move(error)) {}
  FromAttrsError(UnrecognizedReprError error)  // NOLINT
      : error_(error) {}

  // The diagnostic that the user sees.
  std::string_view message() const;

 private:
  std::variant<FromRawReprsError<UnsupportedReprError>, UnrecognizedReprError>
      error_;
};

// The error at the recorded span, from its first to its last token.
ExpansionError to_expansion_error(const Spanned<FromAttrsError>& error);

// ---- Hints as written -------------------------------------------------------

// One hint as written.
struct RawRepr {
  enum class Kind : uint8_t {
    Transparent,
    C,
    Rust,
    // An integer hint; `primitive()` says which.
    Primitive,
    Align,
    PackedExplicit,
    PackedDefault,
  };

  Kind kind;
  // N of `align(N)` and `packed(N)`; empty for every other kind.
  std::optional<NonZeroU32> n;
  // The integer type of a `Primitive` hint; empty for every other kind.
  std::optional<PrimitiveRepr> prim;

  bool operator==(const RawRepr&) const = default;

  // The integer type of an integer hint.
  std::optional<PrimitiveRepr> primitive() const { return prim; }

  // The hints of every `repr` attribute among `attrs`, in source order, each
  // with the span of its tokens.
  static Expected<std::vector<Spanned<RawRepr>>, Spanned<UnrecognizedReprError>>
  from_attrs(const std::vector<AttributeNode>& attrs);

  // Reads one hint.
  static Expected<RawRepr, UnrecognizedReprError> from_meta(
      const MetaItem& meta);
};

// ---- Categories -------------------------------------------------------------

// The compound hint: `C`, `Rust` or an integer type held as a `Prim`.
template <class Prim>
class CompoundRepr {
 public:
  enum class Kind : uint8_t { C, Rust, Primitive };

  static CompoundRepr c() { return CompoundRepr(Kind::C, std::nullopt); }
  static CompoundRepr rust() { return CompoundRepr(Kind::Rust, std::nullopt); }
  static CompoundRepr primitive_of(Prim prim) {
    return CompoundRepr(Kind::Primitive, std::move(prim));
  }

  Kind kind() const { return kind_; }
  // The integer type of a `Primitive` part; null otherwise.
  const Prim* primitive() const { return prim_ ? &*prim_ : nullptr; }

  // Sorts `raw` into this category.
  static Expected<CompoundRepr, FromRawReprError<UnsupportedReprError>>
  try_from(const RawRepr& raw);

 private:
  CompoundRepr(Kind kind, std::optional<Prim> prim)
      : kind_(kind), prim_(std::move(prim)) {}

  Kind kind_;
  std::optional<Prim> prim_;  // present exactly for `Primitive`
};

// The alignment hint: a packing value held as a `Pack` (bare `packed` is 1),
// or `align(N)`.
template <class Pack>
class AlignRepr {
 public:
  enum class Kind : uint8_t { Packed, Align };

  static AlignRepr packed(Pack n) {
    return AlignRepr(Kind::Packed, std::move(n), std::nullopt);
  }
  static AlignRepr align(NonZeroU32 n) {
    return AlignRepr(Kind::Align, std::nullopt, n);
  }

  Kind kind() const { return kind_; }
  // The packing value of `Packed`; null otherwise.
  const Pack* packed_value() const { return packed_ ? &*packed_ : nullptr; }
  // N of `Align`; empty otherwise.
  std::optional<NonZeroU32> align_value() const { return align_; }

  // Sorts `raw` into this category.
  static Expected<AlignRepr, FromRawReprError<UnsupportedReprError>> try_from(
      const RawRepr& raw);

 private:
  AlignRepr(Kind kind, std::optional<Pack> packed,
            std::optional<NonZeroU32> align)
      : kind_(kind), packed_(std::move(packed)), align_(align) {}

  Kind kind_;
  std::optional<Pack> packed_;       // present exactly for `Packed`
  std::optional<NonZeroU32> align_;  // present exactly for `Align`
};

// Sorts a spanned hint into `Category`, keeping the hint's span on the value
// or on the error.
template <class Category>
Expected<Spanned<Category>, FromRawReprError<Spanned<UnsupportedReprError>>>
spanned_try_from(const Spanned<RawRepr>& raw);

// Folds one category over all hints, in source order: at most one hint of
// the category may be written, and it must be supported.
template <class Category>
Expected<std::optional<Spanned<Category>>,
         Spanned<FromRawReprsError<UnsupportedReprError>>>
try_from_raw_reprs(const std::vector<Spanned<RawRepr>>& raws);

// ---- The representation -----------------------------------------------------

template <class Prim, class Packed>
class Repr {
 public:
  // `transparent`, alone.
  struct Transparent {
    Span span;
  };
  // A compound part (the implied `Rust` at the call site when none is
  // written) and at most one alignment hint.
  struct Compound {
    Spanned<CompoundRepr<Prim>> repr;
    std::optional<Spanned<AlignRepr<Packed>>> align;
  };

  Repr(Transparent transparent) : parts_(transparent) {}    // NOLINT
  Repr(Compound compound) : parts_(std::move(compound)) {}  // NOLINT

  // Reads and validates the hints of `attrs`; the entry the derives call.
  static Result<Repr> from_attrs(const std::vector<AttributeNode>& attrs);
  static Expected<Repr, Spanned<FromAttrsError>> from_attrs_inner(
      const std::vector<AttributeNode>& attrs);

  // Null unless the representation is of that shape.
  const Transparent* transparent() const {
    return std::get_if<Transparent>(&parts_);
  }
  const Compound* compound() const { return std::get_if<Compound>(&parts_); }

  bool is_transparent() const { return transparent() != nullptr; }
  // The compound part is `C`, whatever the alignment part.
  bool is_c() const;

  bool is_primitive() const requires kEnabled<Prim>;
  // The integer type of the compound part; null when it is none.
  const PrimitiveRepr* get_primitive() const requires kEnabled<Prim>;
  bool is_u8() const requires kEnabled<Prim>;
  bool is_i8() const requires kEnabled<Prim>;

  // N of a `packed(N)` (1 for bare `packed`); null for anything else.
  const NonZeroU32* get_packed() const requires kEnabled<Packed>;
  bool is_packed_1() const requires kEnabled<Packed>;

  // N of an `align(N)` hint, with that hint's span.
  std::optional<Spanned<NonZeroU32>> get_align() const;
  bool is_align_gt_1() const;
  // The `Unaligned` derive's check: no `align(N)` above 1.
  Result<void> unaligned_validate_no_align_gt_1() const;

  // "repr(transparent)", "repr(C)", "repr(Rust)" or "repr(u8)" and so on.
  std::string_view repr_type_name() const;

  // `#[repr(transparent)]`, or the compound part's attribute followed by the
  // alignment part's attribute when there is one.
  void render_tokens(TokenStream& out) const
      requires(!kEnabled<Prim> && kEnabled<Packed>);

 private:
  std::variant<Transparent, Compound> parts_;
};

using RecordRepr = Repr<Disabled, NonZeroU32>;
using EnumTypeRepr = Repr<PrimitiveRepr, Disabled>;
using AnyRepr = Repr<PrimitiveRepr, NonZeroU32>;

// The refusal of an enum whose layout a derive needs but cannot know:
// nothing when `repr` is `C` or an integer representation, else the error at
// `at`, or over `tokens` from the first to the last (the call site when there
// are none).
std::optional<ExpansionError> refusal_unless_c_or_int(const EnumTypeRepr& repr,
                                                      Span at);
std::optional<ExpansionError> refusal_unless_c_or_int(
    const EnumTypeRepr& repr, const TokenStream& tokens);

// ---- Re-emission ------------------------------------------------------------

// Each appends one `#[repr(...)]` attribute whose every token carries the
// part's span.
void render_tokens(const Spanned<PrimitiveRepr>& prim, TokenStream& out);
template <class Prim>
void render_tokens(const Spanned<CompoundRepr<Prim>>& compound,
                   TokenStream& out);
template <class Pack>
requires kEnabled<Pack>
void render_tokens(const Spanned<AlignRepr<Pack>>& align, TokenStream& out);

}  // namespace qv::repr
