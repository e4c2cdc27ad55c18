// The template engine: lexes each template once, then instantiates it with
// its bindings, moving values that are used once.
#include "platform/quote.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/lexer.h"

namespace qv {

TokenStream tokens_of(const Token& token) {
  TokenStream out;
  out.push_token(token);
  return out;
}

Binding::~Binding() = default;

const TokenStream& Binding::single() const {
  switch (kind_) {
    case Kind::Borrowed:
      return *borrowed_;
    case Kind::Owned:
      return owned_;
    case Kind::List:
      break;
  }
  throw std::logic_error("binding `" + std::string(name_) +
                         "` is a list, named where one value goes");
}

namespace {

[[noreturn]] void template_bug(std::string_view tmpl, std::string what) {
  throw std::logic_error("template `" + std::string(tmpl) + "`: " + what);
}

constexpr int32_t kNone = -1;

// A template's tokens and what its interpolations and repetitions name,
// worked out once. It holds nothing but the template's own text.
struct CompiledTemplate {
  struct Name {
    std::string text;
    uint32_t uses = 0;
    uint32_t depth = 0;  // repetitions around the last use
  };

  TokenStream tokens;  // at the call site; expansions give them their span
  std::vector<Name> names;
  // For each token index: the name id interpolated by a `#` there, the
  // repetition id of a `#(` group opening there, or kNone.
  std::vector<int32_t> name_at;
  std::vector<int32_t> repetition_at;
  // For each repetition: the names its body uses outside nested
  // repetitions, in order of first use.
  std::vector<std::vector<int32_t>> repetition_names;
  // For each repetition: how many repetitions enclose it, and the size of
  // its body.
  std::vector<uint32_t> repetition_depth;
  std::vector<uint32_t> repetition_body_size;

  bool used_once_at(int32_t id, uint32_t depth) const {
    return names[id].uses == 1 && names[id].depth == depth;
  }
};

class TemplateCompiler {
 public:
  explicit TemplateCompiler(CompiledTemplate& out) : out_(out) {}

  void run() {
    const TokenStream& t = out_.tokens;
    out_.name_at.assign(t.size(), kNone);
    out_.repetition_at.assign(t.size(), kNone);
    walk(0, t.size(), 0, nullptr);
  }

 private:
  int32_t name_id(std::string_view text) {
    for (size_t i = 0; i < out_.names.size(); ++i) {
      if (out_.names[i].text == text) return static_cast<int32_t>(i);
    }
    out_.names.push_back({std::string(text)});
    return static_cast<int32_t>(out_.names.size() - 1);
  }

  // Walks `[begin, end)` inside `depth` repetitions, adding the names used
  // to `iterated` (the innermost repetition's list) when there is one.
  void walk(size_t begin, size_t end, uint32_t depth,
            std::vector<int32_t>* iterated) {
    const TokenStream& t = out_.tokens;
    for (size_t i = begin; i < end; ++i) {
      if (!t[i].is_punct('#') || i + 1 >= end) continue;
      const Token& next = t[i + 1];
      if (next.is_ident()) {
        int32_t id = name_id(next.text());
        out_.name_at[i] = id;
        out_.names[id].uses++;
        out_.names[id].depth = depth;
        if (iterated && std::find(iterated->begin(), iterated->end(), id) ==
                            iterated->end()) {
          iterated->push_back(id);
        }
        ++i;
      } else if (next.is_open(Delimiter::Parenthesis)) {
        int32_t rep = static_cast<int32_t>(out_.repetition_names.size());
        out_.repetition_at[i + 1] = rep;
        out_.repetition_names.emplace_back();
        out_.repetition_depth.push_back(depth);
        out_.repetition_body_size.push_back(next.inner_len());
        std::vector<int32_t> names;
        walk(i + 2, i + 2 + next.inner_len(), depth + 1, &names);
        out_.repetition_names[rep] = std::move(names);
        i = t.tree_end(i + 1) - 1;
      }
    }
  }

  CompiledTemplate& out_;
};

std::unique_ptr<const CompiledTemplate> compile(std::string_view text) {
  Result<TokenStream> lexed = lex_with_span(text, Span::call_site());
  if (!lexed) template_bug(text, lexed.error().message());
  auto compiled = std::make_unique<CompiledTemplate>();
  compiled->tokens = std::move(*lexed);
  compiled->tokens.intern_texts();
  TemplateCompiler(*compiled).run();
  return compiled;
}

// The compiled form of each template expanded so far, by the address of its
// text: string literals live for the whole process, and their tokens depend
// on nothing else, so sharing them between threads and expansions is safe.
const CompiledTemplate& compiled(Template tmpl) {
  static std::shared_mutex mutex;
  static std::unordered_map<const char*,
                            std::unique_ptr<const CompiledTemplate>>
      cache;
  const char* key = tmpl.text().data();
  {
    std::shared_lock lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) return *it->second;
  }
  std::unique_ptr<const CompiledTemplate> fresh = compile(tmpl.text());
  std::unique_lock lock(mutex);
  auto [it, inserted] = cache.try_emplace(key, std::move(fresh));
  return *it->second;
}

// The bindings of one expansion, with the element each iterated list is at.
class Expander {
 public:
  Expander(Span span, std::string_view tmpl, const CompiledTemplate& compiled,
           std::initializer_list<Binding> bindings)
      : span_(span),
        tmpl_(tmpl),
        compiled_(compiled),
        bindings_(bindings),
        resolved_(compiled.names.size(), nullptr) {}

  TokenStream run() {
    const TokenStream& t = compiled_.tokens;
    estimate_size();
    TokenStream out;
    // A value that makes up most of the output lends its own storage when
    // it is reached; otherwise the output gets all its room up front, with a
    // little more for a template that may take this output in turn.
    if (!dominant_) out.reserve(estimate_ + estimate_ / 16 + 16);
    expand(0, t.size(), out);
    return out;
  }

 private:
  struct Cursor {
    const Binding* binding;
    size_t index;
  };

  // The binding of a name, if any. A missing one is a bug only where the
  // name is expanded: a repetition that never runs need not be bound.
  const Binding* lookup(int32_t id) {
    if (resolved_[id]) return resolved_[id];
    for (const Binding& b : bindings_) {
      if (b.name() == compiled_.names[id].text) return resolved_[id] = &b;
    }
    return nullptr;
  }

  const Binding& find(int32_t id) {
    if (const Binding* b = lookup(id)) return *b;
    template_bug(tmpl_, "no binding for `#" + compiled_.names[id].text + "`");
  }

  static size_t total_size(const std::vector<TokenStream>& list) {
    size_t n = 0;
    for (const TokenStream& s : list) n += s.size();
    return n;
  }

  // About how many tokens the output will hold (exact for templates whose
  // repetitions do not nest), and the movable value that dominates it.
  void estimate_size() {
    estimate_ = compiled_.tokens.size();
    size_t largest_movable = 0;
    for (size_t i = 0; i < compiled_.names.size(); ++i) {
      auto id = static_cast<int32_t>(i);
      const Binding* b = lookup(id);
      if (!b) continue;
      size_t uses = compiled_.names[id].uses;
      if (!b->is_list()) {
        size_t n = b->single().size();
        estimate_ += uses * n;
        if (compiled_.used_once_at(id, 0) && b->movable_single() &&
            n > largest_movable) {
          largest_movable = n;
          dominant_ = b;
        }
      } else {
        estimate_ += uses * total_size(b->list());
      }
    }
    for (size_t r = 0; r < compiled_.repetition_names.size(); ++r) {
      if (compiled_.repetition_depth[r] != 0) continue;
      for (int32_t id : compiled_.repetition_names[r]) {
        const Binding* b = lookup(id);
        if (!b || !b->is_list()) continue;
        // The body's own tokens and a separator, once per element.
        estimate_ += b->list().size() * (compiled_.repetition_body_size[r] + 1);
        break;
      }
    }
    if (largest_movable * 2 < estimate_) dominant_ = nullptr;
  }

  size_t cursor_of(const Binding& binding) const {
    for (const Cursor& c : active_) {
      if (c.binding == &binding) return c.index;
    }
    template_bug(tmpl_, "list `#" + std::string(binding.name()) +
                            "` interpolated outside a repetition");
  }

  void interpolate(int32_t id, TokenStream& out) {
    const Binding& b = find(id);
    if (!b.is_list()) {
      TokenStream* owned = b.movable_single();
      if (owned && compiled_.used_once_at(id, 0)) {
        if (&b == dominant_) {
          size_t after =
              estimate_ - std::min(estimate_, out.size() + owned->size());
          out.append_reusing(std::move(*owned), after + 16);
        } else {
          out.append(std::move(*owned));
        }
      } else {
        out.append(b.single());
      }
      return;
    }
    size_t index = cursor_of(b);
    if (compiled_.used_once_at(id, 1)) {
      out.append(std::move(b.movable_element(index)));
    } else {
      out.append(b.list()[index]);
    }
  }

  void expand(size_t begin, size_t end, TokenStream& out) {
    const TokenStream& t = compiled_.tokens;
    for (size_t i = begin; i < end;) {
      if (int32_t id = compiled_.name_at[i]; id != kNone) {
        interpolate(id, out);
        i += 2;
        continue;
      }
      if (i + 1 < end && t[i].is_punct('#') &&
          compiled_.repetition_at[i + 1] != kNone) {
        i = repeat(i + 1, end, out);
        continue;
      }
      const Token& tok = t[i];
      if (tok.is_open()) {
        size_t open = out.open_group(tok.delimiter(), span_);
        expand(i + 1, i + 1 + tok.inner_len(), out);
        out.close_group(open);
        i = t.tree_end(i);
        continue;
      }
      out.push_token(tok, span_);
      // A mark written right before an interpolation is not glued to
      // whatever the value starts with.
      if (i + 1 < end && t[i + 1].is_punct('#')) {
        out.back().set_spacing(Spacing::Alone);
      }
      ++i;
    }
  }

  // Expands `#( body ) sep? *` whose group opens at `open`; returns the
  // index after the `*`.
  size_t repeat(size_t open, size_t end, TokenStream& out) {
    const TokenStream& t = compiled_.tokens;
    size_t after = t.tree_end(open);
    const Token* separator = nullptr;
    if (after < end && t[after].kind() == TokenKind::Punct &&
        !t[after].is_punct('*')) {
      separator = &t[after];
      ++after;
    }
    if (after >= end || !t[after].is_punct('*')) {
      template_bug(tmpl_, "a repetition must end with `*`");
    }
    size_t body_begin = open + 1;
    size_t body_end = body_begin + t[open].inner_len();

    std::vector<const Binding*> lists;
    for (int32_t id :
         compiled_.repetition_names[compiled_.repetition_at[open]]) {
      const Binding& b = find(id);
      if (b.is_list()) lists.push_back(&b);
    }
    if (lists.empty()) template_bug(tmpl_, "a repetition iterates no list");
    size_t count = lists[0]->list().size();
    for (const Binding* l : lists) {
      if (l->list().size() != count) {
        template_bug(tmpl_, "lists of one repetition differ in length");
      }
      for (const Cursor& c : active_) {
        if (c.binding == l) {
          template_bug(tmpl_, "list `#" + std::string(l->name()) +
                                  "` is iterated by a repetition inside "
                                  "one that already iterates it");
        }
      }
    }

    size_t active_before = active_.size();
    for (const Binding* l : lists) active_.push_back({l, 0});
    for (size_t n = 0; n < count; ++n) {
      for (size_t k = active_before; k < active_.size(); ++k) {
        active_[k].index = n;
      }
      if (n > 0 && separator) {
        out.push_token(*separator, span_);
        out.back().set_spacing(Spacing::Alone);
      }
      expand(body_begin, body_end, out);
    }
    active_.resize(active_before);
    return after + 1;
  }

  Span span_;
  std::string_view tmpl_;
  const CompiledTemplate& compiled_;
  std::initializer_list<Binding> bindings_;
  std::vector<const Binding*> resolved_;
  std::vector<Cursor> active_;
  size_t estimate_ = 0;
  const Binding* dominant_ = nullptr;
};

}  // namespace

TokenStream quote_spanned(Span span, Template tmpl,
                          std::initializer_list<Binding> bindings) {
  return Expander(span, tmpl.text(), compiled(tmpl), bindings).run();
}

}  // namespace qv
