/*
 * Pins the exact code that the `KnownLayout` derive emits, by rebuilding it as text and comparing
 * token texts. Two shapes are expected: a short sized implementation and, for a `repr(C)` struct
 * with at least one field, a longer one that adds a marker struct per field and a `MaybeUninit`
 * twin. `sized_impl` and `trailing_form` build these texts from shared path constants, and
 * `derived` completes them before the comparison. The whole token list is compared, so the order
 * of items, bounds and attributes matters while the spacing in the templates does not. The last
 * tests look at spans, the crate path, refusals and a direct call of the `repr(C)` builder.
 */
#include "derive/known_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "expansion.h"
#include "support.h"

namespace qv::test {
namespace {

const std::string q = "::quarvel";
const std::string kl = "::quarvel::KnownLayout";

// The sized form: `Self: Sized`, no field bounds, unit metadata.
std::string sized_impl(const std::string& params, const std::string& ty,
                       const std::string& preds = "") {
  // `preds` is pasted straight before `Self: Sized`. It must therefore be a list that ends in a
  // comma, such as `T: 'a, `, or a prefix of that very bound, such as `for<'qv> `.
  return "unsafe impl<" + params + "> " + kl + " for " + ty + " where " +
         preds + "Self: " + kCore + "::marker::Sized, { " + kMarker +
         " type PointerMetadata = (); type MaybeUninit = " + kCore +
         "::mem::MaybeUninit<Self>; const LAYOUT: " + q + "::DstLayout = " + q +
         "::DstLayout::for_type::<Self>(); #[inline(always)] fn "
         "raw_from_ptr_len(bytes: " +
         kCore + "::ptr::NonNull<u8>, _meta: ()) -> " + kCore +
         "::ptr::NonNull<Self> { bytes.cast::<Self>() } #[inline(always)] fn "
         "pointer_to_metadata(_ptr: *mut Self) -> () {} }";
}

// `raw_from_ptr_len` and `pointer_to_metadata` delegating to `t`.
std::string methods(const std::string& t) {
  // The raw pointer goes through the trailing type's implementation and is then cast back to
  // `Self`. `as_ptr` gives up the non-null wrapper, so `new_unchecked` has to restore it. `t` is
  // the last field's type in the implementation for the struct, and that type's `MaybeUninit` in
  // the twin's.
  return "#[inline(always)] fn raw_from_ptr_len(bytes: " + kCore +
         "::ptr::NonNull<u8>, meta: <Self as " + kl +
         ">::PointerMetadata,) -> " + kCore +
         "::ptr::NonNull<Self> { let trailing = <" + t + " as " + kl +
         ">::raw_from_ptr_len(bytes, meta); let slf = trailing.as_ptr() as "
         "*mut Self; unsafe { " +
         kCore +
         "::ptr::NonNull::new_unchecked(slf) } } #[inline(always)] fn "
         "pointer_to_metadata(ptr: *mut Self) -> <Self as " +
         kl + ">::PointerMetadata { <" + t + " as " + kl +
         ">::pointer_to_metadata(ptr as *mut _) }";
}

const std::string none = kCore + "::option::Option::None";
// The suffix is glued to the number to form one literal: "8" gives the token `8u32`, which the
// span test looks up by that text.
std::string non_zero(const std::string& n) {
  return kCore + "::num::NonZeroUsize::new(" + n + "u32 as usize)";
}

struct Field {
  // Copied onto the field's marker struct; empty for a private field.
  std::string vis;
  std::string name;  // as in the marker
  std::string ty;
};

// A `repr(C)` struct `S` without generics in the trailing-field form.
struct TrailingShape {
  // Keep the members in this order: the cases below use designated initializers, which C++20
  // accepts only in declaration order. The defaults describe a private struct without alignment or
  // packing hints, outside skip mode.
  std::string twin_repr = "";
  std::string align = none;
  std::string packed = none;
  std::string vis = "";
  std::vector<Field> fields = {};
  // `#[allow(trivial_bounds)]` and `for<'qv> ` in skip mode, on the impl, the
  // twin struct and the twin's impl alike.
  std::string allow = "";
  std::string pred_prefix = "";
  // Stands once, in front of the first implementation, whereas `allow` is repeated on three items.
  std::string gate = "";
};

std::string trailing_form(const TrailingShape& s) {
  // `fields` must not be empty, since `back()` on an empty vector is undefined behaviour.
  const Field& last = s.fields.back();
  std::string leading_layouts;
  std::string twin_fields;
  std::string markers;
  std::string field_impls;
  for (size_t i = 0; i < s.fields.size(); ++i) {
    const Field& f = s.fields[i];
    std::string marker = "__Quarvel_Field_" + f.name;
    markers += "#[allow(missing_debug_implementations)] " + f.vis + " struct " +
               marker + ";";
    // Each field, the trailing one included, gets a marker and an implementation that names its
    // type. The twin reaches the field types through these instead of writing them out.
    field_impls += "unsafe impl " + q + "::util::macro_util::Field<" + marker +
                   "> for S where { type Type = " + f.ty + "; }";
    // The trailing field stops here. Its layout comes from its own `LAYOUT` and its slot in the
    // twin is a `ManuallyDrop`, because `MaybeUninit<T>` needs a sized `T`. With `a: u8, b: [u16]`
    // only `a` reaches the two strings below.
    if (i + 1 == s.fields.size()) break;
    leading_layouts += q + "::DstLayout::for_type::<" + f.ty + ">(),";
    twin_fields += kCore + "::mem::MaybeUninit<<S as " + q +
                   "::util::macro_util::Field<" + marker + ">>::Type>,";
  }
  // The twin spells the trailing type as this projection on `S`, while the implementation for `S`
  // uses `last.ty` as written in the input.
  std::string trailing_field = "<S as " + q +
                               "::util::macro_util::Field<__Quarvel_Field_" +
                               last.name + ">>::Type";
  // `for_repr_c_struct` takes the alignment, the packing and then the field layouts in source
  // order, so the trailing layout has to close the array.
  std::string impl = s.allow + " unsafe impl<> " + kl + " for S<> where " +
                     s.pred_prefix + last.ty + ": " + kl + ", { " + kMarker +
                     " type PointerMetadata = <" + last.ty + " as " + kl +
                     ">::PointerMetadata; type MaybeUninit = "
                     "__QuarvelKnownLayoutMaybeUninit; const LAYOUT: " +
                     q + "::DstLayout = " + q +
                     "::DstLayout::for_repr_c_struct(" + s.align + ", " +
                     s.packed + ", &[" + leading_layouts + " <" + last.ty +
                     " as " + kl + ">::LAYOUT],); " + methods(last.ty) + " }";
  // In a Rust tuple struct the `where` clause follows the field list and a semicolon ends the
  // item, hence the bare `;` after the last bound.
  std::string twin =
      s.allow + " " + s.twin_repr +
      " #[doc(hidden)] #[allow(missing_debug_implementations)] " + s.vis +
      " struct __QuarvelKnownLayoutMaybeUninit<>(" + twin_fields + kCore +
      "::mem::ManuallyDrop<<" + trailing_field + " as " + kl +
      ">::MaybeUninit>) where " + s.pred_prefix + trailing_field + ": " + kl +
      ", ;";
  // The twin is its own `MaybeUninit` and takes both metadata and layout from `S`, so the two
  // types agree on them by construction.
  std::string twin_impl =
      s.allow + " unsafe impl " + kl +
      " for __QuarvelKnownLayoutMaybeUninit where " + s.pred_prefix +
      trailing_field + ": " + kl + ", { " + kMarker +
      " type PointerMetadata = <S as " + kl +
      ">::PointerMetadata; type MaybeUninit = Self; const LAYOUT: " + q +
      "::DstLayout = <S as " + kl + ">::LAYOUT; " +
      methods("<" + trailing_field + " as " + kl + ">::MaybeUninit") + " }";
  // All markers come before all `Field` implementations, which is why the loop gathers them in two
  // strings instead of one.
  return derived(s.gate + impl + markers + field_impls + twin + twin_impl);
}

struct ExpansionCase {
  const char* input;
  std::string output;
};

TEST(KnownLayout, SizedForm) {
  // Without `repr(C)` the sized form is expected even where the last field is `[u8]`; the `Self:
  // Sized` bound, not the derive, then decides whether the type qualifies. In the `W` row the
  // parameter defaults vanish from the implementation, the const argument is written as `{ N }`,
  // and the user's bound comes before the derived one.
  const ExpansionCase cases[] = {
      {"struct Unit;", derived(sized_impl("", "Unit<>"))},
      {"struct S { a: u8, b: [u8] }", derived(sized_impl("", "S<>"))},
      // `repr(C)` without a field has no trailing field.
      {"#[repr(C)] struct U;", derived(sized_impl("", "U<>"))},
      {"#[repr(C)] struct E {}", derived(sized_impl("", "E<>"))},
      {"#[repr(C)] struct P();", derived(sized_impl("", "P<>"))},
      {"#[repr(transparent)] struct T([u8]);", derived(sized_impl("", "T<>"))},
      {"#[repr(packed)] struct S(u16, [u8]);", derived(sized_impl("", "S<>"))},
      {"#[repr(align(8))] struct S(u8, [u8]);", derived(sized_impl("", "S<>"))},
      {"#[repr(Rust)] struct S(u8);", derived(sized_impl("", "S<>"))},
      // Enums and unions are sized whatever they carry; their hints are not
      // read.
      {"#[repr(C)] enum E { A(u8), B { x: [u16; 2] } }",
       derived(sized_impl("", "E<>"))},
      {"#[repr(foo)] enum E { A }", derived(sized_impl("", "E<>"))},
      {"#[repr(C)] union U { a: u8, b: [u8; 2] }",
       derived(sized_impl("", "U<>"))},
      {"#[repr(u8)] union U { a: u8 }", derived(sized_impl("", "U<>"))},
      {"struct W<'a, T: Copy = u8, const N: usize = 4> where T: 'a { a: &'a "
       "[T; N] }",
       derived(sized_impl("'a, T: Copy, const N: usize", "W<'a, T, { N }>",
                          "T: 'a, "))},
      {"#[quarvel(on_error = \"skip\")] enum E { A }",
       derived(kOnErrorGate + " #[allow(trivial_bounds)] " +
               sized_impl("", "E<>", "for<'qv> "))},
  };
  for (const ExpansionCase& c : cases) {
    EXPECT_EQ(token_texts(expand_source("KnownLayout", c.input)),
              expected(c.output))
        << c.input;
  }
}

TEST(KnownLayout, TrailingFieldForm) {
  // Hints reach the twin in a normal form: bare `packed` becomes `packed(1)`, `0x4` becomes 4, and
  // `C` comes first in an attribute of its own even when written last. Tuple fields are named by
  // index, so the first marker is `__Quarvel_Field_0`, and raw names lose their `r#`.
  const ExpansionCase cases[] = {
      {"#[repr(C)] struct S { a: u8, b: [u16] }",
       trailing_form({.twin_repr = "#[repr(C)]",
                      .fields = {{"", "a", "u8"}, {"", "b", "[u16]"}}})},
      {"#[repr(C, align(8))] pub struct S { pub a: u32, b: u8, pub(crate) c: "
       "[u8] }",
       trailing_form({.twin_repr = "#[repr(C)] #[repr(align(8))]",
                      .align = non_zero("8"),
                      .vis = "pub",
                      .fields = {{"pub", "a", "u32"},
                                 {"", "b", "u8"},
                                 {"pub(crate)", "c", "[u8]"}}})},
      {"#[repr(packed, C)] struct S { a: u8, b: [u16] }",
       trailing_form({.twin_repr = "#[repr(C)] #[repr(packed(1))]",
                      .packed = non_zero("1"),
                      .fields = {{"", "a", "u8"}, {"", "b", "[u16]"}}})},
      {"#[repr(C, packed(0x4))] struct S { a: u8, b: [u64] }",
       trailing_form({.twin_repr = "#[repr(C)] #[repr(packed(4))]",
                      .packed = non_zero("4"),
                      .fields = {{"", "a", "u8"}, {"", "b", "[u64]"}}})},
      // One field: no leading layouts, a twin of the `ManuallyDrop` alone.
      {"#[repr(C)] struct S { only: [u8] }",
       trailing_form(
           {.twin_repr = "#[repr(C)]", .fields = {{"", "only", "[u8]"}}})},
      // A sized last field takes the same form.
      {"#[repr(C)] struct S(u8, u32);",
       trailing_form({.twin_repr = "#[repr(C)]",
                      .fields = {{"", "0", "u8"}, {"", "1", "u32"}}})},
      {"#[repr(C)] pub struct S(pub u64, pub(crate) u8, [i16]);",
       trailing_form({.twin_repr = "#[repr(C)]",
                      .vis = "pub",
                      .fields = {{"pub", "0", "u64"},
                                 {"pub(crate)", "1", "u8"},
                                 {"", "2", "[i16]"}}})},
      {"#[repr(C)] struct S { r#type: u8, r#len: [u8] }",
       trailing_form({.twin_repr = "#[repr(C)]",
                      .fields = {{"", "type", "u8"}, {"", "len", "[u8]"}}})},
      // In skip mode the bounds of the twin, which name no generic parameter
      // here, become higher-ranked like those of the impl.
      {"#[quarvel(on_error = \"skip\")] #[repr(C)] struct S { a: u64, p: *mut "
       "u8 }",
       trailing_form({.twin_repr = "#[repr(C)]",
                      .fields = {{"", "a", "u64"}, {"", "p", "*mut u8"}},
                      .allow = "#[allow(trivial_bounds)]",
                      .pred_prefix = "for<'qv> ",
                      .gate = kOnErrorGate})},
  };
  for (const ExpansionCase& c : cases) {
    EXPECT_EQ(token_texts(expand_source("KnownLayout", c.input)),
              expected(c.output))
        << c.input;
  }
}

TEST(KnownLayout, GenericTrailingFieldForm) {
  // Ends inside the angle brackets; whoever uses it appends a marker name and `>>::Type`. With
  // `__Quarvel_Field_b` the result stands for the type `[T]`.
  const std::string g = "<G<T, N> as " + q + "::util::macro_util::Field<";
  const std::string trailing_field = g + "__Quarvel_Field_b>>::Type";
  const std::string field_impl = "unsafe impl<T: Copy, const N: usize> " + q +
                                 "::util::macro_util::Field<";
  // The twin's bounds name `G<T, N>`, so they stay as they are in skip mode,
  // where only the impl's own bound becomes higher-ranked.
  auto output = [&](const std::string& gate_and_allow,
                    const std::string& pred_prefix) {
    // The parameter list changes with its place: the twin struct repeats the defaults `u8` and 4,
    // which Rust allows on a type but not on an `impl`. The order of bounds changes too. In the
    // implementation for `G` the written `T: Default` precedes the derived bound, in the twin and
    // its implementation it follows.
    return derived(
        gate_and_allow + " unsafe impl<T: Copy, const N: usize> " + kl +
        " for G<T, { N }> where T: Default, " + pred_prefix + "[T]: " + kl +
        ", { " + kMarker + " type PointerMetadata = <[T] as " + kl +
        ">::PointerMetadata; type MaybeUninit = "
        "__QuarvelKnownLayoutMaybeUninit<T, N>; const LAYOUT: " +
        q + "::DstLayout = " + q + "::DstLayout::for_repr_c_struct(" + none +
        ", " + none + ", &[" + q +
        "::DstLayout::for_type::<[T; N]>(), <[T] as " + kl + ">::LAYOUT],); " +
        methods("[T]") +
        " } "
        "#[allow(missing_debug_implementations)] struct __Quarvel_Field_a; "
        "#[allow(missing_debug_implementations)] struct __Quarvel_Field_b; " +
        field_impl +
        "__Quarvel_Field_a> for G<T, N> where T: Default { type Type = [T; "
        "N]; } " +
        field_impl +
        "__Quarvel_Field_b> for G<T, N> where T: Default { type Type = [T]; "
        "} "
        "#[repr(C)] #[doc(hidden)] #[allow(missing_debug_implementations)] "
        "struct __QuarvelKnownLayoutMaybeUninit<T: Copy = u8, const N: usize "
        "= 4>(" +
        kCore + "::mem::MaybeUninit<" + g + "__Quarvel_Field_a>>::Type>, " +
        kCore + "::mem::ManuallyDrop<<" + trailing_field + " as " + kl +
        ">::MaybeUninit>) where " + trailing_field + ": " + kl +
        ", T: Default; unsafe impl<T: Copy, const N: usize> " + kl +
        " for __QuarvelKnownLayoutMaybeUninit<T, N> where " + trailing_field +
        ": " + kl + ", T: Default { " + kMarker +
        " type PointerMetadata = <G<T, N> as " + kl +
        ">::PointerMetadata; type MaybeUninit = Self; const LAYOUT: " + q +
        "::DstLayout = <G<T, N> as " + kl + ">::LAYOUT; " +
        methods("<" + trailing_field + " as " + kl + ">::MaybeUninit") + " }");
  };
  // `ExpansionCase::input` is a bare pointer, so this string and the next must outlive `cases`;
  // `c_str()` on a temporary would dangle.
  const std::string item =
      "#[repr(C)] struct G<T: Copy = u8, const N: usize = 4> where T: Default "
      "{ a: [T; N], b: [T] }";
  const std::string skipping = "#[quarvel(on_error = \"skip\")] " + item;
  const ExpansionCase cases[] = {
      {item.c_str(), output("", "")},
      {skipping.c_str(),
       output(kOnErrorGate + " #[allow(trivial_bounds)]", "for<'qv> ")},
  };
  for (const ExpansionCase& c : cases) {
    EXPECT_EQ(token_texts(expand_source("KnownLayout", c.input)),
              expected(c.output))
        << c.input;
  }
}

// Token positions in the output by text.
std::vector<size_t> positions_of(const TokenStream& out,
                                 const std::string& text) {
  // Matches whole tokens and returns their indices in ascending order. No match gives an empty
  // vector, over which a loop of checks would pass without checking anything.
  std::vector<std::string> texts = token_texts(out);
  std::vector<size_t> found;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == text) found.push_back(i);
  }
  return found;
}

TEST(KnownLayout, Spans) {
  const char* src = "#[repr(C, align(8))] pub struct S { a: u8, b: [u16] }";
  // Lexed apart from the expansion to turn spans back into lines and columns. This works because
  // an input span is a token index, and the same text gives the same indices.
  LexedSource input = lexed(src);
  TokenStream out = expand_source("KnownLayout", src);
  // The markers point at the input's identifier (1:33), wherever they stand.
  for (const char* marker : {"__Quarvel_Field_a", "__Quarvel_Field_b"}) {
    std::vector<size_t> found = positions_of(out, marker);
    ASSERT_FALSE(found.empty()) << marker;
    for (size_t i : found) EXPECT_EQ(where(input, out[i].span()), "1:33");
  }
  for (const char* written : {"__QuarvelKnownLayoutMaybeUninit", "8u32"}) {
    std::vector<size_t> found = positions_of(out, written);
    ASSERT_FALSE(found.empty()) << written;
    for (size_t i : found) EXPECT_EQ(out[i].span(), Span::call_site());
  }
  // The twin's attributes carry the hints' spans: `C` and `align(8)`.
  std::vector<size_t> align = positions_of(out, "align");
  // The word `align` occurs in the twin's attribute alone, since the layout call holds the bare
  // literal `8u32`. The check also guards the index arithmetic below.
  ASSERT_EQ(align.size(), 1u);
  EXPECT_EQ(where(input, out[align[0]].span()), "1:11");
  // Counting back from `align` passes `(`, `repr` and `[` to reach `#` at 4, then `]` and `)` to
  // reach `C` at 7. The offsets hold only while the `C` attribute stands directly before this one.
  EXPECT_EQ(where(input, out[align[0] - 4].span()), "1:11");  // its `#`
  EXPECT_EQ(where(input, out[align[0] - 7].span()), "1:8");   // `C`
  // Types of the input keep their spans.
  for (size_t i : positions_of(out, "u16")) {
    EXPECT_EQ(where(input, out[i].span()), "1:48");
  }
  // The skip-mode lint and lifetime of the impl, the twin and the twin's
  // impl are written at the call site.
  TokenStream skipping = expand_source(
      "KnownLayout",
      "#[quarvel(on_error = \"skip\")] #[repr(C)] struct S { a: u8, b: [u16] "
      "}");
  // `qv` is found without its quote because a lifetime is lexed as a `'` mark followed by an
  // identifier.
  for (const char* written : {"trivial_bounds", "qv"}) {
    std::vector<size_t> found = positions_of(skipping, written);
    EXPECT_EQ(found.size(), 3u) << written;
    for (size_t i : found) EXPECT_EQ(skipping[i].span(), Span::call_site());
  }
}

TEST(KnownLayout, EveryPathGoesThroughTheCratePath) {
  TokenStream out = expand_source(
      "KnownLayout",
      "#[quarvel(crate = \"rt\")] #[repr(C)] struct S { a: u8, b: [u16] }");
  std::vector<std::string> texts = token_texts(out);
  // Whole tokens are counted, so a name such as `__Quarvel_Field_a` does not disturb the zero. The
  // second count shows that the paths were written with the new root and not just left out.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "quarvel"), 0);
  EXPECT_GT(std::count(texts.begin(), texts.end(), "rt"), 0);
}

TEST(KnownLayout, Refusals) {
  // Hint errors are reported even in skip mode: the second row gives the first row's message,
  // merely moved to column 38 by the attribute in front. Where two hints conflict, the earlier one
  // is named, here `C` in column 8 and not `Rust` in column 19.
  struct Case {
    const char* input;
    std::vector<std::string> errors;
  } cases[] = {
      {"#[repr(u8)] struct S(u8);",
       {"1:8: unsupported representation hint for the decorated type"}},
      {"#[quarvel(on_error = \"skip\")] #[repr(u8)] struct S(u8);",
       {"1:38: unsupported representation hint for the decorated type"}},
      {"#[repr(C, i32)] struct S { a: [u8] }",
       {"1:11: unsupported representation hint for the decorated type"}},
      {"#[repr(foo)] struct S(u8);", {"1:8: unrecognized representation hint"}},
      {"#[repr(C)] #[repr(Rust)] struct S { a: [u8] }",
       {"1:8: this conflicts with another representation hint"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_lines("KnownLayout", c.input), c.errors) << c.input;
  }
}

TEST(KnownLayout, ReprCStructFormNeedsAField) {
  for (const char* src : {"#[repr(C)] struct S;", "#[repr(C)] struct S {}"}) {
    // Calls the builder directly, past the choice between the two forms. An empty result is its
    // answer for a struct without fields; the `U`, `E` and `P` rows of the sized test show that
    // the derive then gives the sized form.
    Ctx ctx = *Ctx::try_from_derive_input(item(src));
    repr::RecordRepr repr = *repr::RecordRepr::from_attrs(ctx.ast.attrs);
    EXPECT_FALSE(derive::known_layout::derive_known_layout_for_repr_c_struct(
                     ctx, repr, ItemView(ctx.ast.data).fields())
                     .has_value())
        << src;
  }
  Ctx ctx = *Ctx::try_from_derive_input(item("#[repr(C)] struct S(u8);"));
  repr::RecordRepr repr = *repr::RecordRepr::from_attrs(ctx.ast.attrs);
  std::optional<derive::known_layout::LayoutForm> form =
      derive::known_layout::derive_known_layout_for_repr_c_struct(
          ctx, repr, ItemView(ctx.ast.data).fields());
  ASSERT_TRUE(form.has_value());
  // One field is enough for this form. Its bound on the trailing type is not given as a list, and
  // it brings further items to stand beside the implementation.
  EXPECT_FALSE(form->self_bounds.is_list());
  EXPECT_TRUE(form->outer_items.has_value());
}

}  // namespace
}  // namespace qv::test
