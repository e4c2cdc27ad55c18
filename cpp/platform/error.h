// Errors as values: every fallible operation returns `Result<T>`, holding
// either its value or one `ExpansionError`.
#pragma once

#include <expected>
#include <string>
#include <utility>
#include <vector>

#include "platform/token.h"

namespace qv {

// A diagnostic with the range it points at: from the start of `start` to the
// end of `end` (the same span for a one-span error).
class ExpansionError {
 public:
  ExpansionError(Span span, std::string message)
      : start_(span), end_(span), message_(std::move(message)) {}
  ExpansionError(Span start, Span end, std::string message)
      : start_(start), end_(end), message_(std::move(message)) {}

  // Covers `tokens` from their first to their last token; the call site when
  // there are none.
  static ExpansionError spanning(const TokenStream& tokens,
                                 std::string message);

  Span start() const { return start_; }
  Span end() const { return end_; }
  const std::string& message() const { return message_; }

 private:
  Span start_;
  Span end_;
  std::string message_;
};

template <class T>
using Result = std::expected<T, ExpansionError>;

inline std::unexpected<ExpansionError> fail(Span span, std::string message) {
  return std::unexpected(ExpansionError(span, std::move(message)));
}
inline std::unexpected<ExpansionError> fail(ExpansionError error) {
  return std::unexpected(std::move(error));
}

// `::core::compile_error! { "message" }`: the path and `!` carry the error's
// start span and the braces its end span, so the compiler underlines the
// whole range even where it cannot join spans.
TokenStream compile_error_tokens(const ExpansionError& error);

// A `compile_error!` invocation found in generated tokens: the span of its
// macro name and its message.
struct FoundCompileError {
  Span span;
  std::string message;
};
// Every `compile_error!` invocation in `tokens`, at any depth, in order:
// an identifier `compile_error`, a `!`, and a group that starts with a string
// literal. Used to report expansions in tools and tests.
std::vector<FoundCompileError> find_compile_errors(const TokenStream& tokens);

// Builds a string literal's source text for `value`, escaping as needed.
std::string string_literal_text(std::string_view value);

}  // namespace qv

// Unwraps a `Result` inside a function that itself returns a `Result`,
// handing the error on: `auto x = QV_TRY(parse_thing(...));`.
#define QV_TRY(expr)                                             \
  ({                                                             \
    auto qv_try_result_ = (expr);                                \
    if (!qv_try_result_)                                         \
      return std::unexpected(std::move(qv_try_result_.error())); \
    std::move(*qv_try_result_);                                  \
  })

// Hands on the error of a `Result<void>`.
#define QV_CHECK(expr)                                             \
  do {                                                             \
    auto qv_check_result_ = (expr);                                \
    if (!qv_check_result_)                                         \
      return std::unexpected(std::move(qv_check_result_.error())); \
  } while (0)
