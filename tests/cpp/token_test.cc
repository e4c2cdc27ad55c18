#include "platform/token.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>

namespace qv::test {
namespace {

// Texts short enough to sit in the token, and longer ones held elsewhere,
// survive copies, moves and interning while the original goes away.
TEST(Token, TextsOfEveryLengthSurviveCopiesAndMoves) {
  for (std::string text :
       {std::string(), std::string("a"), std::string("exactly8"),
        std::string("ninechars"), std::string(300, 'x')}) {
    Token copied;
    Token moved;
    {
      Token original = Token::literal(text, Span::input(4));
      copied = original;
      Token second(original);
      moved = std::move(second);
      original = Token::ident("other", Span::call_site());
    }
    Token interned = copied;
    interned.intern_text();
    for (const Token* t : {&copied, &moved, &interned}) {
      EXPECT_EQ(t->text(), text);
      EXPECT_TRUE(t->is_literal());
      EXPECT_EQ(t->span(), Span::input(4));
    }
  }
}

// What templates keep must not point into the scope it was lexed in.
TEST(Token, InternedTextsOutliveTheirScope) {
  Token kept;
  {
    TokenTextScope scope;
    kept = Token::ident("a_rather_long_name", Span::call_site());
    kept.intern_text();
  }
  EXPECT_EQ(kept.text(), "a_rather_long_name");
}

// Every kind of span comes back from a token unchanged, whether it is kept
// in the token or, as ranges are, beside it.
TEST(Token, SpansRoundTrip) {
  constexpr uint32_t kFarIndex = (uint32_t{1} << 30) + 5;
  for (Span span :
       {Span::call_site(), Span::mixed_site(), Span::input(0), Span::input(7),
        Span::input(4).join(Span::input(9)), Span::input(kFarIndex),
        Span::input(3).join(Span::input(kFarIndex))}) {
    TokenStream s;
    size_t open = s.open_group(Delimiter::Brace, span);
    s.push_punct('+', Spacing::Joint, span);
    s.close_group(open);
    TokenStream copy = s;
    for (const Token& t : copy.tokens()) EXPECT_EQ(t.span(), span);
  }
}

// A scope drops the ranges made while it was open, never the ones of the
// scope around it.
TEST(Token, RangesOfAnEnclosingScopeOutliveAnInnerOne) {
  TokenTextScope outer;
  Token before =
      Token::punct('<', Spacing::Alone, Span::input(1).join(Span::input(2)));
  {
    TokenTextScope inner;
    Token inside =
        Token::punct('>', Spacing::Alone, Span::input(5).join(Span::input(6)));
    EXPECT_EQ(inside.span(), Span::input(5).join(Span::input(6)));
  }
  Token after =
      Token::punct('=', Spacing::Alone, Span::input(8).join(Span::input(9)));
  EXPECT_EQ(before.span(), Span::input(1).join(Span::input(2)));
  EXPECT_EQ(after.span(), Span::input(8).join(Span::input(9)));
}

// Printed in pieces, a long stream reads exactly as its whole text.
TEST(TokenStream, PrintedSourceMatchesItsText) {
  TokenStream s;
  for (int i = 0; i < 40000; ++i) {
    size_t open = s.open_group(Delimiter::Parenthesis, Span::call_site());
    s.push_ident("field_" + std::to_string(i), Span::call_site());
    s.push_puncts("::", Span::call_site());
    s.close_group(open);
  }
  std::ostringstream printed;
  print_source(printed, s);
  EXPECT_GT(printed.str().size(), 200000u);
  EXPECT_EQ(printed.str(), to_string(s));
}

TEST(Token, FlagsStayApart) {
  Token raw = Token::ident("a_long_identifier", Span::mixed_site(), true);
  EXPECT_TRUE(raw.raw());
  EXPECT_FALSE(raw.is_ident("a_long_identifier"));
  Token joint = Token::punct(':', Spacing::Joint, Span::call_site());
  joint.set_spacing(Spacing::Alone);
  EXPECT_EQ(joint.spacing(), Spacing::Alone);
  EXPECT_EQ(joint.ch(), ':');
  TokenStream s;
  size_t open = s.open_group(Delimiter::Bracket, Span::input(1));
  s.push_ident("x", Span::input(2));
  s.close_group(open, Span::input(3));
  EXPECT_EQ(s[0].delimiter(), Delimiter::Bracket);
  EXPECT_EQ(s[0].inner_len(), 1u);
  EXPECT_EQ(s[2].delimiter(), Delimiter::Bracket);
  EXPECT_EQ(s[2].span(), Span::input(3));
}

}  // namespace
}  // namespace qv::test
