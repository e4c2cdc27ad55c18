// A lexer for the served language's source text. It serves the tests, the
// `quarvel-expand` tool, the template engine and string-literal paths; the
// compiler path never lexes (the compiler hands over tokens).
//
// Tokens come out as the compiler would hand them to a derive: lifetimes are
// a joint `'` followed by an identifier, multi-character punctuation is a run
// of joint `Punct`s, comments vanish, and doc comments (`///`, `/** */`,
// `//!`, `/*! */`) become `#[doc = "..."]` (`#![doc = "..."]` for inner
// ones) whose string literal holds the comment's text. An identifier is an
// XID_Start character or `_` followed by XID_Continue characters; a character
// that starts no token is an error at its position.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/token.h"

namespace qv {

// A 1-based line and a 1-based column counted in characters (code points).
struct SourcePos {
  uint32_t line = 1;
  uint32_t column = 1;
};

// Source text lexed with input spans: token number i of the stream (in
// order, `Open` and `Close` included) carries `Span::input(i)`, and
// `positions[i]` is where that token starts in the text. For a `Close`
// token, `positions[i]` is where the closing delimiter stands.
struct LexedSource {
  TokenStream tokens;
  std::vector<SourcePos> positions;
};

struct LexError {
  SourcePos pos;
  std::string message;
};

// Lexes a whole source file, which may begin with a byte-order mark.
Expected<LexedSource, LexError> lex_source(std::string_view text);

// Lexes `text` giving every token the span `span`; errors are at `span`.
Result<TokenStream> lex_with_span(std::string_view text, Span span);

}  // namespace qv
