/*
 * Checks the output and the refusals of the `Immutable`, `SplitAt` and `Unaligned` derives with
 * tables of inputs. Accepted inputs are compared token by token with text built by `unsafe_impl`
 * and completed by `derived`. Refused inputs are compared by their full diagnostics, where a line
 * and column point at the hint at fault and `call_site` marks a complaint about the item as a
 * whole. The last test covers skip mode, in which a refusal of the second kind leaves the gate
 * items and no implementation.
 */
#include <gtest/gtest.h>

#include "expansion.h"
#include "support.h"

namespace qv::test {
namespace {

const std::string q = "::quarvel";

struct ExpansionCase {
  const char* derive;
  const char* input;
  std::string output;
};

TEST(LayoutDerives, Implementations) {
  // The bounds carry the difference between the derives. `Immutable` bounds the fields in source
  // order and keeps repeats, so `A(u8), B(u16, u8)` gives three bounds. `SplitAt` bounds the last
  // field alone; `packed` with or without a number wraps its `Elem` in `Unalign`, while `align`
  // does not. `Unaligned` needs no bounds under `packed` or `packed(1)`, since the alignment is
  // then 1 whatever the fields are. With `packed(2)`, `align(1)` or `transparent` it falls back to
  // bounding the fields.
  const ExpansionCase cases[] = {
      {"Immutable", "struct Unit;",
       derived(unsafe_impl("Immutable", "", "Unit<>", ""))},
      {"Immutable", "enum E { A(u8), B(u16, u8) }",
       derived(unsafe_impl(
           "Immutable", "", "E<>",
           "u8: ::quarvel::Immutable, u16: ::quarvel::Immutable, u8: "
           "::quarvel::Immutable,"))},
      {"Immutable", "struct S { a: u8, b: dyn Send + Sync }",
       derived(unsafe_impl("Immutable", "", "S<>",
                           "u8: ::quarvel::Immutable, dyn Send + Sync: "
                           "::quarvel::Immutable,"))},
      {"Immutable", "#[repr(u8, u8)] union U { a: u8 }",
       derived(
           unsafe_impl("Immutable", "", "U<>", "u8: ::quarvel::Immutable,"))},
      {"Immutable",
       "struct W<'a, T: Copy = u8, const N: usize = 4> where T: 'a { a: &'a "
       "[T; N] }",
       derived(unsafe_impl("Immutable", "'a, T: Copy, const N: usize",
                           "W<'a, T, { N }>",
                           "T: 'a, &'a [T; N]: ::quarvel::Immutable,"))},
      {"Immutable", "#[quarvel(on_error = \"skip\")] struct P(u8, u8);",
       derived(kOnErrorGate + " #[allow(trivial_bounds)] " +
               unsafe_impl("Immutable", "", "P<>",
                           "for<'qv> u8: ::quarvel::Immutable, for<'qv> u8: "
                           "::quarvel::Immutable,"))},
      {"SplitAt", "#[repr(C)] struct D { len: usize, data: [u8] }",
       derived(unsafe_impl("SplitAt", "", "D<>", "[u8]: ::quarvel::SplitAt,",
                           "type Elem = <[u8] as ::quarvel::SplitAt>::Elem;"))},
      {"SplitAt", "#[repr(transparent)] struct D<T>([T]);",
       derived(unsafe_impl("SplitAt", "T", "D<T>", "[T]: ::quarvel::SplitAt,",
                           "type Elem = <[T] as ::quarvel::SplitAt>::Elem;"))},
      {"SplitAt", "#[repr(C, packed(2))] struct D { a: u8, b: [u16] }",
       derived(unsafe_impl("SplitAt", "", "D<>", "[u16]: ::quarvel::SplitAt,",
                           "type Elem = ::quarvel::Unalign<<[u16] as "
                           "::quarvel::SplitAt>::Elem>;"))},
      {"SplitAt", "#[repr(C, packed)] struct D { b: [u16] }",
       derived(unsafe_impl("SplitAt", "", "D<>", "[u16]: ::quarvel::SplitAt,",
                           "type Elem = ::quarvel::Unalign<<[u16] as "
                           "::quarvel::SplitAt>::Elem>;"))},
      {"SplitAt", "#[repr(C, align(8))] struct D { b: [u16] }",
       derived(
           unsafe_impl("SplitAt", "", "D<>", "[u16]: ::quarvel::SplitAt,",
                       "type Elem = <[u16] as ::quarvel::SplitAt>::Elem;"))},
      {"Unaligned", "#[repr(packed)] struct S { a: u16 }",
       derived(unsafe_impl("Unaligned", "", "S<>", ""))},
      {"Unaligned", "#[repr(C, packed(1))] union U { a: u16 }",
       derived(unsafe_impl("Unaligned", "", "U<>", ""))},
      {"Unaligned", "#[repr(C, packed(2))] struct S { a: u16 }",
       derived(
           unsafe_impl("Unaligned", "", "S<>", "u16: ::quarvel::Unaligned,"))},
      {"Unaligned", "#[repr(C, align(1))] struct S { a: u8 }",
       derived(
           unsafe_impl("Unaligned", "", "S<>", "u8: ::quarvel::Unaligned,"))},
      {"Unaligned", "#[repr(transparent)] struct S { a: u8, b: () }",
       derived(
           unsafe_impl("Unaligned", "", "S<>",
                       "u8: ::quarvel::Unaligned, (): ::quarvel::Unaligned,"))},
      {"Unaligned", "#[repr(i8)] enum E { A(u8), B }",
       derived(
           unsafe_impl("Unaligned", "", "E<>", "u8: ::quarvel::Unaligned,"))},
      {"Unaligned", "#[repr(u8)] enum E { A, B }",
       derived(unsafe_impl("Unaligned", "", "E<>", ""))},
  };
  for (const ExpansionCase& c : cases) {
    EXPECT_EQ(token_texts(expand_source(c.derive, c.input)), expected(c.output))
        << c.derive << " on " << c.input;
  }
}

struct ErrorCase {
  const char* derive;
  const char* input;
  std::vector<std::string> errors;
};

TEST(LayoutDerives, Refusals) {
  // Messages that begin with a colon need a position put in front by the case; those that begin
  // with `call_site` are complete.
  const std::string unsupported =
      ": unsupported representation hint for the decorated type";
  const std::string structs_only = "call_site: can only be applied to structs";
  const std::string splitable =
      "call_site: must have #[repr(C)] or #[repr(transparent)] in order to "
      "guarantee this type's layout is splitable";
  const std::string record_align =
      "call_site: must have #[repr(C)], #[repr(transparent)], or "
      "#[repr(packed)] attribute in order to guarantee this type's alignment";
  // For enums a one-byte integer hint is needed, so `u16`, `C` and an enum without a hint all lead
  // to this message.
  const std::string enum_align =
      "call_site: must have #[repr(u8)] or #[repr(i8)] attribute in order to "
      "guarantee this type's alignment";
  const std::string align_gt_1 =
      ": cannot derive `Unaligned` on type with alignment greater than 1";
  // In skip mode the refusal itself disappears and the gate's own complaint remains, placed at
  // `on_error` in column 11.
  const std::string gate =
      "1:11: `on_error` is experimental; pass '--cfg quarvel_unstable_linux' "
      "to enable";
  // Several rows fix the order of the checks. An unsupported hint comes before the kind of item:
  // `#[repr(u8)] enum` under `SplitAt` gives 1:8, not the structs-only message. Too large an
  // `align` comes before a missing `repr(C)`: `#[repr(align(4))]` under `Unaligned` gives 1:8 as
  // well. Errors tied to a hint survive skip mode, as the rows at 1:38 and 1:41 show, while
  // `call_site` refusals give way to the gate.
  const ErrorCase cases[] = {
      {"SplitAt", "#[repr(u8)] enum E { A }", {"1:8" + unsupported}},
      {"SplitAt", "enum E { A }", {structs_only}},
      {"SplitAt", "#[repr(C)] union U { a: u8 }", {structs_only}},
      {"SplitAt", "struct S;", {splitable}},
      {"SplitAt", "#[repr(packed)] struct S { a: [u8] }", {splitable}},
      {"SplitAt", "#[repr(align(2))] struct S { a: [u8] }", {splitable}},
      {"SplitAt",
       "#[repr(C)] struct S;",
       {"call_site: must at least one field"}},
      {"SplitAt",
       "#[repr(C)] struct S {}",
       {"call_site: must at least one field"}},
      {"SplitAt",
       "#[repr(C)] struct S();",
       {"call_site: must at least one field"}},
      {"SplitAt", "#[quarvel(on_error = \"skip\")] enum E { A }", {gate}},
      {"SplitAt",
       "#[quarvel(on_error = \"skip\")] #[repr(u8)] struct S(u8);",
       {"1:38" + unsupported}},
      {"Unaligned", "#[repr(packed(2))] struct S { a: u16 }", {record_align}},
      {"Unaligned", "struct S { a: u8 }", {record_align}},
      {"Unaligned", "#[repr(Rust)] union U { a: u8 }", {record_align}},
      {"Unaligned",
       "#[repr(C, align(2))] struct S { a: u8 }",
       {"1:11" + align_gt_1}},
      {"Unaligned",
       "#[repr(align(4))] struct S { a: u8 }",
       {"1:8" + align_gt_1}},
      {"Unaligned",
       "#[quarvel(on_error = \"skip\")] #[repr(C, align(2))] struct S;",
       {"1:41" + align_gt_1}},
      {"Unaligned", "#[repr(u8)] struct S { a: u8 }", {"1:8" + unsupported}},
      {"Unaligned", "#[repr(C)] enum E { A }", {enum_align}},
      {"Unaligned", "#[repr(u16)] enum E { A }", {enum_align}},
      {"Unaligned", "enum E { A }", {enum_align}},
      {"Unaligned", "#[repr(u8, packed)] enum E { A }", {"1:12" + unsupported}},
      {"Unaligned",
       "#[repr(u8, align(2))] enum E { A }",
       {"1:12" + align_gt_1}},
      {"Unaligned",
       "#[quarvel(on_error = \"skip\")] struct S { a: u8 }",
       {gate}},
  };
  for (const ErrorCase& c : cases) {
    // The whole list is compared, so a second diagnostic for the same input fails the case too.
    EXPECT_EQ(error_lines(c.derive, c.input), c.errors)
        << c.derive << " on " << c.input;
  }
}

// A refused layout in skip-errors mode gives neither an error nor an
// implementation: the entry's block holds the gate items alone.
TEST(LayoutDerives, SkippedRefusalsImplementNothing) {
  const std::string skip = "#[quarvel(on_error = \"skip\")] ";
  const struct {
    const char* derive;
    // Owned text, because each input is a concatenation and a pointer into that temporary would
    // dangle by the time the loop runs.
    std::string input;
  } cases[] = {
      {"SplitAt", skip + "#[repr(C)] union U { a: [u8; 2] }"},
      {"SplitAt", skip + "struct S { a: u8, b: [u8] }"},
      {"SplitAt", skip + "#[repr(C)] struct S {}"},
      {"Unaligned", skip + "#[repr(packed(2))] struct S { a: u8 }"},
      {"Unaligned", skip + "union U { a: u8 }"},
      {"Unaligned", skip + "#[repr(i16)] enum E { A(i8) }"},
  };
  for (const auto& c : cases) {
    // Comparing the complete expansion, instead of searching it for an `impl`, also rules out
    // stray helper items.
    EXPECT_EQ(token_texts(expand_source(c.derive, c.input)),
              expected(block(kOnErrorGate)))
        << c.derive << " on " << c.input;
  }
}

}  // namespace
}  // namespace qv::test
