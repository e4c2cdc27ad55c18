#include "platform/token.h"

#include <gtest/gtest.h>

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
