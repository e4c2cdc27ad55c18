/*
 * Tests the lexer by printing its token stream as one line of short words and comparing that line
 * with a literal. `lex_described` is the common path: it lexes, checks that the group lengths fit,
 * and returns either the printed tokens or an `error line:column message` text, so accepted and
 * refused sources are tested alike. The tables cover names, numbers, strings, punctuation,
 * comments and errors. The remaining tests inspect what the printed form leaves out, such as
 * spans, positions and `inner_len`, and try very deep or repetitive input.
 */
#include "platform/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// One word per token: `id:x`, `raw:x`, `lit:<text>`, `p:<c>` for a lone
// punctuation mark, `j:<c>` for a joint one, and the delimiters themselves.
std::string describe(const TokenStream& tokens) {
  std::string out;
  for (const Token& t : tokens.tokens()) {
    // A space goes before each word but the first, so an empty stream prints as the empty string.
    if (!out.empty()) out += ' ';
    switch (t.kind()) {
      case TokenKind::Ident:
        // The text of a raw identifier comes without its `r#`, which leaves this word as the sole
        // trace of it: `r#fn` prints as `raw:fn`.
        out += t.raw() ? "raw:" : "id:";
        out += t.text();
        break;
      case TokenKind::Literal:
        out += "lit:";
        out += t.text();
        break;
      case TokenKind::Punct:
        // The mark follows the colon directly, so a colon itself prints as `p::` or `j::`. The
        // path `a::b` reads `id:a j:: p:: id:b`.
        out += t.spacing() == Spacing::Joint ? "j:" : "p:";
        out += t.ch();
        break;
      case TokenKind::Open:
      case TokenKind::Close: {
        const char* pair = t.delimiter() == Delimiter::Parenthesis ? "()"
                           : t.delimiter() == Delimiter::Bracket   ? "[]"
                                                                   : "{}";
        out += pair[t.kind() == TokenKind::Open ? 0 : 1];
        break;
      }
    }
  }
  return out;
}

// Every `Open` token's `inner_len` lands on the `Close` that matches it.
bool groups_consistent(const TokenStream& tokens) {
  // Indices of the groups still open, innermost last. A vector in place of recursion lets this
  // check handle the 100000 nested groups tested below.
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].is_open()) open.push_back(i);
    if (!tokens[i].is_close()) continue;
    if (open.empty()) return false;
    size_t o = open.back();
    open.pop_back();
    // `inner_len` counts the tokens strictly between the delimiters, nested delimiters included.
    // For `(x)` the opener is at 0 with length 1, so its closer must be at 0 + 1 + 1 = 2.
    if (o + tokens[o].inner_len() + 1 != i) return false;
    if (tokens[o].delimiter() != tokens[i].delimiter()) return false;
  }
  return open.empty();
}

std::string lex_described(std::string_view source) {
  Expected<LexedSource, LexError> lexed = lex_source(source);
  if (!lexed) {
    return "error " + std::to_string(lexed.error().pos.line) + ":" +
           std::to_string(lexed.error().pos.column) + " " +
           lexed.error().message;
  }
  // EXPECT and not ASSERT: the fatal macros of GoogleTest return without a value and do not
  // compile in a function that returns a string.
  EXPECT_TRUE(groups_consistent(lexed->tokens)) << source;
  return describe(lexed->tokens);
}

struct TokensCase {
  const char* source;
  const char* tokens;
};

void expect_tokens(const std::vector<TokensCase>& cases) {
  for (const TokensCase& c : cases) {
    EXPECT_EQ(lex_described(c.source), c.tokens) << "source: " << c.source;
  }
}

TEST(Lexer, IdentifiersAndLifetimes) {
  // A quote starts either a lifetime, printed as a joint `'` plus a name, or a character literal,
  // which is one token: compare `'a` with `'a'`. The `&` in `&'a` stays lone, so the quote of a
  // lifetime does not count as a following mark.
  expect_tokens({
      {"fn _ a1 _x héllo 名前", "id:fn id:_ id:a1 id:_x id:héllo id:名前"},
      // U+00B7 and the combining accent U+0301 may continue a name.
      {"a·b _· e\u0301", "id:a·b id:_· id:e\u0301"},
      {"r#match r#fn r#é", "raw:match raw:fn raw:é"},
      {"'a 'static '_ 'r#a", "j:' id:a j:' id:static j:' id:_ j:' raw:a"},
      {"&'a T", "p:& j:' id:a id:T"},
      {"'outer: loop { break 'outer; }",
       "j:' id:outer p:: id:loop { id:break j:' id:outer p:; }"},
      {R"('a' '\n' '\u{1F600}' b'x' '\'' 'é' '"')",
       R"(lit:'a' lit:'\n' lit:'\u{1F600}' lit:b'x' lit:'\'' lit:'é' lit:'"')"},
      {"<'a, 'b: 'a>", "p:< j:' id:a p:, j:' id:b p:: j:' id:a p:>"},
  });
}

TEST(Lexer, NumbersKeepTheirSourceText) {
  // A dot joins the number unless another dot or a name follows it: `1..2` and `1.foo()` are
  // split, `(1.)` is not. After `x.` the text `0.1` is still one literal, so the tuple access
  // `x.0.1` gives three tokens and not five.
  expect_tokens({
      {"0x1F_u8 1_000i64 0b101 0o7 0 42usize 0x1f32",
       "lit:0x1F_u8 lit:1_000i64 lit:0b101 lit:0o7 lit:0 lit:42usize "
       "lit:0x1f32"},
      {"1.0 1e10 2.5E-3f32 1.5_f64 1e+3 7f32",
       "lit:1.0 lit:1e10 lit:2.5E-3f32 lit:1.5_f64 lit:1e+3 lit:7f32"},
      {"1..2 1..=2", "lit:1 j:. p:. lit:2 lit:1 j:. j:. p:= lit:2"},
      {"x.0.1 t.0 1.foo() 1._x",
       "id:x p:. lit:0.1 id:t p:. lit:0 lit:1 p:. "
       "id:foo ( ) lit:1 p:. id:_x"},
      {"(1.)", "( lit:1. )"},
  });
}

TEST(Lexer, StringsKeepTheirSourceText) {
  // Prefix, hashes, suffix and escapes all stay in the token text, undecoded. A raw string ends at
  // a quote followed by as many hashes as opened it, so the `"#` within `r##"x"#y"##` does not end
  // it.
  expect_tokens({
      {R"("a\"b" "x"suffix "" "\\")",
       R"(lit:"a\"b" lit:"x"suffix lit:"" lit:"\\")"},
      {"\"line\\\n   next\"", "lit:\"line\\\n   next\""},
      {R"(r"a\n" r#"a"b"# r##"x"#y"## r"")",
       R"(lit:r"a\n" lit:r#"a"b"# lit:r##"x"#y"## lit:r"")"},
      {R"(b"a\xFF" br#"x"# c"é\x01" cr"r" b"\\")",
       R"(lit:b"a\xFF" lit:br#"x"# lit:c"é\x01" lit:cr"r" lit:b"\\")"},
      {R"("a // not a comment" "/*")", R"(lit:"a // not a comment" lit:"/*")"},
  });
}

TEST(Lexer, PunctuationIsJointOnlyBeforeAnotherMark) {
  expect_tokens({
      {"a::b -> c ..= d", "id:a j:: p:: id:b j:- p:> id:c j:. j:. p:= id:d"},
      {"+= + =", "j:+ p:= p:+ p:="},
      {"# $ ? ~ @ ; , % ^ ! | * / < >",
       "p:# p:$ p:? p:~ p:@ p:; p:, p:% p:^ p:! p:| p:* p:/ p:< p:>"},
      {"+/**/- +// c\n=", "p:+ p:- p:+ p:="},
      {"x+(y)", "id:x p:+ ( id:y )"},
      {"#![a]", "j:# p:! [ id:a ]"},
  });
}

TEST(Lexer, GroupsAndComments) {
  expect_tokens({
      {"f(a, [b]) {}", "id:f ( id:a p:, [ id:b ] ) { }"},
      {"a // c\nb /* x /* y */ z */ c", "id:a id:b id:c"},
      {"//// four\n/***/ /**/ /*** x */ x", "id:x"},
      {"\xEF\xBB\xBF"
       "fn",
       "id:fn"},
      {"a\tb\xE2\x80\xA8"
       "c\v\fd\re",
       "id:a id:b id:c id:d id:e"},
      {"a\u0085b\u200Ec\u200Fd\u2029e", "id:a id:b id:c id:d id:e"},
      {"", ""},
  });
}

TEST(Lexer, DocCommentsBecomeDocAttributes) {
  // The comment's text becomes a quoted literal in which quotes, backslashes and line breaks are
  // escaped. In the raw C++ strings here `\n` is therefore a backslash and an `n`, although the
  // source holds a real line break. The carriage return of a CRLF line ending is not part of the
  // text.
  expect_tokens({
      {"/// Hi\nstruct S;",
       R"(p:# [ id:doc p:= lit:" Hi" ] id:struct id:S p:;)"},
      {"//! inner", R"(j:# p:! [ id:doc p:= lit:" inner" ])"},
      {"/** block */ /*! in */",
       R"(p:# [ id:doc p:= lit:" block " ] j:# p:! [ id:doc p:= lit:" in " ])"},
      {R"(/// say "hi" \ ok)", R"(p:# [ id:doc p:= lit:" say \"hi\" \\ ok" ])"},
      {"///", R"(p:# [ id:doc p:= lit:"" ])"},
      {"/** a /* b */ c */", R"(p:# [ id:doc p:= lit:" a /* b */ c " ])"},
      {"/// a\r\nx", R"(p:# [ id:doc p:= lit:" a" ] id:x)"},
      {"/**\n * a\n */", R"(p:# [ id:doc p:= lit:"\n * a\n " ])"},
      {"+/// d\n=", R"(p:+ p:# [ id:doc p:= lit:" d" ] p:=)"},
  });
}

TEST(Lexer, ErrorsSayWhatAndWhere) {
  // One hash more than the 255 that a raw string may have on each side.
  std::string many_hashes =
      "r" + std::string(256, '#') + "\"a\"" + std::string(256, '#');
  // A fault within a literal is placed at the start of the token, so `x "abc` gives 1:3. A
  // mismatched closer is reported at the closer, an unclosed group at its opener. One byte-order
  // mark at the very start is skipped and takes no column, so of two in a row the second is
  // refused at 1:1.
  struct Case {
    // A string object and not a pointer, so that the source made of `a` and a NUL byte keeps its
    // length of 2.
    std::string source;
    const char* error;
  } cases[] = {
      {"/* a /* b */", "error 1:1 unterminated block comment"},
      {"x \"abc", "error 1:3 unterminated string literal"},
      {"a\n  r#\"abc\"", "error 2:3 unterminated raw string literal"},
      {"b\"abc", "error 1:1 unterminated byte string literal"},
      {"' ", "error 1:1 unterminated character literal"},
      {"x ' a\nb'", "error 1:3 unterminated character literal"},
      {"b'", "error 1:1 unterminated byte literal"},
      {"a)", "error 1:2 unexpected closing delimiter `)`"},
      {"(a]", "error 1:3 mismatched closing delimiter: expected `)`"},
      {"{\n (a)", "error 1:1 unclosed delimiter `{`"},
      {"{ [ }", "error 1:5 mismatched closing delimiter: expected `]`"},
      {"é ü\n  )", "error 2:3 unexpected closing delimiter `)`"},
      {"a \\ b", "error 1:3 unknown start of token: `\\`"},
      {"a `b`", "error 1:3 unknown start of token: ```"},
      {std::string("a\0", 2), "error 1:2 unknown start of token: `\\u{0}`"},
      {"a \xFF", "error 1:3 invalid UTF-8 in source text"},
      // Characters that are neither whitespace nor in any token.
      {"struct €;", "error 1:8 unknown start of token: `\\u{20ac}`"},
      {"·a", "error 1:1 unknown start of token: `\\u{b7}`"},
      {"a\u200Bb", "error 1:2 unknown start of token: `\\u{200b}`"},
      {"a\u00A0b", "error 1:2 unknown start of token: `\\u{a0}`"},
      {"f(\n\u3000)", "error 2:1 unknown start of token: `\\u{3000}`"},
      {"a 🦀", "error 1:3 unknown start of token: `\\u{1f980}`"},
      {"ab🦀", "error 1:3 unknown start of token: `\\u{1f980}`"},
      {"r#a€", "error 1:4 unknown start of token: `\\u{20ac}`"},
      {"'a€", "error 1:3 unknown start of token: `\\u{20ac}`"},
      {"1€", "error 1:2 unknown start of token: `\\u{20ac}`"},
      {"r#·",
       "error 1:1 found invalid character; only `#` is allowed in raw "
       "string delimitation"},
      // A byte-order mark only opens a file; columns count after it.
      {"struct S;\n\uFEFFstruct T;",
       "error 2:1 unknown start of token: `\\u{feff}`"},
      {"\uFEFF\uFEFF", "error 1:1 unknown start of token: `\\u{feff}`"},
      {"\uFEFFa \uFEFF", "error 1:3 unknown start of token: `\\u{feff}`"},
      {"\xC0\x80", "error 1:1 invalid UTF-8 in source text"},
      {"r#crate", "error 1:1 `crate` cannot be a raw identifier"},
      {"x r#_", "error 1:3 `_` cannot be a raw identifier"},
      {"r#Self", "error 1:1 `Self` cannot be a raw identifier"},
      {"'r#self", "error 1:1 `self` cannot be a raw lifetime"},
      {"'0a", "error 1:1 lifetimes cannot start with a number"},
      {"'ab'", "error 1:1 character literal may only contain one codepoint"},
      {"''", "error 1:1 empty character literal"},
      {"'''", "error 1:1 character constant must be escaped: `'`"},
      {"b'ab'", "error 1:1 byte literal may only contain one byte"},
      {R"("\q")", "error 1:1 unknown character escape: `q`"},
      {R"("\x80")",
       "error 1:1 out of range hex escape: must be at most `\\x7f`"},
      {R"("\x4")", "error 1:1 invalid `\\x` escape: expected two hex digits"},
      {R"("\u{D800}")", "error 1:1 invalid unicode escape"},
      {R"("\u{}")", "error 1:1 invalid unicode escape"},
      {R"('\u{110000}')", "error 1:1 invalid unicode escape"},
      {R"(b"\u{41}")", "error 1:1 unicode escape in byte string literal"},
      {"b\"é\"", "error 1:1 non-ASCII character in byte string literal"},
      {"br\"é\"", "error 1:1 non-ASCII character in raw byte string literal"},
      {R"(c"a\0")",
       "error 1:1 null characters in C string literals are not supported"},
      {R"(c"\u{0}")",
       "error 1:1 null characters in C string literals are not supported"},
      {"\"a\rb\"", "error 1:1 bare CR not allowed in string literal"},
      {"/// a\rb", "error 1:1 bare CR not allowed in doc-comment"},
      {"0x", "error 1:1 no valid digits found for number"},
      {"0b_u8", "error 1:1 no valid digits found for number"},
      {"0b102", "error 1:1 invalid digit for a base 2 literal"},
      {"0o8", "error 1:1 invalid digit for a base 8 literal"},
      {"1e", "error 1:1 expected at least one digit in exponent"},
      {"1.0e+", "error 1:1 expected at least one digit in exponent"},
      {"0x1.5", "error 1:1 hexadecimal float literal is not supported"},
      {"0b1e3", "error 1:1 binary float literal is not supported"},
      {"foo\"x\"", "error 1:1 prefix `foo` is unknown"},
      {"r#1",
       "error 1:1 found invalid character; only `#` is allowed in raw "
       "string delimitation"},
      {many_hashes,
       "error 1:1 too many `#` symbols: raw strings may be "
       "delimited by up to 255 `#` symbols"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lex_described(c.source), c.error) << "source: " << c.source;
  }
}

TEST(Lexer, PositionsAndSpansFollowTheTokens) {
  std::string source =
      "fn f<'a>(x: &'a u8) {\n"
      "  /// d\n"
      "  é::y\n"
      "}";
  Expected<LexedSource, LexError> lexed = lex_source(source);
  ASSERT_TRUE(lexed) << lexed.error().message;
  // Columns count characters, not bytes: `é` takes two bytes in UTF-8, yet the colon after it is
  // in column 4. The six tokens made from the doc comment share its start, 2:3.
  std::vector<std::pair<uint32_t, uint32_t>> expected = {
      {1, 1},  {1, 4},  {1, 5},  {1, 6},  {1, 7},  {1, 8},  {1, 9},  {1, 10},
      {1, 11}, {1, 13}, {1, 14}, {1, 15}, {1, 17}, {1, 19}, {1, 21},  // `{`
      {2, 3},  {2, 3},  {2, 3},  {2, 3},  {2, 3},  {2, 3},            // doc
      {3, 3},  {3, 4},  {3, 5},  {3, 6},  {4, 1}};
  // Fatal, as is the next check, because the loop uses one index for all three lists.
  ASSERT_EQ(lexed->tokens.size(), expected.size());
  ASSERT_EQ(lexed->positions.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lexed->positions[i].line, expected[i].first) << "token " << i;
    EXPECT_EQ(lexed->positions[i].column, expected[i].second) << "token " << i;
    // The span holds the token's index in the stream, and the same index finds its entry in
    // `positions`.
    EXPECT_EQ(lexed->tokens[i].span(), Span::input(static_cast<uint32_t>(i)));
  }
  // Index 6 is the `(` and its closer is at 13, so 13 - 6 - 1 = 6 tokens lie between.
  EXPECT_EQ(lexed->tokens[6].inner_len(), 6u);    // (x: &'a u8)
  EXPECT_EQ(lexed->tokens[14].inner_len(), 10u);  // { ... }
  EXPECT_EQ(lexed->tokens[16].inner_len(), 3u);   // [doc = " d"]
}

TEST(Lexer, WithSpanGivesEveryTokenTheSpan) {
  Span at = Span::input(7);
  Result<TokenStream> lexed = lex_with_span("a (b) 'c /// d", at);
  ASSERT_TRUE(lexed);
  EXPECT_EQ(describe(*lexed),
            R"(id:a ( id:b ) j:' id:c p:# [ id:doc p:= lit:" d" ])");
  // The tokens made from the doc comment take the given span as well, though none of them is
  // written that way in the text.
  for (const Token& t : lexed->tokens()) EXPECT_EQ(t.span(), at);

  Result<TokenStream> failed = lex_with_span("x (", at);
  ASSERT_FALSE(failed);
  // From `lex_source` this fault would be placed at 1:3. Here the caller's span is the only
  // position, and the message carries none.
  EXPECT_EQ(failed.error().start(), at);
  EXPECT_EQ(failed.error().end(), at);
  EXPECT_EQ(failed.error().message(), "unclosed delimiter `(`");

  // Text that is no file may not begin with a byte-order mark.
  Result<TokenStream> marked = lex_with_span("\uFEFFa", at);
  ASSERT_FALSE(marked);
  EXPECT_EQ(marked.error().start(), at);
  EXPECT_EQ(marked.error().message(), "unknown start of token: `\\u{feff}`");
}

TEST(Lexer, DeepNestingNeedsNoStack) {
  // A lexer that called itself once per group would risk running out of call stack at this depth.
  constexpr size_t kDepth = 100000;
  std::string nested = std::string(kDepth, '(') + std::string(kDepth, ')');
  Expected<LexedSource, LexError> lexed = lex_source(nested);
  ASSERT_TRUE(lexed);
  ASSERT_EQ(lexed->tokens.size(), 2 * kDepth);
  // The outermost group holds everything but its own two delimiters, 199998 tokens; the innermost
  // opener, at index `kDepth - 1`, holds nothing.
  EXPECT_EQ(lexed->tokens[0].inner_len(), 2 * kDepth - 2);
  EXPECT_EQ(lexed->tokens[kDepth - 1].inner_len(), 0u);
  EXPECT_TRUE(groups_consistent(lexed->tokens));

  // With many groups open, the innermost is the one reported, so the column is that of the last
  // bracket.
  EXPECT_EQ(lex_described(std::string(kDepth, '[')),
            "error 1:100000 unclosed delimiter `[`");

  // Block comments nest, so the whole run of openers and closers is a single comment and `x` is
  // the one token left.
  std::string comments = "";
  for (size_t i = 0; i < kDepth; ++i) comments += "/*";
  for (size_t i = 0; i < kDepth; ++i) comments += "*/";
  EXPECT_EQ(lex_described(comments + "x"), "id:x");
}

TEST(Lexer, RawStringWithManyNearTerminatorsIsOneToken) {
  std::string body;
  // Each `"##` is one hash short of the terminator `"###`, so the lexer meets 10000 false endings
  // and must read on after each of them.
  for (int i = 0; i < 10000; ++i) body += "\"##";
  std::string source = "r###\"" + body + "\"###";
  Expected<LexedSource, LexError> lexed = lex_source(source);
  ASSERT_TRUE(lexed);
  ASSERT_EQ(lexed->tokens.size(), 1u);
  EXPECT_EQ(lexed->tokens[0].text(), source);
}

}  // namespace
}  // namespace qv
