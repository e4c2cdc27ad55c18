// Helpers for expansion tests: run a macro over source text and read its
// output as token texts or as `LINE:COL: message` lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lexer.h"
#include "platform/syntax.h"
#include "util/ctx.h"

namespace qv::test {

// One text per token: identifiers (with `r#` when raw), punctuation marks,
// literals, and the delimiters of groups; spacing and spans are left out.
std::vector<std::string> token_texts(const TokenStream& tokens);

// The token texts of hand-written expected output.
std::vector<std::string> expected(std::string_view text);

// The tokens of hand-written text, at the call site.
TokenStream expected_stream(std::string_view text);

// Lexes `source`; fails the test on a lexing error.
LexedSource lexed(std::string_view source);

// `@( ... )` becomes an invisible group with the spans of its parentheses,
// as a macro hands over a substituted fragment.
TokenStream with_invisible_groups(const TokenStream& tokens);

// Lexes `source` like `lexed`, then turns each `@( ... )` into an invisible
// group.
LexedSource lexed_with_groups(std::string_view source);

// Parses `source` as a derive input; fails the test on an error.
InputItem item(std::string_view source);

// The context of a macro use over `source`, in skip-errors mode when asked;
// throws when it cannot be built.
Ctx ctx_for(std::string_view source, bool skip_errors = false);

// Runs the macro registered as `derive` over `source`.
TokenStream expand_source(std::string_view derive, std::string_view source);

// Where `span` starts in `source`: `LINE:COL`, `call_site` or `mixed_site`.
std::string where(const LexedSource& source, Span span);

// One `LINE:COL: message` line per `compile_error!` of the expansion of
// `source`, read with `lexed_with_groups`.
std::vector<std::string> error_lines(std::string_view derive,
                                     std::string_view source);

}  // namespace qv::test
