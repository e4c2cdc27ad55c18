#include "abi/wire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "abi/abi.h"
#include "platform/error.h"
#include "platform/token.h"

namespace qv::wire {
namespace {

using Bytes = std::vector<uint8_t>;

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

constexpr Span input_range(uint32_t lo, uint32_t hi) {
  return Span{Span::Kind::Input, lo, hi};
}

// Every token shape: raw and plain identifiers (one not ASCII), joint and
// lone punctuation, literals, all four delimiters, nesting and empty groups,
// and spans of every kind.
TokenStream sample_stream() {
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
  TokenStream renumbered = sample;
  for (size_t i = 0; i < renumbered.size(); ++i) {
    renumbered[i].set_span(Span::input(static_cast<uint32_t>(i)));
  }
  EXPECT_EQ(describe(*decoded), describe(renumbered));
}

TEST(WireTest, DeepNestingDecodesWithoutRecursion) {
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

struct MalformedCase {
  const char* name;
  Bytes bytes;
};

TEST(WireTest, MalformedInputIsAnErrorAtTheCallSite) {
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
    ASSERT_FALSE(tokens) << c.name;
    EXPECT_EQ(tokens.error().start(), Span::call_site()) << c.name;
    EXPECT_TRUE(tokens.error().message().starts_with("malformed token buffer"))
        << c.name << ": " << tokens.error().message();
  }
}

TEST(WireTest, EveryTruncationOfAGroupIsMalformed) {
  TokenStream outer;
  outer.push_group(Delimiter::Brace, sample_stream(), Span::call_site());
  struct Direction {
    const char* name;
    Bytes full;
    Result<TokenStream> (*decode)(std::span<const uint8_t>);
  };
  const Direction directions[] = {
      {"input", encode_input(outer), decode_input},
      {"output", encode_output(outer), decode_output},
  };
  for (const Direction& d : directions) {
    ASSERT_TRUE(d.decode(d.full)) << d.name;
    // The empty prefix is the empty stream; every other one cuts the group.
    for (size_t len = 1; len < d.full.size(); ++len) {
      EXPECT_FALSE(d.decode({d.full.data(), len}))
          << d.name << " prefix of " << len << " bytes";
    }
  }
}

TEST(WireTest, MalformedOutputSpansAreErrors) {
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

// Calls the C ABI and decodes what it returns.
TokenStream call_abi(uint32_t macro_number, const Bytes& input) {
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
  if (errors.size() != 1)
    return "expected one error, got " + std::to_string(errors.size());
  EXPECT_EQ(errors[0].span, Span::call_site());
  return errors[0].message;
}

TEST(AbiTest, UnknownMacroNumbersBecomeCompileErrors) {
  const Bytes input = encode_input(sample_stream());
  for (uint32_t number : {0u, 16u, 0xffffffffu}) {
    EXPECT_EQ(single_error(call_abi(number, input)),
              "unknown macro number " + std::to_string(number));
  }
}

TEST(AbiTest, MalformedInputBecomesACompileError) {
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
  ASSERT_EQ(quarvel_expand(12, nullptr, 0, &output, &output_len), 0);
  EXPECT_EQ(output_len, 0u);
  quarvel_free(output, output_len);
}

}  // namespace
}  // namespace qv::wire
