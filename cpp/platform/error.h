// Errors as values: every fallible operation returns `Result<T>`, holding
// either its value or one `ExpansionError`.
#pragma once

#include <new>
#include <optional>
#include <string>
#include <type_traits>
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

// The error of a failed operation on its way out: converts to any
// `Expected` whose error type can be built from `E`.
template <class E>
class Unexpected {
 public:
  explicit Unexpected(E error) : error_(std::move(error)) {}

  E& error() { return error_; }
  const E& error() const { return error_; }

 private:
  E error_;
};

template <class T>
inline constexpr bool kIsUnexpected = false;
template <class E>
inline constexpr bool kIsUnexpected<Unexpected<E>> = true;

// What an `Expected<T, E>` takes as its value: anything that builds a `T`
// other than an `Expected` or an `Unexpected`.
template <class U, class T, class Self>
concept ValueSource =
    !std::is_same_v<std::remove_cvref_t<U>, Self> &&
    !kIsUnexpected<std::remove_cvref_t<U>> && std::is_constructible_v<T, U>;

// Thrown on reading the side of an `Expected` that it does not hold.
[[noreturn]] void throw_unheld_side();

// Either a value of type `T` or an error of type `E`. Reading the side that
// is not held (`*` on an error, `error()` on a value) is a bug and throws.
// A tagged union rather than `std::variant`: every source instantiates this
// for its own types, and the variant's machinery cost each of them compile
// time.
template <class T, class E>
class [[nodiscard]] Expected {
  static constexpr bool kNothrowMove =
      std::is_nothrow_move_constructible_v<T> &&
      std::is_nothrow_move_constructible_v<E>;

 public:
  // A value-initialized `T` (absent when `T` has no default).
  Expected() requires std::is_default_constructible_v<T> : value_(),
                                                           has_value_(true) {}

  // Implicit exactly when `U` converts to `T` implicitly.
  template <class U = T>
  explicit(!std::is_convertible_v<U, T>)
      Expected(U&& value) requires ValueSource<U, T, Expected>
      : value_(std::forward<U>(value)), has_value_(true) {}

  // Implicit, so that a function returns an error as it returns a value.
  template <class F>
  Expected(Unexpected<F> failure) requires std::is_constructible_v<E, F>
      : error_(std::move(failure.error())), has_value_(false) {}

  Expected(const Expected& other) requires std::is_copy_constructible_v<T> &&
      std::is_copy_constructible_v<E> : has_value_(other.has_value_) {
    if (has_value_) {
      ::new (&value_) T(other.value_);
    } else {
      ::new (&error_) E(other.error_);
    }
  }
  Expected(Expected&& other) noexcept(kNothrowMove)
      : has_value_(other.has_value_) {
    if (has_value_) {
      ::new (&value_) T(std::move(other.value_));
    } else {
      ::new (&error_) E(std::move(other.error_));
    }
  }
  Expected& operator=(const Expected& other) requires
      std::is_copy_constructible_v<T> && std::is_copy_constructible_v<E> {
    if (this != &other) *this = Expected(other);
    return *this;
  }
  // Only for types that move without throwing: the old side is gone before
  // the new one is built.
  Expected& operator=(Expected&& other) noexcept requires kNothrowMove {
    if (this != &other) {
      destroy();
      ::new (this) Expected(std::move(other));
    }
    return *this;
  }
  ~Expected() { destroy(); }

  explicit operator bool() const { return has_value_; }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(value()); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & { return error_ref(); }
  const E& error() const& { return error_ref(); }
  E&& error() && { return std::move(error_ref()); }

 private:
  T& value() {
    if (!has_value_) throw_unheld_side();
    return value_;
  }
  const T& value() const {
    if (!has_value_) throw_unheld_side();
    return value_;
  }
  E& error_ref() {
    if (has_value_) throw_unheld_side();
    return error_;
  }
  const E& error_ref() const {
    if (has_value_) throw_unheld_side();
    return error_;
  }
  void destroy() {
    if (has_value_) {
      value_.~T();
    } else {
      error_.~E();
    }
  }

  union {
    T value_;
    E error_;
  };
  bool has_value_;
};

// Success without a value, or an error of type `E`.
template <class E>
class [[nodiscard]] Expected<void, E> {
 public:
  Expected() = default;

  template <class F>
  Expected(Unexpected<F> failure) requires std::is_constructible_v<E, F>
      : error_(std::move(failure.error())) {}

  explicit operator bool() const { return !error_; }

  E& error() & { return error_.value(); }
  const E& error() const& { return error_.value(); }
  E&& error() && { return std::move(error_).value(); }

 private:
  std::optional<E> error_;
};

template <class T>
using Result = Expected<T, ExpansionError>;

inline Unexpected<ExpansionError> fail(Span span, std::string message) {
  return Unexpected(ExpansionError(span, std::move(message)));
}
inline Unexpected<ExpansionError> fail(ExpansionError error) {
  return Unexpected(std::move(error));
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

// Hands on the error of an `Expected` inside a function that itself returns
// an `Expected`, or assigns its value to `lhs`, which may declare a variable:
// `QV_TRY_ASSIGN(auto x, parse_thing(...));`. It expands to several
// statements: an `if`, `case` or loop body that holds one needs braces (the
// compiler rejects it otherwise).
#define QV_TRY_ASSIGN(lhs, ...) \
  QV_TRY_ASSIGN_IMPL(QV_CONCAT(qv_try_result_, __LINE__), lhs, __VA_ARGS__)

#define QV_TRY_ASSIGN_IMPL(result, lhs, ...)                       \
  auto result = (__VA_ARGS__);                                     \
  if (!result) return ::qv::Unexpected(std::move(result.error())); \
  lhs = std::move(*result)

// Hands on the error of an `Expected`, dropping its value if any.
#define QV_CHECK(...)                                               \
  do {                                                              \
    auto qv_check_result_ = (__VA_ARGS__);                          \
    if (!qv_check_result_)                                          \
      return ::qv::Unexpected(std::move(qv_check_result_.error())); \
  } while (0)

#define QV_CONCAT(a, b) QV_CONCAT_INNER(a, b)
#define QV_CONCAT_INNER(a, b) a##b
