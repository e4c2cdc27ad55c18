// Quasi-quote templates: generated code is written as source text in which
//
//   #name          interpolates the value bound to `name`;
//   #( ... )*      repeats the enclosed tokens once per element, in order;
//   #( ... ),*     the same with `,` between elements (any one punctuation
//                  mark may stand before the `*`: `#( ... )+*` joins with `+`);
//   #[ ... ]       is a literal attribute;
//
// and every other token stands literally. Inside a repetition, each bound
// list that the body names is iterated; all of them must have the same
// length, while single values repeat on every pass. Separators go between
// elements only.
//
// Written tokens carry the template's span (the call site by default);
// interpolated values keep their own spans. A malformed template or a
// binding that does not fit is a bug of ours and throws `std::logic_error`,
// which the C ABI turns into a compile error.
//
// A template is a string literal. It is lexed the first time it is expanded
// and the tokens are kept for the rest of the process, so later expansions
// only instantiate it. A value bound by move and named once outside any
// repetition (or an element of a list named once inside one repetition) is
// moved into the output instead of copied.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/syntax.h"
#include "platform/token.h"

namespace qv {

// The tokens of a value that templates interpolate.
inline const TokenStream& tokens_of(const TokenStream& tokens) {
  return tokens;
}
template <class Node>
requires requires(const Node& n) { n.tokens; }
const TokenStream& tokens_of(const Node& node) { return node.tokens; }
TokenStream tokens_of(const Token& token);

// One named value of a template: a token stream (borrowed or owned) or a
// list of them.
class Binding {
 public:
  Binding(std::string_view name, const TokenStream& tokens)
      : name_(name), kind_(Kind::Borrowed), borrowed_(&tokens) {}
  Binding(std::string_view name, TokenStream&& tokens)
      : name_(name), kind_(Kind::Owned), owned_(std::move(tokens)) {}
  Binding(std::string_view name, const Token& token)
      : name_(name), kind_(Kind::Owned), owned_(tokens_of(token)) {}
  template <class Node>
  requires requires(const Node& n) { n.tokens; }
  Binding(std::string_view name, const Node& node)
      : name_(name), kind_(Kind::Borrowed), borrowed_(&node.tokens) {}
  Binding(std::string_view name, std::vector<TokenStream> list)
      : name_(name), kind_(Kind::List), list_(std::move(list)) {}
  template <class T>
  Binding(std::string_view name, const std::vector<T>& list)
      : name_(name), kind_(Kind::List), list_(to_list(list)) {}
  // Out of line, so that the many places that bind values do not each
  // carry the code that frees them.
  ~Binding();

  std::string_view name() const { return name_; }
  bool is_list() const { return kind_ == Kind::List; }
  // The value of a binding that is not a list.
  const TokenStream& single() const;
  // The elements of a list; empty for a single value.
  const std::vector<TokenStream>& list() const { return list_; }
  // The value the binding owns, which an expansion that uses it once may
  // move from; null when the value is borrowed.
  TokenStream* movable_single() const {
    return kind_ == Kind::Owned ? &owned_ : nullptr;
  }
  TokenStream& movable_element(size_t i) const { return list_[i]; }

 private:
  enum class Kind : unsigned char { Borrowed, Owned, List };

  template <class T>
  static std::vector<TokenStream> to_list(const std::vector<T>& items) {
    std::vector<TokenStream> out;
    out.reserve(items.size());
    for (const T& item : items) out.push_back(tokens_of(item));
    return out;
  }

  std::string_view name_;
  Kind kind_;
  const TokenStream* borrowed_ = nullptr;
  // Mutable so that an expansion may move a value out when the template
  // names it once; a binding serves a single expansion.
  mutable TokenStream owned_;
  mutable std::vector<TokenStream> list_;
};

// The text of a template: a string literal, whose address identifies the
// template for the lexed-tokens cache.
class Template {
 public:
  template <size_t N>
  consteval Template(const char (&text)[N])  // NOLINT: implicit on purpose
      : text_(text, N - 1) {}

  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

// Expands `tmpl` with the given bindings; written tokens carry `span`.
TokenStream quote_spanned(Span span, Template tmpl,
                          std::initializer_list<Binding> bindings = {});

inline TokenStream quote(Template tmpl,
                         std::initializer_list<Binding> bindings = {}) {
  return quote_spanned(Span::call_site(), tmpl, bindings);
}

}  // namespace qv
