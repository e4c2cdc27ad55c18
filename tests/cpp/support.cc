/*
 * Turns source text into the inputs the tests need, and turns streams, spans and expansion errors
 * back into strings they can compare. Text lexed with lex_source brings a positions table, which
 * later lets an index span be shown as a line and column; marking invisible groups rewrites the
 * stream and leaves that table alone. Parsing and context building start from these tokens. A
 * lexing failure there is recorded as a test failure and yields an empty source, while a failed
 * parse, context or derive lookup throws. Errors of an expansion must be located with the same
 * lexed source that was expanded.
 */
#include "support.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "entry.h"

namespace qv::test {

std::vector<std::string> token_texts(const TokenStream& tokens) {
  // Both tables are indexed by the numeric value of the delimiter, so their entries must follow
  // the order of that enum. The last pair makes invisible groups show up in comparisons.
  static constexpr const char* kOpen[] = {"(", "{", "[", "«"};
  static constexpr const char* kClose[] = {")", "}", "]", "»"};
  std::vector<std::string> out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    switch (t.kind()) {
      case TokenKind::Ident:
        out.push_back((t.raw() ? "r#" : "") + std::string(t.text()));
        break;
      case TokenKind::Punct:
        out.push_back(std::string(1, t.ch()));
        break;
      case TokenKind::Literal:
        out.push_back(std::string(t.text()));
        break;
      case TokenKind::Open:
        out.push_back(kOpen[static_cast<int>(t.delimiter())]);
        break;
      case TokenKind::Close:
        out.push_back(kClose[static_cast<int>(t.delimiter())]);
        break;
    }
  }
  return out;
}

std::vector<std::string> expected(std::string_view text) {
  return token_texts(lexed(text).tokens);
}

TokenStream expected_stream(std::string_view text) {
  Result<TokenStream> tokens = lex_with_span(text, Span::call_site());
  if (!tokens) throw std::runtime_error(tokens.error().message());
  return std::move(*tokens);
}

LexedSource lexed(std::string_view source) {
  auto result = lex_source(source);
  if (!result) {
    ADD_FAILURE() << "lexing failed: " << result.error().message;
    return {};
  }
  return std::move(*result);
}

namespace {

TokenStream with_invisible_groups(const TokenStream& in, size_t begin,
                                  size_t end) {
  TokenStream out;
  for (size_t i = begin; i < end;) {
    if (in[i].is_punct('@') && i + 1 < end &&
        in[i + 1].is_open(Delimiter::Parenthesis)) {
      // tree_end gives the index just past the group, so one less is its closing token. For `@(a)`
      // at i = 0 the parenthesis opens at 1 and closes at 3, token 2 is copied, and the walk goes
      // on at 4.
      size_t close = in.tree_end(i + 1) - 1;
      out.push_group(Delimiter::None, with_invisible_groups(in, i + 2, close),
                     in[i + 1].span());
      // push_group takes one span, that of the opening token. The closing token was pushed last,
      // so it is given its own span here, which errors at the end of a group rely on.
      out[out.size() - 1].set_span(in[close].span());
      i = close + 1;
    } else if (in[i].is_open()) {
      size_t close = in.tree_end(i) - 1;
      out.push_group(in[i].delimiter(), with_invisible_groups(in, i + 1, close),
                     in[i].span());
      out[out.size() - 1].set_span(in[close].span());
      i = close + 1;
    } else {
      out.push_token(in[i]);
      ++i;
    }
  }
  return out;
}

}  // namespace

TokenStream with_invisible_groups(const TokenStream& tokens) {
  return with_invisible_groups(tokens, 0, tokens.size());
}

LexedSource lexed_with_groups(std::string_view source) {
  LexedSource src = lexed(source);
  src.tokens = with_invisible_groups(src.tokens);
  return src;
}

InputItem item(std::string_view source) {
  Result<InputItem> parsed = parse_input_item(lexed(source).tokens);
  if (!parsed) throw std::runtime_error(parsed.error().message());
  return std::move(*parsed);
}

Ctx ctx_for(std::string_view source, bool skip_errors) {
  Result<Ctx> ctx = Ctx::try_from_derive_input(item(source));
  if (!ctx) throw std::runtime_error(ctx.error().message());
  if (skip_errors) return std::move(*ctx).skip_on_error();
  return std::move(*ctx);
}

TokenStream expand_source(std::string_view derive, std::string_view source) {
  std::optional<MacroId> id = macro_by_name(derive);
  if (!id) throw std::runtime_error("unknown derive");
  return expand(*id, lexed(source).tokens);
}

std::string where(const LexedSource& source, Span span) {
  switch (span.kind) {
    case Span::Kind::CallSite:
      return "call_site";
    case Span::Kind::MixedSite:
      return "mixed_site";
    case Span::Kind::Input:
      break;
  }
  // `lo` is an index into the table, not a column; `at` throws std::out_of_range when it lies past
  // the end.
  const SourcePos& pos = source.positions.at(span.lo);
  return std::to_string(pos.line) + ":" + std::to_string(pos.column);
}

std::vector<std::string> error_lines(std::string_view derive,
                                     std::string_view source) {
  LexedSource input = lexed_with_groups(source);
  std::optional<MacroId> id = macro_by_name(derive);
  if (!id) throw std::runtime_error("unknown derive");
  TokenStream output = expand(*id, input.tokens);
  std::vector<std::string> out;
  for (const FoundCompileError& e : find_compile_errors(output)) {
    out.push_back(where(input, e.span) + ": " + e.message);
  }
  return out;
}

}  // namespace qv::test
