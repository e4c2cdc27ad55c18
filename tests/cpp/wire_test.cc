/*
 * Tests the byte format that carries token streams in and out of the macro library, and the C
 * entry points that use it. Input records hold no spans, so the decoder numbers tokens by
 * position; output records end in a span, except for text runs and references to input groups,
 * which stand for several tokens at once. The tests compare hand-written bytes, round trips and
 * damaged buffers, turning streams into strings through `describe` and output bytes into record
 * lists through `records`. The ABI tests then send the same encodings through `quarvel_expand` and
 * look for errors inside the returned tokens.
 */
#include "abi/wire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "abi/abi.h"
#include "platform/error.h"
#include "platform/lexer.h"
#include "platform/token.h"

namespace qv::wire {
namespace {

using Bytes = std::vector<uint8_t>;

// Leaves `lo` and `hi` out for call-site and mixed-site spans, as the output format does not carry
// them for those kinds.
std::string describe(Span span) {
  switch (span.kind) {
    case Span::Kind::CallSite:
      return "@call";
    case Span::Kind::MixedSite:
      return "@mixed";
    case Span::Kind::Input:
      break;
  }
  std::string out = "@";
  out += std::to_string(span.lo);
  out += "..";
  out += std::to_string(span.hi);
  return out;
}

// Every field of every token, so that two streams compare in full.
std::vector<std::string> describe(const TokenStream& tokens) {
  std::vector<std::string> out;
  for (const Token& t : tokens.tokens()) {
    std::string d;
    switch (t.kind()) {
      case TokenKind::Ident:
        d = std::string(t.raw() ? "ident r#" : "ident ") +
            std::string(t.text());
        break;
      case TokenKind::Punct:
        d = std::string("punct ") + t.ch() +
            (t.spacing() == Spacing::Joint ? " joint" : " alone");
        break;
      case TokenKind::Literal:
        d = "literal " + std::string(t.text());
        break;
      case TokenKind::Open:
        // `inner_len` counts the tokens strictly between the open and its close, nested delimiters
        // included, so comparing it also checks how groups were matched up.
        d = "open " + std::to_string(static_cast<int>(t.delimiter())) +
            " inner " + std::to_string(t.inner_len());
        break;
      case TokenKind::Close:
        d = "close " + std::to_string(static_cast<int>(t.delimiter()));
        break;
    }
    out.push_back(d + " " + describe(t.span()));
  }
  return out;
}

// Does not order its ends: `sample_stream` passes 4 and 1 to show that the format carries both
// numbers as they are.
constexpr Span input_range(uint32_t lo, uint32_t hi) {
  return Span{Span::Kind::Input, lo, hi};
}

// Every token shape: raw and plain identifiers (one not ASCII), joint and
// lone punctuation, literals, all four delimiters, nesting and empty groups,
// and spans of every kind.
TokenStream sample_stream() {
  // Built from the inside out, because `push_group` takes the finished contents of a group.
  TokenStream bracket;
  bracket.push_literal("\"a\\n\"", input_range(7, 7));
  TokenStream none_group;
  none_group.push_ident("Vec", Span::mixed_site());
  TokenStream paren;
  paren.push_punct('\'', Spacing::Joint, input_range(3, 3));
  paren.push_ident("a", input_range(4, 4));
  paren.push_group(Delimiter::Bracket, bracket, input_range(5, 9));
  paren.push_group(Delimiter::None, none_group, Span::call_site());
  TokenStream out;
  out.push_ident("type", input_range(0, 0), /*raw=*/true);
  out.push_ident("größe", Span::call_site());
  out.push_group(Delimiter::Parenthesis, paren, input_range(2, 12));
  out.push_puncts("::", Span::mixed_site());
  out.push_group(Delimiter::Brace, TokenStream(), input_range(4, 1));
  // The largest 32-bit value in both ends checks that no span bits are lost on the way.
  out.push_literal("-1_000u64", input_range(0xffffffff, 0xffffffff));
  return out;
}

TEST(WireTest, DecodesHandWrittenInputWithNumberedSpans) {
  // r#type ( 'a "x" ) [ ]
  const Bytes bytes = {
      0, 1,    4, 0, 0, 0,   't', 'y', 'p', 'e',  // r#type
      3, 0,                                       // (
      1, '\'', 1,                                 // ' joint
      0, 0,    1, 0, 0, 0,   'a',                 // a
      2, 3,    0, 0, 0, '"', 'x', '"',            // "x"
      4,                                          // )
      3, 2,                                       // [
      4,                                          // ]
  };
  // The decoder gives each token its index as both ends of its span. Closing delimiters count too,
  // so the final `]`, the eighth token, gets 7..7.
  Result<TokenStream> tokens = decode_input(bytes);
  ASSERT_TRUE(tokens) << tokens.error().message();
  EXPECT_EQ(describe(*tokens), (std::vector<std::string>{
                                   "ident r#type @0..0",
                                   "open 0 inner 3 @1..1",
                                   "punct ' joint @2..2",
                                   "ident a @3..3",
                                   "literal \"x\" @4..4",
                                   "close 0 @5..5",
                                   "open 2 inner 0 @6..6",
                                   "close 2 @7..7",
                               }));
}

TEST(WireTest, EncodesOutputWithSpansAfterEachToken) {
  TokenStream inner;
  inner.push_literal("1", Span::call_site());
  TokenStream tokens;
  tokens.push_ident("x", Span::call_site());
  tokens.push_punct(',', Spacing::Alone, Span::mixed_site());
  tokens.push_group(Delimiter::Brace, inner, input_range(2, 5));
  // A span is one kind byte, 0 for the call site and 1 for the mixed site; kind 2 is followed by
  // `lo` and `hi`, four little-endian bytes each. The close record names no delimiter, since the
  // open it matches already decides that, but it has a span of its own.
  const Bytes expected = {
      0, 0,   1, 0, 0, 0,   'x', 0,           // x @call
      1, ',', 0, 1,                           // , alone @mixed
      3, 1,   2, 2, 0, 0,   0,   5, 0, 0, 0,  // { @2..5
      2, 1,   0, 0, 0, '1', 0,                // 1 @call
      4, 2,   2, 0, 0, 0,   5,   0, 0, 0,     // } @2..5
  };
  EXPECT_EQ(encode_output(tokens), expected);
}

TEST(WireTest, OutputRoundTripKeepsEveryTokenAndSpan) {
  TokenStream sample = sample_stream();
  Result<TokenStream> decoded = decode_output(encode_output(sample));
  ASSERT_TRUE(decoded) << decoded.error().message();
  EXPECT_EQ(describe(*decoded), describe(sample));
}

TEST(WireTest, InputRoundTripNumbersTokensInOrder) {
  TokenStream sample = sample_stream();
  Result<TokenStream> decoded = decode_input(encode_input(sample));
  ASSERT_TRUE(decoded) << decoded.error().message();
  // Encoding for input drops the sample's own spans, so the expected stream is the sample with
  // each span replaced by the token's index.
  TokenStream renumbered = sample;
  for (size_t i = 0; i < renumbered.size(); ++i) {
    renumbered[i].set_span(Span::input(static_cast<uint32_t>(i)));
  }
  EXPECT_EQ(describe(*decoded), describe(renumbered));
}

TEST(WireTest, DeepNestingDecodesWithoutRecursion) {
  // Deep enough that a decoder calling itself for each group could run out of stack. The stream
  // has 100000 opens, one identifier and 100000 closes, 200001 tokens in all; the outermost group
  // holds all but its own two delimiters, 199999, and the innermost holds one.
  constexpr size_t kDepth = 100000;
  Bytes bytes;
  for (size_t i = 0; i < kDepth; ++i) bytes.insert(bytes.end(), {3, 0});
  bytes.insert(bytes.end(), {0, 0, 1, 0, 0, 0, 'x'});
  for (size_t i = 0; i < kDepth; ++i) bytes.push_back(4);
  Result<TokenStream> tokens = decode_input(bytes);
  ASSERT_TRUE(tokens) << tokens.error().message();
  ASSERT_EQ(tokens->size(), 2 * kDepth + 1);
  EXPECT_EQ((*tokens)[0].inner_len(), 2 * kDepth - 1);
  EXPECT_EQ((*tokens)[kDepth - 1].inner_len(), 1u);
  EXPECT_EQ((*tokens)[2 * kDepth].span(), Span::input(2 * kDepth));
  EXPECT_EQ(tokens->tree_count(), 1u);
}

// The output records of `bytes`: the source text of each `Text` record, and
// `*` for each single token.
std::vector<std::string> records(const Bytes& bytes) {
  // Walks the bytes without building tokens, to show which record form the encoder chose; decoding
  // alone would hide that. Expects complete records, as `encode_output` writes them.
  std::vector<std::string> out;
  size_t i = 0;
  auto u32_at = [&](size_t at) {
    return static_cast<size_t>(bytes[at] | bytes[at + 1] << 8 |
                               bytes[at + 2] << 16 | bytes[at + 3] << 24);
  };
  while (i < bytes.size()) {
    uint8_t tag = bytes[i++];
    // A text record is a four-byte length and the text, with no span after it: its tokens are all
    // at the call site.
    if (tag == 5) {
      size_t len = u32_at(i);
      out.emplace_back(bytes.begin() + i + 4, bytes.begin() + i + 4 + len);
      i += 4 + len;
      continue;
    }
    // An input record is just the index of the group's opening token in the input.
    if (tag == 6) {
      out.push_back("input " + std::to_string(u32_at(i)));
      i += 4;
      continue;
    }
    out.push_back("*");
    // `i` is already past the tag. An identifier has a raw flag before its length, so the length
    // is read at `i + 1`; for `x` the step is 1 + 4 + 1 = 6 bytes. A close adds nothing here, as
    // its span follows the tag directly.
    if (tag == 0) i += 1 + 4 + u32_at(i + 1);
    if (tag == 1) i += 2;
    if (tag == 2) i += 4 + u32_at(i);
    if (tag == 3) i += 1;
    // `i` now stands on the span's kind byte: kind 2 takes nine bytes with its two numbers, the
    // others take one.
    i += bytes[i] == 2 ? 9 : 1;
  }
  return out;
}

// Puts all tokens at the call site, which a text record requires. Returns an empty stream on
// failure, because gtest's ASSERT macros cannot be used in a function that returns a value.
TokenStream lexed(std::string_view text) {
  Result<TokenStream> tokens = lex_with_span(text, Span::call_site());
  EXPECT_TRUE(tokens) << text;
  return tokens ? *tokens : TokenStream();
}

struct TextCase {
  const char* name;
  TokenStream tokens;
  std::vector<std::string> records;
};

// A token of `tokens` changed by `change`.
template <class Change>
TokenStream changed(TokenStream tokens, size_t index, Change change) {
  // `tokens` is a copy, so a stream such as `path` stays unchanged for its caller. The index
  // counts single tokens: `::` is two of them.
  change(tokens[index]);
  return tokens;
}

TEST(WireTest, CallSiteRunsTravelAsTextThatLexesBack) {
  const TokenStream path = lexed("::core::marker::Copy");
  auto joint = [](Token& t) { t.set_spacing(Spacing::Joint); };
  // In these cases runs of eight tokens travel as text, while the three and five tokens left
  // around the changed mark in `path` go one by one. A token also stays out of the text when its
  // spelling would not lex back to it: `-1` would return as a mark and a number, and two joined
  // slashes would start a comment.
  const std::vector<TextCase> cases = {
      {"marks, lifetimes, groups and literals",
       lexed("impl<'a> X for Y<'a> { fn f(&self) -> [u8; 4] { [0u8; 4] } }"),
       {" impl < 'a > X for Y < 'a > { fn f ( & self ) -> [ u8 ; 4 ] "
        "{ [ 0u8 ; 4 ] } }"}},
      {"raw identifiers and plain strings",
       lexed("r#type r#fn (\"a\\\"\\x7f\\n\", 1_000usize, 7i128, \"\")"),
       {" r#type r#fn ( \"a\\\"\\x7f\\n\" , 1_000usize , 7i128 , \"\" )"}},
      {"a mark that starts a script line",
       lexed("#![doc = \"x\"] fn f () {}"),
       {" #! [ doc = \"x\" ] fn f ( ) { }"}},
      {"shorter than a run", lexed("a :: b"), {"*", "*", "*", "*"}},
      {"a mixed-site token ends the run",
       changed(path, 3, [](Token& t) { t.set_span(Span::mixed_site()); }),
       std::vector<std::string>(9, "*")},
      {"a group holding an input span is opened token by token",
       changed(lexed("{ a b c d e f g h i j k l m n o p q }"), 9,
               [](Token& t) { t.set_span(Span::input(0)); }),
       {"*", " a b c d e f g h", "*", " j k l m n o p q", "*"}},
      {"a joint mark before an identifier is cut",
       changed(lexed("a b c d e f g h # i"), 8, joint),
       {" a b c d e f g h", "*", "*"}},
      {"a joint mark before a lifetime is cut",
       changed(lexed("a b c d e f g h & 'i"), 8, joint),
       {" a b c d e f g h", "*", "*", "*"}},
      {"no comment is formed",
       changed(lexed("a b c d e f g h / / i"), 8, joint),
       {" a b c d e f g h", "*", "*", "*"}},
      {"a lone quote",
       changed(lexed("a b c d e f g h 'i"), 8,
               [](Token& t) { t.set_spacing(Spacing::Alone); }),
       {" a b c d e f g h", "*", "*"}},
      {"literals that are not plain",
       lexed("a b c d e f g h 1.5 'c' b\"x\" \"\\u{1}\" \"x\"y"),
       {" a b c d e f g h", "*", "*", "*", "*", "*"}},
      {"a negative literal",
       changed(lexed("a b c d e f g h 1"), 8,
               [](Token& t) { t = Token::literal("-1", t.span()); }),
       {" a b c d e f g h", "*"}},
      {"identifiers that cannot be written plainly",
       lexed("a b c d e f g h größe"),
       {" a b c d e f g h", "*"}},
      {"a raw name that cannot be raw",
       changed(lexed("a b c d e f g h self"), 8,
               [](Token& t) { t = Token::ident(t.text(), t.span(), true); }),
       {" a b c d e f g h", "*"}},
  };
  for (const TextCase& c : cases) {
    const Bytes bytes = encode_output(c.tokens);
    EXPECT_EQ(records(bytes), c.records) << c.name;
    Result<TokenStream> decoded = decode_output(bytes);
    ASSERT_TRUE(decoded) << c.name << ": " << decoded.error().message();
    // The record list shows the form chosen; this shows that the form loses nothing, spacing and
    // spans included.
    EXPECT_EQ(describe(*decoded), describe(c.tokens)) << c.name;
  }
}

TEST(WireTest, UndelimitedGroupsStayTokens) {
  TokenStream inner = lexed("a b c d e f g h");
  TokenStream tokens;
  // A group without delimiters has no spelling in source text, so its open and close need records
  // of their own, while the run inside can still be text.
  tokens.push_group(Delimiter::None, inner, Span::call_site());
  EXPECT_EQ(records(encode_output(tokens)),
            (std::vector<std::string>{"*", " a b c d e f g h", "*"}));
}

TEST(WireTest, GroupsCopiedFromTheInputTravelByIndex) {
  // struct S ( [ u8 ; 4 ] , ( u8 ) ) ;
  TokenStream input =
      *decode_input(encode_input(lexed("struct S([u8; 4], (u8));")));
  // Copies the whole group that opens at `begin`. Index 3 is the `[`, whose tree ends at 8, so the
  // copy holds the five tokens 3 to 7 with their input spans.
  auto copy = [&](size_t begin) {
    TokenStream out;
    out.append(input, begin, input.tree_end(begin));
    return out;
  };
  TokenStream respanned = copy(3);
  // The third token of the copy is `;`, whose span in the input is 5. With 9 it no longer matches
  // the input, so the group cannot be sent as an index.
  respanned[2].set_span(Span::input(9));
  TokenStream nested = copy(2);
  const std::vector<TextCase> cases = {
      {"a copy", copy(3), {"input 3"}},
      {"a copy whose close has the group's span",
       changed(copy(3), 4, [](Token& t) { t.set_span(Span::input(3)); }),
       {"input 3"}},
      {"a token at another span", respanned, {"*", "*", "*", "*", "*"}},
      {"a changed token",
       changed(copy(3), 3, [](Token& t) { t = Token::literal("5", t.span()); }),
       {"*", "*", "*", "*", "*"}},
      {"a group holding a group is opened",
       nested,
       {"*", "input 3", "*", "input 9", "*"}},
      {"an empty group", *decode_input(encode_input(lexed("()"))), {"*", "*"}},
  };
  for (const TextCase& c : cases) {
    // Both directions get the same `input`, since an index means nothing without the stream it
    // points into.
    const Bytes bytes = encode_output(c.tokens, input);
    EXPECT_EQ(records(bytes), c.records) << c.name;
    Result<TokenStream> decoded = decode_output(bytes, input);
    ASSERT_TRUE(decoded) << c.name << ": " << decoded.error().message();
    TokenStream expected = c.tokens;
    // A group sent as an index comes back as the input has it. In the case where the close was
    // given span 3, decoding therefore yields span 7 again, and the expected stream is the plain
    // copy.
    if (c.records.size() == 1) expected = copy(3);
    EXPECT_EQ(describe(*decoded), describe(expected)) << c.name;
  }
}

struct MalformedCase {
  const char* name;
  Bytes bytes;
};

TEST(WireTest, MalformedInputIsAnErrorAtTheCallSite) {
  // Tag 5 is unknown here although it marks text in the output format. The huge lengths check that
  // a length is held against the bytes that remain before it is used.
  const std::vector<MalformedCase> cases = {
      {"unknown kind", {5}},
      {"kind 255", {0xff}},
      {"raw flag 2", {0, 2, 0, 0, 0, 0}},
      {"length cut short", {0, 0, 1, 0}},
      {"text past the end", {0, 0, 5, 0, 0, 0, 'a'}},
      {"huge identifier length", {0, 0, 0xff, 0xff, 0xff, 0xff, 'a'}},
      {"huge literal length", {2, 0xff, 0xff, 0xff, 0x7f, '1'}},
      {"punct without spacing", {1, '+'}},
      {"spacing 2", {1, '+', 2}},
      {"letter as punct", {1, 'a', 0}},
      {"non-ASCII punct", {1, 0x80, 0}},
      {"nul punct", {1, 0, 0}},
      {"delimiter 4", {3, 4, 4}},
      {"open without delimiter", {3}},
      {"close without open", {4}},
      {"open without close", {3, 0}},
      {"one close too many", {3, 1, 4, 4}},
  };
  for (const MalformedCase& c : cases) {
    Result<TokenStream> tokens = decode_input(c.bytes);
    // Stops the test on an unexpected success, as there is then no error to read below.
    ASSERT_FALSE(tokens) << c.name;
    EXPECT_EQ(tokens.error().start(), Span::call_site()) << c.name;
    EXPECT_TRUE(tokens.error().message().starts_with("malformed token buffer"))
        << c.name << ": " << tokens.error().message();
  }
}

TEST(WireTest, EveryTruncationOfAGroupIsMalformed) {
  TokenStream outer;
  // The outer group makes every cut an error. Without it, a cut between two records could leave a
  // shorter but valid stream.
  outer.push_group(Delimiter::Brace, sample_stream(), Span::call_site());
  struct Direction {
    const char* name;
    Bytes full;
    // A plain function pointer, so `decode_output` goes through a lambda without captures that
    // passes the bytes alone, with no input stream.
    Result<TokenStream> (*decode)(std::span<const uint8_t>);
  };
  const Direction directions[] = {
      {"input", encode_input(outer), decode_input},
      {"output", encode_output(outer),
       [](std::span<const uint8_t> bytes) { return decode_output(bytes); }},
  };
  for (const Direction& d : directions) {
    // The full buffer must decode first; otherwise the failures of its prefixes would prove
    // nothing about truncation.
    ASSERT_TRUE(d.decode(d.full)) << d.name;
    // The empty prefix is the empty stream; every other one cuts the group.
    for (size_t len = 1; len < d.full.size(); ++len) {
      EXPECT_FALSE(d.decode({d.full.data(), len}))
          << d.name << " prefix of " << len << " bytes";
    }
  }
}

TEST(WireTest, MalformedOutputSpansAreErrors) {
  // Each token is complete up to its span, so the failure comes from reading the span itself.
  // Kinds end at 2, which makes 3 unknown.
  const std::vector<MalformedCase> cases = {
      {"missing span", {0, 0, 1, 0, 0, 0, 'x'}},
      {"unknown span kind", {0, 0, 1, 0, 0, 0, 'x', 3}},
      {"truncated lo", {0, 0, 1, 0, 0, 0, 'x', 2, 1, 0}},
      {"missing hi", {0, 0, 1, 0, 0, 0, 'x', 2, 1, 0, 0, 0}},
      {"close without its span", {3, 0, 0, 4}},
  };
  for (const MalformedCase& c : cases) {
    Result<TokenStream> tokens = decode_output(c.bytes);
    ASSERT_FALSE(tokens) << c.name;
    EXPECT_TRUE(tokens.error().message().starts_with("malformed token buffer"))
        << c.name << ": " << tokens.error().message();
  }
}

TEST(WireTest, MalformedOutputRecordsAreErrors) {
  const std::vector<MalformedCase> cases = {
      {"text cut short", {5, 3, 0, 0, 0, ' ', 'a'}},
      {"text that does not lex", {5, 2, 0, 0, 0, ' ', '"'}},
      {"text that closes a group it did not open",
       {3, 0, 0, 5, 1, 0, 0, 0, ')'}},
      {"input index cut short", {6, 0, 0}},
      {"input index past the input", {6, 9, 0, 0, 0}},
      {"input index of a token that opens no group", {6, 0, 0, 0, 0}},
  };
  // Index 0 is `x`, which opens no group, and index 9 lies beyond the four tokens. The `)` case
  // shows that a text record must balance on its own, even inside an open parenthesis.
  const TokenStream input = *decode_input(encode_input(lexed("x [y]")));
  for (const MalformedCase& c : cases) {
    Result<TokenStream> tokens = decode_output(c.bytes, input);
    ASSERT_FALSE(tokens) << c.name;
    EXPECT_TRUE(tokens.error().message().starts_with("malformed token buffer"))
        << c.name << ": " << tokens.error().message();
  }
}

// Calls the C ABI and decodes what it returns.
TokenStream call_abi(uint32_t macro_number, const Bytes& input) {
  // The library allocates the buffer and `quarvel_free` takes it back with the same length.
  // Decoding comes first, because it reads from that buffer. A status of 0 is expected even when
  // the macro fails, as the failure is then in the tokens.
  uint8_t* output = nullptr;
  size_t output_len = 0;
  EXPECT_EQ(quarvel_expand(macro_number, input.data(), input.size(), &output,
                           &output_len),
            0);
  Result<TokenStream> tokens = decode_output({output, output_len});
  quarvel_free(output, output_len);
  EXPECT_TRUE(tokens) << tokens.error().message();
  return tokens ? *tokens : TokenStream();
}

// The only `compile_error!` message of `tokens`, which must be at the call
// site.
std::string single_error(const TokenStream& tokens) {
  std::vector<FoundCompileError> errors = find_compile_errors(tokens);
  // Returns the count as text, so the caller's comparison fails and prints it.
  if (errors.size() != 1)
    return "expected one error, got " + std::to_string(errors.size());
  EXPECT_EQ(errors[0].span, Span::call_site());
  return errors[0].message;
}

TEST(AbiTest, UnknownMacroNumbersBecomeCompileErrors) {
  const Bytes input = encode_input(sample_stream());
  // The input is well formed, so the number is the one thing that can cause the error.
  for (uint32_t number : {0u, 16u, 0xffffffffu}) {
    EXPECT_EQ(single_error(call_abi(number, input)),
              "unknown macro number " + std::to_string(number));
  }
}

TEST(AbiTest, MalformedInputBecomesACompileError) {
  // The bytes open a parenthesis, then start an identifier that ends after its raw flag, with no
  // length.
  std::string message = single_error(call_abi(1, {3, 0, 0, 0}));
  EXPECT_TRUE(message.starts_with("malformed token buffer")) << message;
}

TEST(AbiTest, EmptyExpansionIsANullBuffer) {
  // The function-like test macro drops its input, whatever it is.
  uint8_t* output = reinterpret_cast<uint8_t*>(1);
  size_t output_len = 7;
  const Bytes input = encode_input(sample_stream());
  ASSERT_EQ(
      quarvel_expand(12, input.data(), input.size(), &output, &output_len), 0);
  EXPECT_EQ(output, nullptr);
  EXPECT_EQ(output_len, 0u);
  // Null with length 0 is accepted as an empty input, and the matching `quarvel_free` must cope
  // with an empty buffer.
  ASSERT_EQ(quarvel_expand(12, nullptr, 0, &output, &output_len), 0);
  EXPECT_EQ(output_len, 0u);
  quarvel_free(output, output_len);
}

}  // namespace
}  // namespace qv::wire
