// Building the context of a macro use from its item-level attribute, and
// the services it gives code generation.
#include "util/ctx.h"

#include "invariant/invariant.h"
#include "platform/ident.h"
#include "platform/quote.h"

namespace qv {

namespace {

// An option is written as a key inside the item's `#[quarvel(...)]` list, for example
// `#[quarvel(crate = "a::b", on_error = "skip")]`.
constexpr std::string_view kAttr = "quarvel";
constexpr std::string_view kCrateKey = "crate";
constexpr std::string_view kOnErrorKey = "on_error";

// Reported when the value is missing, is not a string, or does not parse as a path. A path that
// parses but that `validate_crate_path` refuses gets the next message instead.
constexpr std::string_view kCrateNeedsPath =
    "`crate` attribute requires a path as the value";
constexpr std::string_view kCrateNeedsModulePath =
    "`crate` attribute requires a valid module path";
constexpr std::string_view kBadOnError =
    "unrecognized value for `on_error` attribute from `quarvel`; expected "
    "`skip` or `fail`";

// The tokens are the fixed text `::quarvel`, so the parse result is dereferenced without a check.
// An edit to this text must remain something `parse_mod_path` accepts.
PathNode default_crate_root() {
  TokenStream tokens;
  tokens.push_puncts("::", Span::call_site());
  tokens.push_ident("quarvel", Span::call_site());
  return *parse_mod_path(tokens);
}

// The string literal that a key's value is, bare or passed on by a macro
// inside invisible groups.
std::optional<StrLiteral> str_literal_of(const ExprNode& value) {
  // Both a value that is no literal and a literal that is no string end as nullopt, so each caller
  // words its own error.
  const Token* literal = literal_of(value.tokens);
  if (literal == nullptr) return std::nullopt;
  return parse_str_literal(*literal);
}

// The path of a `crate = "..."` string, read from the literal's content.
Result<PathNode> crate_path_from(const StrLiteral& lit) {
  // Every failure below that point is reported at the whole literal, and the inner tokenizing or
  // parsing error is dropped in favour of the fixed message.
  Span at = lit.token.span();
  Result<TokenStream> tokens = tokens_of_str_literal(lit);
  if (!tokens) return fail(at, std::string(kCrateNeedsPath));
  Result<PathNode> path = parse_mod_path(*tokens);
  if (!path) return fail(at, std::string(kCrateNeedsPath));
  std::optional<CratePath> kind = validate_crate_path(*path);
  if (!kind) return fail(at, std::string(kCrateNeedsModulePath));
  // `"my_lib::rt"` becomes `::my_lib::rt`, so that generated code resolves it as an external crate
  // even where a local module is also called `my_lib`. Paths starting with `crate`, `self` or
  // `super` stay as written, because a leading `::` is not valid before them.
  if (*kind == CratePath::External && !path->leading_colon) {
    TokenStream rooted;
    rooted.push_puncts("::", Span::call_site());
    rooted.append(path->tokens);
    return parse_mod_path(rooted);
  }
  return path;
}

}  // namespace

std::optional<CratePath> validate_crate_path(const PathNode& path) {
  if (path.segments.empty()) return std::nullopt;
  bool leading = path.leading_colon.has_value();
  std::string_view first = path.segments[0].ident.text();
  // Records whether a segment has been passed after which `super` is no longer allowed. It starts
  // true because an ordinary first segment, or `crate`, already rules `super` out; only a leading
  // `self` or `super` clears it. So `self::super::super::a` is accepted as `SelfRelative`, while
  // `crate::super` and `super::a::super` are refused.
  bool ordinary_seen = true;
  CratePath kind = CratePath::External;
  if (first == "Self") return std::nullopt;
  if (first == "crate") {
    if (leading) return std::nullopt;
    kind = CratePath::CrateRelative;
  } else if (first == "self" || first == "super") {
    if (leading) return std::nullopt;
    kind = CratePath::SelfRelative;
    ordinary_seen = false;
  }
  for (size_t i = 1; i < path.segments.size(); ++i) {
    std::string_view text = path.segments[i].ident.text();
    if (text == "Self" || text == "crate" || text == "self") {
      return std::nullopt;
    }
    if (text == "super") {
      if (ordinary_seen) return std::nullopt;
      continue;
    }
    ordinary_seen = true;
  }
  return kind;
}

// Starts from the defaults and applies the keys in source order over all `quarvel` list
// attributes, so a repeated key overrides the earlier one. A `quarvel` attribute in another form,
// such as a bare `#[quarvel]`, is passed over.
Result<Ctx> Ctx::try_from_derive_input(InputItem item) {
  Ctx ctx(std::move(item), default_crate_root());
  for (const AttributeNode& attr : ctx.ast.attrs) {
    const MetaItem& meta = attr.meta;
    if (meta.form != MetaItem::Form::List || !path_is_ident(meta.path, kAttr)) {
      continue;
    }
    QV_TRY_ASSIGN(std::vector<MetaItem> keys,
                  parse_meta_list(meta.list, meta.list_span));
    for (const MetaItem& key : keys) QV_CHECK(ctx.read_key(key));
  }
  QV_TRY_ASSIGN(ctx.invariant_span, invariant::validate(ctx.ast));
  return ctx;
}

Result<void> Ctx::read_key(const MetaItem& item) {
  const PathNode& key = item.path;
  if (path_is_ident(key, kCrateKey)) {
    auto needs_path = [&] {
      return fail(
          ExpansionError::spanning(key.tokens, std::string(kCrateNeedsPath)));
    };
    if (item.form != MetaItem::Form::NameValue) return needs_path();
    // A value that does not parse is folded into the same message as a value that is not a string;
    // `on_error` below passes the parse error on instead.
    Result<ExprNode> value = parse_expr(item.value);
    std::optional<StrLiteral> lit;
    if (value) lit = str_literal_of(*value);
    if (!lit) return needs_path();
    QV_TRY_ASSIGN(crate_root, crate_path_from(*lit));
    return {};
  }
  if (path_is_ident(key, kOnErrorKey)) {
    // Recorded before the value is looked at, so `on_error = "fail"` also brings the experimental
    // gate of `cfg_compile_error`, although it selects the default behaviour.
    on_error_span =
        key.tokens[0].span().join(key.tokens[key.tokens.size() - 1].span());
    if (item.form != MetaItem::Form::NameValue) {
      Span after = key.tokens[key.tokens.size() - 1].span();
      return fail(after, "expected `=`");
    }
    QV_TRY_ASSIGN(ExprNode value, parse_expr(item.value, item.eq_span));
    std::optional<StrLiteral> lit = str_literal_of(value);
    if (!lit) {
      return fail(
          ExpansionError::spanning(value.tokens, "expected string literal"));
    }
    if (lit->value == "skip") {
      skip_errors = true;
    } else if (lit->value == "fail") {
      // Not redundant with the default: it undoes an earlier `on_error = "skip"` on the same item.
      skip_errors = false;
    } else {
      return fail(lit->token.span(), std::string(kBadOnError));
    }
    return {};
  }
  // The error sits at the call site rather than on the key, so the message has to spell the key
  // out.
  return fail(Span::call_site(),
              "unknown attribute encountered: " + to_string(key.tokens));
}

// The constructor sets only the item and the crate root. Each further option is copied by hand,
// and one added to `Ctx` later would fall back to its default here unless it is copied too.
Ctx Ctx::with_input(const InputItem& item) const {
  Ctx ctx(item, crate_root);
  ctx.on_error_span = on_error_span;
  ctx.invariant_span = invariant_span;
  ctx.skip_errors = skip_errors;
  return ctx;
}

// Callable only on an rvalue, whose contents move into the result. `on_error_span` is left as it
// was, so this mode alone adds no `on_error` gate.
Ctx Ctx::skip_on_error() && {
  skip_errors = true;
  return std::move(*this);
}

TokenStream Ctx::core_path() const {
  return quote("#crate::util::macro_util::core_reexport",
               {{"crate", crate_root}});
}

// In skip-errors mode the error is dropped and the call succeeds, with an empty stream when
// neither experimental feature is in use.
Result<TokenStream> Ctx::error_or_skip(ExpansionError error) const {
  if (skip_errors) return cfg_compile_error();
  return fail(std::move(error));
}

TokenStream Ctx::cfg_compile_error() const {
  TokenStream core = core_path();
  // Builds one item that fails compilation unless the user passes the named `--cfg`. The
  // attribute's span makes the diagnostic point at the option, and `unexpected_cfgs` is allowed
  // because rustc warns about cfg names it has not been told of.
  auto gate = [&](Span span, std::string_view cfg, std::string_view message) {
    TokenStream cfg_name;
    cfg_name.push_ident(cfg, span);
    TokenStream text;
    text.push_literal(string_literal_text(message), Span::call_site());
    return quote_spanned(span, R"(
      #[allow(unused_attributes, unexpected_cfgs)]
      const _: () = {
        #[cfg(not(#cfg))]
        #core::compile_error!(#message);
      };
    )",
                         {{"cfg", std::move(cfg_name)},
                          {"core", core},
                          {"message", std::move(text)}});
  };
  TokenStream out;
  if (on_error_span) {
    out.append(gate(*on_error_span, "quarvel_unstable_linux",
                    "`on_error` is experimental; pass '--cfg "
                    "quarvel_unstable_linux' to enable"));
  }
  if (invariant_span) {
    out.append(gate(*invariant_span, "quarvel_unstable_ptr",
                    "`invariant` is experimental; pass '--cfg "
                    "quarvel_unstable_ptr' to enable"));
  }
  return out;
}

namespace {

// The present items in order, built in the storage of the largest one, so
// that a block around one large item never holds a second copy of it.
TokenStream present_items(std::vector<std::optional<TokenStream>> items) {
  size_t total = 0;
  const std::optional<TokenStream>* largest = nullptr;
  for (const std::optional<TokenStream>& item : items) {
    if (!item) continue;
    total += item->size();
    // The strict comparison keeps the first of equally large items. The pointer refers into
    // `items`, so the vector must not be resized before the second loop.
    if (!largest || item->size() > (*largest)->size()) largest = &item;
  }
  TokenStream out;
  for (std::optional<TokenStream>& item : items) {
    if (!item) continue;
    if (&item == largest) {
      // Tokens still to come after this item, measured before it is moved from. With sizes 3, 10
      // and 2, `total` is 15 and `out` holds 3, which leaves 2.
      size_t after = total - out.size() - item->size();
      out.append_reusing(std::move(*item), after);
    } else {
      out.append(std::move(*item));
    }
  }
  return out;
}

}  // namespace

TokenStream Ctx::const_block(
    std::vector<std::optional<TokenStream>> items) const {
  // The `qv::` qualifier is needed: unqualified, the name would find this member and recurse.
  if (!invariant_span) return qv::const_block(std::move(items));
  return quote("const _: () = { #items };",
               {{"items", present_items(std::move(items))}});
}

TokenStream allow_generated_code() {
  return quote(R"(
    #[allow(
      deprecated,
      private_bounds,
      non_local_definitions,
      non_camel_case_types,
      non_upper_case_globals,
      non_snake_case,
      non_ascii_idents,
      clippy::missing_inline_in_public_items,
    )]
  )");
}

// Wrapping the items in an unnamed constant keeps helper names out of the user's scope, while the
// impls inside still apply outside it. Several such blocks can stand in one module.
TokenStream const_block(std::vector<std::optional<TokenStream>> items) {
  return quote(R"(
    #allow_generated_code
    #[deny(ambiguous_associated_items)]
    #[automatically_derived]
    const _: () = { #items };
  )",
               {{"allow_generated_code", allow_generated_code()},
                {"items", present_items(std::move(items))}});
}

}  // namespace qv
