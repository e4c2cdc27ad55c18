// Small building blocks of the representation model: values that remember
// where they were written, and the switch that turns a family of hints on or
// off for one instance of `Repr`.
#pragma once

#include <cstdlib>
#include <type_traits>
#include <utility>

#include "platform/error.h"
#include "platform/token.h"

namespace qv::repr {

// A family of hints that an instance of `Repr` has switched off. It has no
// values: nothing can construct one, so code that holds a `Disabled` never
// runs.
struct Disabled {
  Disabled() = delete;
  bool operator==(const Disabled&) const = default;
};

// Whether `Family` holds values, i.e. is not switched off.
template <class Family>
inline constexpr bool kEnabled = !std::is_same_v<Family, Disabled>;

// A value together with the span of the tokens it came from.
template <class T>
struct Spanned {
  T value;
  Span span;

  Spanned(T value, Span span) : value(std::move(value)), span(span) {}

  // Wraps an inner value in an outer type, keeping the span (an error of an
  // inner step becoming the error of the step that called it).
  template <class U>
  requires(!std::is_same_v<T, U> && std::is_convertible_v<U, T>)
      Spanned(Spanned<U> other)  // NOLINT: implicit like the wrapped conversion
      : value(std::move(other.value)), span(other.span) {}

  bool operator==(const Spanned&) const = default;
};

// The switch between an enabled family, whose type `Family` is the value
// type `Value` itself, and a disabled one (`Family` = `Disabled`).
//
// Generic code builds a family value only through `try_with_or` and reads one
// only through `with`, so one body of code serves every instance.
template <class Family, class Value>
struct With;

template <class Value>
struct With<Value, Value> {
  // Applies `f` to the value.
  template <class F>
  static decltype(auto) with(const Value& value, F&& f) {
    return std::forward<F>(f)(value);
  }
  // Succeeds with the value that `f()` builds.
  template <class F, class E>
  static Expected<Value, E> try_with_or(F&& f, E /*error*/) {
    return std::forward<F>(f)();
  }
};

template <class Value>
struct With<Disabled, Value> {
  // Cannot run: there is no `Disabled` value to call it with.
  template <class F>
  static std::invoke_result_t<F, const Value&> with(const Disabled& /*none*/,
                                                    F&& /*f*/) {
    std::abort();
  }
  // Fails with `error`: the family is switched off.
  template <class F, class E>
  static Expected<Disabled, E> try_with_or(F&& /*f*/, E error) {
    return Unexpected(std::move(error));
  }
};

}  // namespace qv::repr
