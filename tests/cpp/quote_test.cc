/*
 * Expands `quote` templates and compares the resulting token texts with hand-written Rust text
 * lexed by the support helpers. A template names its parameters with `#name` and repeats a part
 * with `#( )*`, with or without a separator before the star. The later tests fix which span each
 * written token carries and which misuses of a template must throw `std::logic_error`.
 */
#include "platform/quote.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support.h"

namespace qv::test {
namespace {

// Builds a list parameter, one stream per text. A list may only be used inside a repetition,
// whereas a single `TokenStream` may stand anywhere in a template.
std::vector<TokenStream> streams(std::initializer_list<const char*> texts) {
  std::vector<TokenStream> out;
  for (const char* t : texts) out.push_back(expected_stream(t));
  return out;
}

TEST(Quote, InterpolatesAndRepeats) {
  TokenStream name = expected_stream("S");
  std::vector<TokenStream> params = streams({"'a", "T: Copy"});
  std::vector<TokenStream> preds = streams({"T: 'a", "u8: X"});
  // An empty list makes its repetition write nothing, separators included, so `[#(#x),*]` becomes
  // `[]`.
  std::vector<TokenStream> none;
  struct Case {
    TokenStream out;
    const char* expect;
  } cases[] = {
      {quote("impl<#(#p),*> X for #name {}", {{"p", params}, {"name", name}}),
       "impl<'a, T: Copy> X for S {}"},
      {quote("where #(#p,)* {}", {{"p", preds}}), "where T: 'a, u8: X, {}"},
      {quote("#ty: #(#t)+*", {{"ty", name}, {"t", streams({"A", "B", "C"})}}),
       "S: A + B + C"},
      {quote("#(#a = #b;)*", {{"a", params}, {"b", preds}}),
       "'a = T: 'a; T: Copy = u8: X;"},
      {quote("#(#x #name)*", {{"x", params}, {"name", name}}),
       "'a S T: Copy S"},
      {quote("[#(#x),*]", {{"x", none}}), "[]"},
      {quote("#[derive(Copy)] #(#x)*", {{"x", none}}), "#[derive(Copy)]"},
      {quote("{ #(#x),* }", {{"x", streams({"(u8)", "[(u16)]"})}}),
       "{ (u8), [(u16)] }"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(token_texts(c.out), expected(c.expect)) << c.expect;
  }
}

TEST(Quote, WrittenTokensCarryTheChosenSpan) {
  TokenStream value;
  value.push_ident("v", Span::input(7));
  Span at = Span::input(3);
  TokenStream out = quote_spanned(at, "(a #v)", {{"v", value}});
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].span(), at);  // `(`
  EXPECT_EQ(out[1].span(), at);  // `a`
  // An interpolated token keeps the span it came with; `at` goes only to tokens written in the
  // template itself.
  EXPECT_EQ(out[2].span(), Span::input(7));
  EXPECT_EQ(quote("a")[0].span(), Span::call_site());
}

TEST(Quote, MisuseIsABug) {
  std::vector<TokenStream> two = streams({"a", "b"});
  std::vector<TokenStream> three = streams({"a", "b", "c"});
  TokenStream one = expected_stream("x");
  EXPECT_THROW(quote("#missing"), std::logic_error);
  EXPECT_THROW(quote("#l", {{"l", two}}), std::logic_error);
  // Lists that advance together must be equally long; here two elements meet three.
  EXPECT_THROW(quote("#(#a #b)*", {{"a", two}, {"b", three}}),
               std::logic_error);
  EXPECT_THROW(quote("#(#s)*", {{"s", one}}), std::logic_error);
  // The repetition lacks its closing `*`.
  EXPECT_THROW(quote("#(#l)", {{"l", two}}), std::logic_error);
  // The inner repetition would run once per element of the outer one.
  EXPECT_THROW(quote("#( [#x : #(#x)*] )*", {{"x", two}}), std::logic_error);
  // The rule holds across a level in between: `x` is already bound by the outermost repetition.
  EXPECT_THROW(quote("#( #x #( #y #(#x)* )* )*", {{"x", two}, {"y", two}}),
               std::logic_error);
}

}  // namespace
}  // namespace qv::test
