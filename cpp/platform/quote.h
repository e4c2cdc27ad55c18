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
#pragma once

#include <initializer_list>
#include <string_view>
#include <variant>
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
      : name_(name), value_(&tokens) {}
  Binding(std::string_view name, TokenStream&& tokens)
      : name_(name), value_(std::move(tokens)) {}
  Binding(std::string_view name, const Token& token)
      : name_(name), value_(tokens_of(token)) {}
  template <class Node>
  requires requires(const Node& n) { n.tokens; }
  Binding(std::string_view name, const Node& node)
      : name_(name), value_(&node.tokens) {}
  Binding(std::string_view name, std::vector<TokenStream> list)
      : name_(name), value_(std::move(list)) {}
  template <class T>
  Binding(std::string_view name, const std::vector<T>& list)
      : name_(name), value_(to_list(list)) {}

  std::string_view name() const { return name_; }
  bool is_list() const {
    return std::holds_alternative<std::vector<TokenStream>>(value_);
  }
  const TokenStream& single() const;
  const std::vector<TokenStream>& list() const {
    return std::get<std::vector<TokenStream>>(value_);
  }

 private:
  template <class T>
  static std::vector<TokenStream> to_list(const std::vector<T>& items) {
    std::vector<TokenStream> out;
    out.reserve(items.size());
    for (const T& item : items) out.push_back(tokens_of(item));
    return out;
  }

  std::string_view name_;
  std::variant<const TokenStream*, TokenStream, std::vector<TokenStream>>
      value_;
};

// Expands `tmpl` with the given bindings; written tokens carry `span`.
TokenStream quote_spanned(Span span, std::string_view tmpl,
                          std::initializer_list<Binding> bindings = {});

inline TokenStream quote(std::string_view tmpl,
                         std::initializer_list<Binding> bindings = {}) {
  return quote_spanned(Span::call_site(), tmpl, bindings);
}

}  // namespace qv
