#include "platform/quote.h"

#include <stdexcept>
#include <string>

#include "platform/lexer.h"

namespace qv {

TokenStream tokens_of(const Token& token) {
  TokenStream out;
  out.push_token(token);
  return out;
}

const TokenStream& Binding::single() const {
  if (auto* borrowed = std::get_if<const TokenStream*>(&value_)) {
    return **borrowed;
  }
  return std::get<TokenStream>(value_);
}

namespace {

[[noreturn]] void template_bug(std::string_view tmpl, std::string what) {
  throw std::logic_error("template `" + std::string(tmpl) + "`: " + what);
}

// The bindings of one expansion, with the element each iterated list is at.
class Expander {
 public:
  Expander(Span span, std::string_view tmpl,
           std::initializer_list<Binding> bindings)
      : span_(span), tmpl_(tmpl), bindings_(bindings) {}

  TokenStream run() {
    Result<TokenStream> lexed = lex_with_span(tmpl_, span_);
    if (!lexed) template_bug(tmpl_, lexed.error().message());
    TokenStream out;
    expand(*lexed, 0, lexed->size(), out);
    return out;
  }

 private:
  struct Cursor {
    const Binding* binding;
    size_t index;
  };

  const Binding& find(std::string_view name) const {
    for (const Binding& b : bindings_) {
      if (b.name() == name) return b;
    }
    template_bug(tmpl_, "no binding for `#" + std::string(name) + "`");
  }

  const TokenStream& value(const Binding& binding) const {
    if (!binding.is_list()) return binding.single();
    for (const Cursor& c : active_) {
      if (c.binding == &binding) return binding.list()[c.index];
    }
    template_bug(tmpl_, "list `#" + std::string(binding.name()) +
                            "` interpolated outside a repetition");
  }

  void expand(const TokenStream& t, size_t begin, size_t end,
              TokenStream& out) {
    for (size_t i = begin; i < end;) {
      const Token& tok = t[i];
      if (tok.is_punct('#') && i + 1 < end) {
        const Token& next = t[i + 1];
        if (next.is_ident()) {
          out.append(value(find(next.text)));
          i += 2;
          continue;
        }
        if (next.is_open(Delimiter::Parenthesis)) {
          i = repeat(t, i + 1, end, out);
          continue;
        }
      }
      if (tok.is_open()) {
        TokenStream inner;
        expand(t, i + 1, i + 1 + tok.inner_len, inner);
        out.push_group(tok.delimiter, std::move(inner), span_);
        i = t.tree_end(i);
        continue;
      }
      out.push_token(tok);
      // A mark written right before an interpolation is not glued to
      // whatever the value starts with.
      if (i + 1 < end && t[i + 1].is_punct('#')) {
        out[out.size() - 1].spacing = Spacing::Alone;
      }
      ++i;
    }
  }

  // The lists that the body of a repetition names, outside nested
  // repetitions.
  void iterated_lists(const TokenStream& t, size_t begin, size_t end,
                      std::vector<const Binding*>& lists) const {
    for (size_t i = begin; i < end; ++i) {
      if (!t[i].is_punct('#') || i + 1 >= end) continue;
      const Token& next = t[i + 1];
      if (next.is_open(Delimiter::Parenthesis)) {
        i = t.tree_end(i + 1) - 1;
        continue;
      }
      if (!next.is_ident()) continue;
      const Binding& b = find(next.text);
      if (!b.is_list()) continue;
      bool seen = false;
      for (const Binding* l : lists) seen = seen || l == &b;
      if (!seen) lists.push_back(&b);
    }
  }

  // Expands `#( body ) sep? *` whose group opens at `open`; returns the
  // index after the `*`.
  size_t repeat(const TokenStream& t, size_t open, size_t end,
                TokenStream& out) {
    size_t after = t.tree_end(open);
    const Token* separator = nullptr;
    if (after < end && t[after].kind == TokenKind::Punct &&
        !t[after].is_punct('*')) {
      separator = &t[after];
      ++after;
    }
    if (after >= end || !t[after].is_punct('*')) {
      template_bug(tmpl_, "a repetition must end with `*`");
    }
    size_t body_begin = open + 1;
    size_t body_end = body_begin + t[open].inner_len;

    std::vector<const Binding*> lists;
    iterated_lists(t, body_begin, body_end, lists);
    if (lists.empty()) template_bug(tmpl_, "a repetition iterates no list");
    size_t count = lists[0]->list().size();
    for (const Binding* l : lists) {
      if (l->list().size() != count) {
        template_bug(tmpl_, "lists of one repetition differ in length");
      }
    }

    size_t active_before = active_.size();
    for (const Binding* l : lists) active_.push_back({l, 0});
    for (size_t n = 0; n < count; ++n) {
      for (size_t k = active_before; k < active_.size(); ++k) {
        active_[k].index = n;
      }
      if (n > 0 && separator) {
        Token sep = *separator;
        sep.spacing = Spacing::Alone;
        out.push_token(std::move(sep));
      }
      expand(t, body_begin, body_end, out);
    }
    active_.resize(active_before);
    return after + 1;
  }

  Span span_;
  std::string_view tmpl_;
  std::initializer_list<Binding> bindings_;
  std::vector<Cursor> active_;
};

}  // namespace

TokenStream quote_spanned(Span span, std::string_view tmpl,
                          std::initializer_list<Binding> bindings) {
  return Expander(span, tmpl, bindings).run();
}

}  // namespace qv
