/*
 * Feeds `#[repr(...)]` attributes to `RecordRepr`, `EnumTypeRepr` and `AnyRepr` and checks what
 * they accept, refuse, answer and write back. `parse` lexes an attribute text in front of a dummy
 * struct, and `from_attrs` turns the resulting attributes into a representation or an error. Spans
 * are token indices into the lexed text, so `marked` can draw them as brackets in the source, and
 * expectations become readable strings. `outcome` combines both steps for the parsing tables,
 * while the query and rendering tests keep the `Parsed` value, because its spans mean nothing
 * without it.
 */
#include "repr/repr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/lexer.h"
#include "platform/syntax.h"
#include "support.h"

namespace qv::repr {
namespace {

// Attribute text is parsed as the attributes of this item.
constexpr std::string_view kItem = " struct S;";

// These messages are compared in full. `message_tag` shortens a matching one to a single word for
// the tables, so a change of wording shows up as an "unexpected message" in the rows that expect
// that error.
constexpr std::string_view kUnrecognized = "unrecognized representation hint";
constexpr std::string_view kConflict =
    "this conflicts with another representation hint";
constexpr std::string_view kUnsupported =
    "unsupported representation hint for the decorated type";
constexpr std::string_view kAlignGt1 =
    "cannot derive `Unaligned` on type with alignment greater than 1";

// The integer hints, in the order of `PrimitiveRepr`.
constexpr std::pair<std::string_view, PrimitiveRepr> kIntegers[] = {
    {"u8", PrimitiveRepr::U8},     {"u16", PrimitiveRepr::U16},
    {"u32", PrimitiveRepr::U32},   {"u64", PrimitiveRepr::U64},
    {"u128", PrimitiveRepr::U128}, {"usize", PrimitiveRepr::Usize},
    {"i8", PrimitiveRepr::I8},     {"i16", PrimitiveRepr::I16},
    {"i32", PrimitiveRepr::I32},   {"i64", PrimitiveRepr::I64},
    {"i128", PrimitiveRepr::I128}, {"isize", PrimitiveRepr::Isize},
};

// Searches the table backwards, from value to word. A value without an entry gives "?", which
// matches no expected hint.
std::string integer_word(PrimitiveRepr prim) {
  for (const auto& [word, value] : kIntegers) {
    if (value == prim) return std::string(word);
  }
  return "?";
}

// Attributes lexed on one line, every token at its own input span; `@( )`
// is an invisible group, as a macro's fragment arrives.
struct Parsed {
  // The whole lexed line, including `kItem`; offsets computed from token positions refer to this
  // string.
  std::string text;
  // Holds the tokens and their positions under the same index. An input span's `lo` and `hi` are
  // such indices, so spans from `attrs` can be resolved only against the `Parsed` they came from.
  LexedSource lexed;
  std::vector<AttributeNode> attrs;
};

// Failures to lex or parse are recorded without ending the test, since a helper that returns a
// value cannot use a fatal assertion. The caller then gets a `Parsed` with empty `attrs`, and the
// test goes on with no attributes.
Parsed parse(std::string_view attrs) {
  Parsed parsed;
  parsed.text = std::string(attrs) + std::string(kItem);
  auto lexed = lex_source(parsed.text);
  if (!lexed) {
    ADD_FAILURE() << "lexing failed: " << lexed.error().message;
    return parsed;
  }
  parsed.lexed = std::move(*lexed);
  // The `@( )` groups are converted after lexing, so token indices still lead back to the text as
  // written, `@` included.
  Result<InputItem> item =
      parse_input_item(test::with_invisible_groups(parsed.lexed.tokens));
  if (!item) {
    ADD_FAILURE() << "parsing failed: " << item.error().message();
    return parsed;
  }
  parsed.attrs = std::move(item->attrs);
  return parsed;
}

// Columns count from one and the text is a single line of ASCII, so the column less one is the
// byte offset. A line break or a multi-byte character in an attribute text would misplace the
// markers.
size_t token_start(const Parsed& parsed, uint32_t index) {
  return parsed.lexed.positions.at(index).column - 1;
}

// Gives the offset just past a token. Punctuation and delimiters are one byte long; a group's span
// ends at its closing delimiter, so `packed(2)` is marked up to and including the `)`.
size_t token_end(const Parsed& parsed, uint32_t index) {
  const Token& token = parsed.lexed.tokens[index];
  size_t length = 1;
  // The text of a raw identifier leaves out its `r#`, which the source does contain: `r#C` has the
  // text `C`, and 1 + 2 gives the three bytes to enclose.
  if (token.is_ident()) length = token.text().size() + (token.raw() ? 2 : 0);
  if (token.is_literal()) length = token.text().size();
  return token_start(parsed, index) + length;
}

// A span to show in the source text, between `open` and `close`.
struct Mark {
  Span span;
  std::string_view open = "«";
  std::string_view close = "»";
};

// The attribute text with every input span of `marks` enclosed in its
// markers. A call-site span leaves no mark; a mixed-site span is noted.
std::string marked(const Parsed& parsed, const std::vector<Mark>& marks) {
  // (offset, opens-first at one offset, marker)
  std::vector<std::tuple<size_t, int, std::string_view>> inserts;
  // Notes are collected apart from the text and appended last, so they cannot shift the offsets at
  // which markers go in.
  std::string notes;
  for (const Mark& mark : marks) {
    if (mark.span.kind == Span::Kind::MixedSite) notes += " [mixed_site]";
    if (mark.span.kind != Span::Kind::Input) continue;
    // The middle field settles ties at one offset: 1 for an opening marker, 0 for a closing one.
    // It works together with the descending order of the sort below.
    inserts.emplace_back(token_start(parsed, mark.span.lo), 1, mark.open);
    inserts.emplace_back(token_end(parsed, mark.span.hi), 0, mark.close);
  }
  // Sorting through reverse iterators leaves the list in descending order, so markers go in from
  // the back and the offsets still to come stay valid. At equal offsets the opening marker goes in
  // first and the closing one then lands in front of it. Marking both letters of `ab` separately
  // inserts at 2, 1, 1 and 0 and gives `«a»«b»`, not `«a«»b»`.
  std::sort(inserts.rbegin(), inserts.rend());
  std::string text = parsed.text;
  for (const auto& [offset, order, marker] : inserts) {
    text.insert(offset, marker);
  }
  // The dummy item is cut off only if it is still intact. A marker that landed inside it stays
  // visible, together with the item, and so spoils the comparison.
  if (text.ends_with(kItem)) text.resize(text.size() - kItem.size());
  return text + notes;
}

// From the start of `start` to the end of `end`.
Span range(Span start, Span end) {
  // Only input spans have token indices to join. If either end is of another kind, the start alone
  // is returned, and a call-site start then leaves the text unmarked.
  if (start.kind != Span::Kind::Input || end.kind != Span::Kind::Input) {
    return start;
  }
  return Span{Span::Kind::Input, start.lo, end.hi};
}

// An unknown message is quoted in the result, so the failed comparison shows what was actually
// said.
std::string message_tag(const std::string& message) {
  if (message == kUnrecognized) return "unrecognized";
  if (message == kConflict) return "conflict";
  if (message == kUnsupported) return "unsupported";
  return "unexpected message \"" + message + "\"";
}

// An error carries a start and an end span. They are joined into one mark, so a conflict between
// two hints appears as a single stretch from the first through the second.
std::string error_text(const Parsed& parsed, const ExpansionError& error) {
  return message_tag(error.message()) + ": " +
         marked(parsed, {{range(error.start(), error.end())}});
}

template <class Prim>
std::string compound_word(const CompoundRepr<Prim>& compound) {
  // The switch has no default. A kind that returns nothing falls through to "?" below, which no
  // expected outcome contains.
  switch (compound.kind()) {
    case CompoundRepr<Prim>::Kind::C:
      return "C";
    case CompoundRepr<Prim>::Kind::Rust:
      return "Rust";
    case CompoundRepr<Prim>::Kind::Primitive:
      // This is decided at compile time. For a `Prim` that is not enabled, the call to
      // `integer_word` is not instantiated, which lets one template serve instances with and
      // without integer hints.
      if constexpr (kEnabled<Prim>) return integer_word(*compound.primitive());
  }
  return "?";
}

template <class Pack>
std::string align_word(const AlignRepr<Pack>& align) {
  // Alignment is tested first; what remains is packing, read only where `Pack` is enabled. The
  // number comes from the parsed value and not from the source, so `align(0x10)` reads "align(16)"
  // and a bare `packed` reads "packed(1)".
  if (align.kind() == AlignRepr<Pack>::Kind::Align) {
    return "align(" + std::to_string(align.align_value()->get()) + ")";
  }
  if constexpr (kEnabled<Pack>) {
    return "packed(" + std::to_string(align.packed_value()->get()) + ")";
  }
  return "?";
}

// The outcome of parsing `attrs` as an instance, written as
//   `<error>: <text with the error's span in «»>`,
//   `transparent: <text with its span in «»>`, or
//   `<compound>[ + <alignment>]: <text with the compound part in «» and the
//   alignment part in ‹›>` (an unmarked compound part is at the call site).
template <class Instance>
std::string outcome(std::string_view attrs) {
  Parsed parsed = parse(attrs);
  Result<Instance> repr = Instance::from_attrs(parsed.attrs);
  // The error branch must come first, because the value is dereferenced from here on.
  if (!repr) return error_text(parsed, repr.error());
  if (const auto* transparent = repr->transparent()) {
    return "transparent: " + marked(parsed, {{transparent->span}});
  }
  // A representation is either transparent or compound. `transparent()` was null above, so
  // `compound()` is dereferenced without a test of its own.
  const auto& compound = *repr->compound();
  std::string parts = compound_word(compound.repr.value);
  std::vector<Mark> marks = {{compound.repr.span}};
  // The alignment part is optional and gets its own pair of brackets, so the two parts stay
  // distinguishable in whichever order they were written. `packed(2), C` gives "C + packed(2)",
  // with ‹› around the first hint and «» around the second.
  if (compound.align) {
    parts += " + " + align_word(compound.align->value);
    marks.push_back({compound.align->span, "‹", "›"});
  }
  return parts + ": " + marked(parsed, marks);
}

// One input with the outcome of each instance; an empty `enum_type` or
// `any` outcome means the same as `record`.
struct ParseCase {
  // Used three times for each row: as the input, as the trace label, and as the text that the
  // expected outcome repeats with its markers.
  std::string_view attrs;
  std::string_view record;
  std::string_view enum_type = "";
  std::string_view any = "";
};

// Runs each text through all three instances. The checks are non-fatal, so one wrong outcome does
// not hide the others, and the trace names the input that failed.
void check_parse_cases(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.attrs);
    EXPECT_EQ(outcome<RecordRepr>(c.attrs), c.record) << "RecordRepr";
    EXPECT_EQ(outcome<EnumTypeRepr>(c.attrs),
              c.enum_type.empty() ? c.record : c.enum_type)
        << "EnumTypeRepr";
    EXPECT_EQ(outcome<AnyRepr>(c.attrs), c.any.empty() ? c.record : c.any)
        << "AnyRepr";
  }
}

// Records refuse integer hints and enums refuse packing, while `AnyRepr` takes both; that is why
// some rows list several outcomes. A refusal marks just the unsupported hint: `u16, packed(2)` is
// stopped at `u16` for a record and at `packed(2)` for an enum. A trailing comma and raw
// identifiers change nothing.
TEST(ReprParseTest, AcceptsHintsWithTheirSpans) {
  check_parse_cases({
      {"", "Rust: "},
      {"#[repr()]", "Rust: #[repr()]"},
      {"#[repr(C,)]", "C: #[repr(«C»,)]"},
      {"#[repr(Rust)]", "Rust: #[repr(«Rust»)]"},
      {"#[repr(r#C)]", "C: #[repr(«r#C»)]"},
      {"#[r#repr(C)]", "C: #[r#repr(«C»)]"},
      {"#[repr(transparent)]", "transparent: #[repr(«transparent»)]"},
      {"#[repr(packed)]", "Rust + packed(1): #[repr(‹packed›)]",
       "unsupported: #[repr(«packed»)]"},
      {"#[repr(C, packed(2))]", "C + packed(2): #[repr(«C», ‹packed(2)›)]",
       "unsupported: #[repr(C, «packed(2)»)]"},
      {"#[repr(packed(2), C)]", "C + packed(2): #[repr(‹packed(2)›, «C»)]",
       "unsupported: #[repr(«packed(2)», C)]"},
      {"#[repr(C, align(8))]", "C + align(8): #[repr(«C», ‹align(8)›)]"},
      {"#[repr(C)] #[repr(align(4))]",
       "C + align(4): #[repr(«C»)] #[repr(‹align(4)›)]"},
      {"#[repr(u8, align(2))]", "unsupported: #[repr(«u8», align(2))]",
       "u8 + align(2): #[repr(«u8», ‹align(2)›)]",
       "u8 + align(2): #[repr(«u8», ‹align(2)›)]"},
      {"#[repr(u16, packed(2))]", "unsupported: #[repr(«u16», packed(2))]",
       "unsupported: #[repr(u16, «packed(2)»)]",
       "u16 + packed(2): #[repr(«u16», ‹packed(2)›)]"},
  });
}

// The argument may use another radix, an integer suffix, any of the three delimiters, or invisible
// groups, even nested ones. The outcome shows the plain number while the mark keeps the source
// spelling. The largest value accepted here is 2147483648, which is 2 to the power of 31.
TEST(ReprParseTest, ReadsTheValueOfPackedAndAlign) {
  check_parse_cases({
      {"#[repr(align(8u64))]", "Rust + align(8): #[repr(‹align(8u64)›)]"},
      {"#[repr(align(0x10))]", "Rust + align(16): #[repr(‹align(0x10)›)]"},
      {"#[repr(align(0b100))]", "Rust + align(4): #[repr(‹align(0b100)›)]"},
      {"#[repr(align[8])]", "Rust + align(8): #[repr(‹align[8]›)]"},
      {"#[repr(align{1})]", "Rust + align(1): #[repr(‹align{1}›)]"},
      {"#[repr(align(2147483648))]",
       "Rust + align(2147483648): #[repr(‹align(2147483648)›)]"},
      {"#[repr(packed(1))]", "Rust + packed(1): #[repr(‹packed(1)›)]",
       "unsupported: #[repr(«packed(1)»)]"},
      {"#[repr(packed(0x8u32))]", "Rust + packed(8): #[repr(‹packed(0x8u32)›)]",
       "unsupported: #[repr(«packed(0x8u32)»)]"},
      // A macro's `$n:literal`, `$e:expr` or `$m:meta`.
      {"#[repr(align(@(8)))]", "Rust + align(8): #[repr(‹align(@(8))›)]"},
      {"#[repr(C, packed(@(@(2))))]",
       "C + packed(2): #[repr(«C», ‹packed(@(@(2)))›)]",
       "unsupported: #[repr(C, «packed(@(@(2)))»)]"},
      // The group carries the span of its parenthesis, past the `@`.
      {"#[repr(@(align(4)))]", "Rust + align(4): #[repr(@‹(align(4))›)]"},
  });
}

// Only a list attribute whose path is the single word `repr` counts. A bare `#[repr]`, a
// name-value form, a qualified path such as `core::repr` and a different capitalization are
// ignored without an error, and the result stays the default `Rust`.
TEST(ReprParseTest, PassesOverOtherAttributes) {
  check_parse_cases({
      {"#[repr]", "Rust: #[repr]"},
      {"#[repr = \"C\"]", "Rust: #[repr = \"C\"]"},
      {"#[doc = \"C\"]", "Rust: #[doc = \"C\"]"},
      {"/** x */ #[repr(C)]", "C: /** x */ #[repr(«C»)]"},
      {"#[doc(packed)] #[derive(C)] #[quarvel(u8)]",
       "Rust: #[doc(packed)] #[derive(C)] #[quarvel(u8)]"},
      {"#[::repr(C)] #[core::repr(u8)] #[Repr(c)]",
       "Rust: #[::repr(C)] #[core::repr(u8)] #[Repr(c)]"},
  });
}

// Hint words are case-sensitive, single words. A word that takes no argument is refused with one,
// even with empty delimiters, and `align` is refused without one. Bare `packed` is valid, but
// `packed()` is not. A list with a missing comma, such as `C u8`, does not split into hints and is
// marked as a whole.
TEST(ReprParseTest, RefusesUnrecognizedHints) {
  check_parse_cases({
      {"#[repr(,)]", "unrecognized: #[repr(«,»)]"},
      {"#[repr(C u8)]", "unrecognized: #[repr(«C u8»)]"},
      {"#[repr(c)]", "unrecognized: #[repr(«c»)]"},
      {"#[repr(rust)]", "unrecognized: #[repr(«rust»)]"},
      {"#[repr(Transparent)]", "unrecognized: #[repr(«Transparent»)]"},
      {"#[repr(U8)]", "unrecognized: #[repr(«U8»)]"},
      {"#[repr(::C)]", "unrecognized: #[repr(«::C»)]"},
      {"#[repr(core::C)]", "unrecognized: #[repr(«core::C»)]"},
      {"#[repr(align = 8)]", "unrecognized: #[repr(«align = 8»)]"},
      {"#[repr(packed = 2)]", "unrecognized: #[repr(«packed = 2»)]"},
      {"#[repr(C(1))]", "unrecognized: #[repr(«C(1)»)]"},
      {"#[repr(u8())]", "unrecognized: #[repr(«u8()»)]"},
      {"#[repr(transparent[])]", "unrecognized: #[repr(«transparent[]»)]"},
      {"#[repr(Rust())]", "unrecognized: #[repr(«Rust()»)]"},
      {"#[repr(align)]", "unrecognized: #[repr(«align»)]"},
      {"#[repr(C, packed())]", "unrecognized: #[repr(C, «packed()»)]"},
  });
}

// A value must be a power of two that fits 32 bits. 3 and 6 fail the first condition, as does
// 4294967295, which does fit; 4294967296 is a power of two but one too large. 18446744073709551616
// exceeds even 64 bits and must still give this error. Visible parentheses around the number are
// refused, unlike an invisible group holding a single literal. The mark always covers the whole
// hint, not just its argument.
TEST(ReprParseTest, RefusesBadPackedAndAlignValues) {
  check_parse_cases({
      {"#[repr(align(3))]", "unrecognized: #[repr(«align(3)»)]"},
      {"#[repr(align(0))]", "unrecognized: #[repr(«align(0)»)]"},
      {"#[repr(packed(0))]", "unrecognized: #[repr(«packed(0)»)]"},
      {"#[repr(packed(6))]", "unrecognized: #[repr(«packed(6)»)]"},
      {"#[repr(align(-8))]", "unrecognized: #[repr(«align(-8)»)]"},
      {"#[repr(align(4294967296))]",
       "unrecognized: #[repr(«align(4294967296)»)]"},
      {"#[repr(align(4294967295))]",
       "unrecognized: #[repr(«align(4294967295)»)]"},
      {"#[repr(align(18446744073709551616))]",
       "unrecognized: #[repr(«align(18446744073709551616)»)]"},
      {"#[repr(align(1.0))]", "unrecognized: #[repr(«align(1.0)»)]"},
      {"#[repr(align(\"8\"))]", "unrecognized: #[repr(«align(\"8\")»)]"},
      {"#[repr(align('8'))]", "unrecognized: #[repr(«align('8')»)]"},
      {"#[repr(align(4, 8))]", "unrecognized: #[repr(«align(4, 8)»)]"},
      {"#[repr(align(8,))]", "unrecognized: #[repr(«align(8,)»)]"},
      {"#[repr(align((8)))]", "unrecognized: #[repr(«align((8))»)]"},
      {"#[repr(align(@(8 8)))]", "unrecognized: #[repr(«align(@(8 8))»)]"},
      {"#[repr(align(@(-8)))]", "unrecognized: #[repr(«align(@(-8))»)]"},
      {"#[repr(align(@((8))))]", "unrecognized: #[repr(«align(@((8)))»)]"},
      {"#[repr(align(N))]", "unrecognized: #[repr(«align(N)»)]"},
  });
}

// Two hints of one category conflict even when they are equal, and the mark runs from the first to
// the second, across attributes if need be. `transparent` differs: a repeated one is marked at the
// second occurrence, and one beside other hints is marked itself, wherever it stands. A hint the
// instance does not support is reported as such before a conflict is considered, so `C, u8` is
// unsupported for a record but a conflict for an enum.
TEST(ReprParseTest, RefusesConflictingAndUnsupportedHints) {
  check_parse_cases({
      {"#[repr(C, C)]", "conflict: #[repr(«C, C»)]"},
      {"#[repr(C)] #[repr(C)]", "conflict: #[repr(«C)] #[repr(C»)]"},
      {"#[repr(C, Rust)]", "conflict: #[repr(«C, Rust»)]"},
      {"#[repr(align(2), align(4))]",
       "conflict: #[repr(«align(2), align(4)»)]"},
      {"#[repr(packed, align(4))]", "conflict: #[repr(«packed, align(4)»)]",
       "unsupported: #[repr(«packed», align(4))]"},
      {"#[repr(transparent, transparent)]",
       "conflict: #[repr(transparent, «transparent»)]"},
      {"#[repr(transparent, C)]", "conflict: #[repr(«transparent», C)]"},
      {"#[repr(C, transparent)]", "conflict: #[repr(C, «transparent»)]"},
      {"#[repr(transparent)] #[repr(Rust)]",
       "conflict: #[repr(«transparent»)] #[repr(Rust)]"},
      {"#[repr(transparent, align(4))]",
       "conflict: #[repr(«transparent», align(4))]"},
      {"#[repr(u8)]", "unsupported: #[repr(«u8»)]", "u8: #[repr(«u8»)]",
       "u8: #[repr(«u8»)]"},
      {"#[repr(C, u8)]", "unsupported: #[repr(C, «u8»)]",
       "conflict: #[repr(«C, u8»)]", "conflict: #[repr(«C, u8»)]"},
      {"#[repr(u8, align(2), packed)]",
       "unsupported: #[repr(«u8», align(2), packed)]",
       "unsupported: #[repr(u8, align(2), «packed»)]",
       "conflict: #[repr(u8, «align(2), packed»)]"},
  });
}

// Attributes are taken one after the other, so a bad hint in the first is reported before a
// malformed list in the second. The same text can therefore fail differently per instance. With
// `packed, packed, u8`, a record stops at `u8` in the compound category; an enum accepts `u8` and
// then stops at the first `packed`; `AnyRepr` supports them all and reports the two `packed` as a
// conflict.
TEST(ReprParseTest, ReportsTheFirstProblemInOrder) {
  check_parse_cases({
      // Every hint is read before any category is formed.
      {"#[repr(align(3))] #[repr(transparent, transparent)]",
       "unrecognized: #[repr(«align(3)»)] #[repr(transparent, transparent)]"},
      {"#[repr(transparent, transparent)] #[repr(align(3))]",
       "unrecognized: #[repr(transparent, transparent)] #[repr(«align(3)»)]"},
      {"#[repr(C, C, c)]", "unrecognized: #[repr(C, C, «c»)]"},
      {"#[repr(c)] #[repr(,)]", "unrecognized: #[repr(«c»)] #[repr(,)]"},
      {"#[repr(,)] #[repr(c)]", "unrecognized: #[repr(«,»)] #[repr(c)]"},
      // A list that does not parse is reported before its hints are read.
      {"#[repr(c, C u8)]", "unrecognized: #[repr(«c, C u8»)]"},
      // A second `transparent` wins over both categories.
      {"#[repr(transparent, u8, transparent)]",
       "conflict: #[repr(transparent, u8, «transparent»)]"},
      {"#[repr(packed, packed, transparent, transparent)]",
       "conflict: #[repr(packed, packed, transparent, «transparent»)]"},
      // The compound category wins over the alignment category.
      {"#[repr(packed, packed, u8)]",
       "unsupported: #[repr(packed, packed, «u8»)]",
       "unsupported: #[repr(«packed», packed, u8)]",
       "conflict: #[repr(«packed, packed», u8)]"},
      {"#[repr(align(2), align(4), C, C)]",
       "conflict: #[repr(align(2), align(4), «C, C»)]"},
      // `transparent` beside other hints comes last.
      {"#[repr(transparent, u8)]", "unsupported: #[repr(transparent, «u8»)]",
       "conflict: #[repr(«transparent», u8)]",
       "conflict: #[repr(«transparent», u8)]"},
      {"#[repr(transparent, packed)]",
       "conflict: #[repr(«transparent», packed)]",
       "unsupported: #[repr(transparent, «packed»)]"},
      // Within a category the first problem wins, and a third hint is not
      // looked at once two have met.
      {"#[repr(C, Rust, u8)]", "conflict: #[repr(«C, Rust», u8)]"},
      {"#[repr(u8, C, C)]", "unsupported: #[repr(«u8», C, C)]",
       "conflict: #[repr(«u8, C», C)]", "conflict: #[repr(«u8, C», C)]"},
      // An unsupported hint is rejected even after a supported one.
      {"#[repr(align(2), packed)]", "conflict: #[repr(«align(2), packed»)]",
       "unsupported: #[repr(align(2), «packed»)]"},
  });
}

// Covers the case in which the usual mark from the first hint to the second cannot be formed.
TEST(ReprParseTest, ConflictFallsBackToTheLaterHintWhereSpansCannotJoin) {
  Parsed parsed = parse("#[repr(C, C)]");
  // Give the first `C` a span that cannot be joined to another.
  ASSERT_TRUE(parsed.attrs.at(0).meta.list[0].is_ident("C"));
  // A call-site span has no token index to start a range from. The error is therefore expected to
  // point at the second `C` alone, where the same text normally gives `«C, C»`.
  parsed.attrs[0].meta.list[0].set_span(Span::call_site());
  Result<RecordRepr> repr = RecordRepr::from_attrs(parsed.attrs);
  ASSERT_FALSE(repr);
  EXPECT_EQ(error_text(parsed, repr.error()), "conflict: #[repr(C, «C»)]");
}

// Takes each table entry from source word to `PrimitiveRepr` and back to text through both
// `repr_type_name` and `primitive_word`, so a swapped pair in any of these mappings fails.
TEST(ReprParseTest, ReadsEveryIntegerHint) {
  for (const auto& [word, prim] : kIntegers) {
    std::string attrs = "#[repr(" + std::string(word) + ")]";
    SCOPED_TRACE(attrs);
    Parsed parsed = parse(attrs);

    Result<EnumTypeRepr> repr = EnumTypeRepr::from_attrs(parsed.attrs);
    ASSERT_TRUE(repr) << repr.error().message();
    // The pointer is null when there is no integer hint, so this assertion must stop the test
    // before the dereference.
    ASSERT_NE(repr->get_primitive(), nullptr);
    EXPECT_EQ(*repr->get_primitive(), prim);
    EXPECT_EQ(repr->repr_type_name(), "repr(" + std::string(word) + ")");
    EXPECT_EQ(primitive_word(prim), word);

    // The same attributes must be refused for a record, whichever integer they name.
    Result<RecordRepr> record = RecordRepr::from_attrs(parsed.attrs);
    ASSERT_FALSE(record);
    EXPECT_EQ(record.error().message(), kUnsupported);
  }
}

// Raw hints are only read, not judged: `packed`, `packed(1)` and `align(4)` could not stand
// together in any instance, yet all are returned here. Bare `packed` also stays distinct from
// `packed(1)` at this level, although both mean a packing of 1 later on.
TEST(ReprParseTest, RawHintsFollowSourceOrderAcrossAttributes) {
  Parsed parsed =
      parse("#[repr(C)] #[doc = \"x\"] #[repr(packed, packed(1), align(4))]");
  auto raws = RawRepr::from_attrs(parsed.attrs);
  ASSERT_TRUE(raws);
  std::vector<RawRepr> hints;
  std::vector<std::string> spans;
  // Values and spans go into two parallel lists, so a failure tells whether a hint was misread or
  // merely misplaced.
  for (const Spanned<RawRepr>& raw : *raws) {
    hints.push_back(raw.value);
    spans.push_back(marked(parsed, {{raw.span}}));
  }
  EXPECT_EQ(
      hints,
      (std::vector<RawRepr>{
          {RawRepr::Kind::C, std::nullopt, std::nullopt},
          {RawRepr::Kind::PackedDefault, std::nullopt, std::nullopt},
          {RawRepr::Kind::PackedExplicit, NonZeroU32::make(1), std::nullopt},
          {RawRepr::Kind::Align, NonZeroU32::make(4), std::nullopt},
      }));
  EXPECT_EQ(
      spans,
      (std::vector<std::string>{
          "#[repr(«C»)] #[doc = \"x\"] #[repr(packed, packed(1), align(4))]",
          "#[repr(C)] #[doc = \"x\"] #[repr(«packed», packed(1), align(4))]",
          "#[repr(C)] #[doc = \"x\"] #[repr(packed, «packed(1)», align(4))]",
          "#[repr(C)] #[doc = \"x\"] #[repr(packed, packed(1), «align(4)»)]",
      }));
}

// ---- Queries ----------------------------------------------------------------

// What the `Unaligned` check says: "ok" or the error with its span.
template <class Instance>
std::string unaligned_check(const Parsed& parsed, const Instance& repr) {
  // Success carries no value, so "ok" is all there is to report; a failure is turned into text
  // with its span marked.
  Result<void> check = repr.unaligned_validate_no_align_gt_1();
  if (check) return "ok";
  std::string text =
      marked(parsed, {{range(check.error().start(), check.error().end())}});
  // A wrong message is reported along with its span, so it cannot pass for the expected refusal.
  if (check.error().message() != kAlignGt1) {
    return "unexpected message \"" + check.error().message() + "\": " + text;
  }
  return "refused: " + text;
}

// `align(N)` with its span in «», or "none".
template <class Instance>
std::string align_of(const Parsed& parsed, const Instance& repr) {
  // Only alignment is reported; a packed type gives "none". The number is the parsed value and the
  // mark shows the source, so `align(0x10)` gives "16: #[repr(«align(0x10)»)]".
  std::optional<Spanned<NonZeroU32>> align = repr.get_align();
  if (!align) return "none";
  return std::to_string(align->value.get()) + ": " +
         marked(parsed, {{align->span}});
}

// One row holds an attribute text and the expected answer to each query on the resulting
// `RecordRepr`.
struct RecordQueryCase {
  std::string_view attrs;
  bool is_transparent;
  bool is_c;
  uint32_t packed;  // 0 for none
  bool is_packed_1;
  std::string_view align;
  bool is_align_gt_1;
  std::string_view unaligned;
};

// The `align(1)` row is the boundary case: the alignment is reported by `get_align`, but it is not
// greater than 1, so the `Unaligned` check passes. With `align(2)` the check refuses and points at
// the hint. Packing passes at either value, since the check looks only for raised alignment.
TEST(ReprQueryTest, RecordRepr) {
  const RecordQueryCase cases[] = {
      {"", false, false, 0, false, "none", false, "ok"},
      {"#[repr(C, packed)]", false, true, 1, true, "none", false, "ok"},
      {"#[repr(packed(1))]", false, false, 1, true, "none", false, "ok"},
      {"#[repr(C, packed(2))]", false, true, 2, false, "none", false, "ok"},
      {"#[repr(C, align(1))]", false, true, 0, false,
       "1: #[repr(C, «align(1)»)]", false, "ok"},
      {"#[repr(C, align(2))]", false, true, 0, false,
       "2: #[repr(C, «align(2)»)]", true, "refused: #[repr(C, «align(2)»)]"},
      {"#[repr(align(0x10))]", false, false, 0, false,
       "16: #[repr(«align(0x10)»)]", true, "refused: #[repr(«align(0x10)»)]"},
      {"#[repr(transparent)]", true, false, 0, false, "none", false, "ok"},
  };
  for (const RecordQueryCase& c : cases) {
    SCOPED_TRACE(c.attrs);
    Parsed parsed = parse(c.attrs);
    Result<RecordRepr> repr = RecordRepr::from_attrs(parsed.attrs);
    ASSERT_TRUE(repr) << repr.error().message();
    EXPECT_EQ(repr->is_transparent(), c.is_transparent);
    EXPECT_EQ(repr->is_c(), c.is_c);
    // Null means no packing and is mapped to 0, a value a `NonZeroU32` cannot hold, so the two
    // cases cannot be confused.
    const NonZeroU32* packed = repr->get_packed();
    EXPECT_EQ(packed ? packed->get() : 0, c.packed);
    EXPECT_EQ(repr->is_packed_1(), c.is_packed_1);
    EXPECT_EQ(align_of(parsed, *repr), c.align);
    EXPECT_EQ(repr->is_align_gt_1(), c.is_align_gt_1);
    EXPECT_EQ(unaligned_check(parsed, *repr), c.unaligned);
  }
}

// One row per attribute text, as for records, but with the integer queries in place of the packing
// ones, because enums refuse packing.
struct EnumQueryCase {
  std::string_view attrs;
  bool is_c;
  bool is_primitive;
  bool is_u8;
  bool is_i8;
  std::string_view align;
  std::string_view unaligned;
  std::string_view type_name;
};

// `repr_type_name` gives only the compound part: `C, align(4)` is named "repr(C)". The `u16` row
// shows an integer representation that is neither `u8` nor `i8`, and the `align(1), i8` row shows
// that the order of hints does not matter.
TEST(ReprQueryTest, EnumTypeRepr) {
  const EnumQueryCase cases[] = {
      {"", false, false, false, false, "none", "ok", "repr(Rust)"},
      {"#[repr(Rust)]", false, false, false, false, "none", "ok", "repr(Rust)"},
      {"#[repr(C)]", true, false, false, false, "none", "ok", "repr(C)"},
      {"#[repr(C, align(4))]", true, false, false, false,
       "4: #[repr(C, «align(4)»)]", "refused: #[repr(C, «align(4)»)]",
       "repr(C)"},
      {"#[repr(u8, align(2))]", false, true, true, false,
       "2: #[repr(u8, «align(2)»)]", "refused: #[repr(u8, «align(2)»)]",
       "repr(u8)"},
      {"#[repr(align(1), i8)]", false, true, false, true,
       "1: #[repr(«align(1)», i8)]", "ok", "repr(i8)"},
      {"#[repr(u16)]", false, true, false, false, "none", "ok", "repr(u16)"},
      {"#[repr(transparent)]", false, false, false, false, "none", "ok",
       "repr(transparent)"},
  };
  for (const EnumQueryCase& c : cases) {
    SCOPED_TRACE(c.attrs);
    Parsed parsed = parse(c.attrs);
    Result<EnumTypeRepr> repr = EnumTypeRepr::from_attrs(parsed.attrs);
    ASSERT_TRUE(repr) << repr.error().message();
    EXPECT_EQ(repr->is_c(), c.is_c);
    EXPECT_EQ(repr->is_primitive(), c.is_primitive);
    EXPECT_EQ(repr->is_u8(), c.is_u8);
    EXPECT_EQ(repr->is_i8(), c.is_i8);
    EXPECT_EQ(align_of(parsed, *repr), c.align);
    EXPECT_EQ(unaligned_check(parsed, *repr), c.unaligned);
    EXPECT_EQ(repr->repr_type_name(), c.type_name);
  }
}

// The refusal depends on the compound part alone: an added `align(2)` does not matter, and an
// implied `Rust` is refused just like a written one.
TEST(ReprQueryTest, OnlyCAndIntegerEnumsEscapeTheLayoutRefusal) {
  const std::string_view kNeedsCOrInt =
      "must have #[repr(C)] or #[repr(Int)] attribute in order to guarantee "
      "this type's memory layout";
  const std::pair<std::string_view, bool> cases[] = {
      {"#[repr(C)]", false},
      {"#[repr(i64)]", false},
      {"#[repr(u8, align(2))]", false},
      {"", true},
      {"#[repr(Rust)]", true},
      {"#[repr(transparent)]", true},
  };
  for (const auto& [attrs, refused] : cases) {
    SCOPED_TRACE(attrs);
    Parsed parsed = parse(attrs);
    Result<EnumTypeRepr> repr = EnumTypeRepr::from_attrs(parsed.attrs);
    ASSERT_TRUE(repr) << repr.error().message();
    // The refusal can be placed at a given span or over a run of tokens. Both forms must agree on
    // whether to refuse and on the message, and differ only in where the error points.
    std::optional<ExpansionError> at_call_site =
        refusal_unless_c_or_int(*repr, Span::call_site());
    std::optional<ExpansionError> over_item =
        refusal_unless_c_or_int(*repr, parsed.lexed.tokens);
    ASSERT_EQ(at_call_site.has_value(), refused);
    ASSERT_EQ(over_item.has_value(), refused);
    // An accepted enum has no error to inspect, and both optionals are dereferenced below.
    if (!refused) continue;
    EXPECT_EQ(at_call_site->message(), kNeedsCOrInt);
    EXPECT_EQ(at_call_site->start(), Span::call_site());
    EXPECT_EQ(at_call_site->end(), Span::call_site());
    EXPECT_EQ(over_item->message(), kNeedsCOrInt);
    // Over tokens, the error starts at the first token and ends at the last, which here takes in
    // the attributes and the dummy struct. The struct also guarantees that there is a first token
    // when a row has no attributes.
    EXPECT_EQ(over_item->start(), parsed.lexed.tokens[0].span());
    EXPECT_EQ(over_item->end(),
              parsed.lexed.tokens[parsed.lexed.tokens.size() - 1].span());
  }
}

// Packing and alignment share one slot in the compound representation, yet each getter must answer
// only for its own kind and report nothing for the other.
TEST(ReprQueryTest, AnyReprKeepsPackingAndAlignmentApart) {
  Parsed packed = parse("#[repr(u16, packed(2))]");
  Result<AnyRepr> repr = AnyRepr::from_attrs(packed.attrs);
  ASSERT_TRUE(repr) << repr.error().message();
  ASSERT_NE(repr->get_packed(), nullptr);
  EXPECT_EQ(repr->get_packed()->get(), 2u);
  EXPECT_EQ(align_of(packed, *repr), "none");
  ASSERT_NE(repr->get_primitive(), nullptr);
  EXPECT_EQ(*repr->get_primitive(), PrimitiveRepr::U16);

  // The result variable is reused, but its spans now index the tokens of `aligned`, so marks have
  // to be drawn with that value and no longer with `packed`.
  Parsed aligned = parse("#[repr(align(4))]");
  repr = AnyRepr::from_attrs(aligned.attrs);
  ASSERT_TRUE(repr) << repr.error().message();
  EXPECT_EQ(repr->get_packed(), nullptr);
  EXPECT_EQ(align_of(aligned, *repr), "4: #[repr(«align(4)»)]");
}

// ---- Re-emission ------------------------------------------------------------

std::vector<TokenKind> kinds(const TokenStream& tokens) {
  // Reduces a stream to its token kinds, leaving texts and spans out of the comparison.
  std::vector<TokenKind> out;
  for (const Token& token : tokens.tokens()) out.push_back(token.kind());
  return out;
}

// Each rendered attribute as `<text> @ <attributes with its span in «»>`;
// every token of an attribute must carry one span.
std::vector<std::string> rendered_attributes(const Parsed& parsed,
                                             const TokenStream& out) {
  std::vector<std::string> attributes;
  // The loop has no step of its own: each pass consumes one attribute and moves `i` to its end.
  // For `#[repr(C)]` that is seven tokens, with delimiters counted singly, so the next attribute
  // starts at index 7.
  for (size_t i = 0; i < out.size();) {
    // `#` and the bracket group.
    size_t bracket = out.tree_end(i);
    // The first step passes the `#`, the second the whole bracket group. If the stream ends after
    // the `#`, the guard avoids asking for a tree past the end, and the fragment is still shown.
    size_t end = bracket < out.size() ? out.tree_end(bracket) : bracket;
    TokenStream attribute = out.slice(i, end);
    // The span of the `#` stands for the attribute as a whole; the loop below checks that the
    // other tokens agree with it.
    std::string where = marked(parsed, {{attribute[0].span()}});
    for (const Token& token : attribute.tokens()) {
      // A single differing token replaces the location by a phrase that no expectation contains,
      // so the comparison fails.
      if (token.span() != attribute[0].span())
        where = "tokens at several spans";
    }
    attributes.push_back(to_string(attribute) + " @ " + where);
    i = end;
  }
  return attributes;
}

// Hand-written attribute text as `rendered_attributes` shows it.
std::string expected_attribute(std::string_view text, std::string_view at) {
  // The expected text goes through the lexer and `to_string`, just like the rendered tokens, so
  // both sides get the same spacing. The fallback has no " @ " and hence equals no rendered entry.
  auto lexed = lex_source(text);
  if (!lexed) return "bad expectation";
  return to_string(lexed->tokens) + " @ " + std::string(at);
}

// One row pairs an attribute text with the attributes that should be written for it, in output
// order.
struct RenderCase {
  std::string_view attrs;
  // Pairs of an attribute's text and where its tokens point (an unmarked
  // text: the call site).
  std::vector<std::pair<std::string_view, std::string_view>> attributes;
};

// The compound part is written first and the alignment part second, whatever the source order:
// `packed(2), C` comes out as `C`, then `packed(2)`. An implied `Rust` is written too, at the call
// site. Arguments are normalized, so `0x10` becomes `16`, `8u32` becomes `8`, and bare `packed`
// becomes `packed(1)`, while the span still points at the hint as written.
TEST(ReprRenderTest, RecordReprRendersOneAttributePerPart) {
  const RenderCase cases[] = {
      {"", {{"#[repr(Rust)]", ""}}},
      {"#[repr(Rust)]", {{"#[repr(Rust)]", "#[repr(«Rust»)]"}}},
      {"#[repr(transparent)]",
       {{"#[repr(transparent)]", "#[repr(«transparent»)]"}}},
      {"#[repr(C, packed)]",
       {{"#[repr(C)]", "#[repr(«C», packed)]"},
        {"#[repr(packed(1))]", "#[repr(C, «packed»)]"}}},
      {"#[repr(packed(2), C)]",
       {{"#[repr(C)]", "#[repr(packed(2), «C»)]"},
        {"#[repr(packed(2))]", "#[repr(«packed(2)», C)]"}}},
      {"#[repr(align(8))]",
       {{"#[repr(Rust)]", "#[repr(align(8))]"},
        {"#[repr(align(8))]", "#[repr(«align(8)»)]"}}},
      {"#[repr(align(0x10))]",
       {{"#[repr(Rust)]", "#[repr(align(0x10))]"},
        {"#[repr(align(16))]", "#[repr(«align(0x10)»)]"}}},
      {"#[repr(packed(8u32))]",
       {{"#[repr(Rust)]", "#[repr(packed(8u32))]"},
        {"#[repr(packed(8))]", "#[repr(«packed(8u32)»)]"}}},
  };
  for (const RenderCase& c : cases) {
    SCOPED_TRACE(c.attrs);
    Parsed parsed = parse(c.attrs);
    Result<RecordRepr> repr = RecordRepr::from_attrs(parsed.attrs);
    ASSERT_TRUE(repr) << repr.error().message();
    TokenStream out;
    repr->render_tokens(out);

    std::vector<std::string> expected;
    std::string expected_text;
    for (const auto& [text, at] : c.attributes) {
      expected.push_back(expected_attribute(text, at));
      // The texts are also joined, so that the kinds of the whole output can be checked in one
      // comparison.
      expected_text += std::string(text) + " ";
    }
    EXPECT_EQ(rendered_attributes(parsed, out), expected);
    // Equal text does not prove equal tokens, so the kinds are compared as well with those the
    // lexer gives for the expected attributes.
    EXPECT_EQ(kinds(out), kinds(lex_source(expected_text)->tokens));
  }
}

// Renders only the compound part, so an `align` hint in the source leaves no attribute in the
// output.
TEST(ReprRenderTest, CompoundPartOfAnEnumRendersWithItsSpan) {
  const RenderCase cases[] = {
      {"", {{"#[repr(Rust)]", ""}}},
      {"#[repr(C, align(2))]", {{"#[repr(C)]", "#[repr(«C», align(2))]"}}},
      {"#[repr(align(2), i64)]",
       {{"#[repr(i64)]", "#[repr(align(2), «i64»)]"}}},
      {"#[repr(usize)]", {{"#[repr(usize)]", "#[repr(«usize»)]"}}},
  };
  for (const RenderCase& c : cases) {
    SCOPED_TRACE(c.attrs);
    Parsed parsed = parse(c.attrs);
    Result<EnumTypeRepr> repr = EnumTypeRepr::from_attrs(parsed.attrs);
    ASSERT_TRUE(repr) << repr.error().message();
    TokenStream out;
    // None of the rows is `transparent`, so `compound()` can be dereferenced here; a transparent
    // row would need a separate path.
    render_tokens(repr->compound()->repr, out);
    // Only the first pair of a row is read, as the compound part yields exactly one attribute.
    const auto& [text, at] = c.attributes.at(0);
    EXPECT_EQ(rendered_attributes(parsed, out),
              std::vector<std::string>{expected_attribute(text, at)});
  }
}

}  // namespace
}  // namespace qv::repr
