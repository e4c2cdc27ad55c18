// Field invariants: reading and checking `#[quarvel(invariant(...))]`, and
// binding the fields that the expressions name.
#include "invariant/invariant.h"

#include "platform/ident.h"
#include "platform/quote.h"

namespace qv::invariant {

namespace {

// Reads the expressions out of `quarvel` attributes, rejects them where there is no field name to
// bind, and prints an expression inside blocks that give those names a value. validate gathers the
// fields of a struct, enum or union and check_fields runs parse over them, so malformed attributes
// surface there too. bind_fields takes one such expression and matches its identifiers to field
// names by text.
constexpr std::string_view kOnlyNamedFields =
    "invariants are only supported on named fields";

// The expression must hold at least one token, since `size() - 1` wraps around on an empty stream.
Span span_of(const ExprNode& expr) {
  const TokenStream& t = expr.tokens;
  return t[0].span().join(t[t.size() - 1].span());
}

// The first invariant of the fields, or nullopt.
Result<std::optional<Span>> check_fields(
    const std::vector<const FieldDecl*>& fields) {
  std::optional<Span> first;
  // The loop goes on after the first invariant, because a later field may still carry a malformed
  // attribute or lack a name.
  for (const FieldDecl* field : fields) {
    QV_TRY_ASSIGN(std::vector<ExprNode> found, parse(field->attrs));
    if (found.empty()) continue;
    if (!field->ident) {
      return fail(span_of(found[0]), std::string(kOnlyNamedFields));
    }
    if (!first) first = span_of(found[0]);
  }
  return first;
}

// The pointers lead into `list`, so they hold only while the parsed input lives and its field
// vector is unchanged.
void add_fields(const FieldList& list, std::vector<const FieldDecl*>& out) {
  for (const FieldDecl& field : list.fields) out.push_back(&field);
}

}  // namespace

Result<std::vector<ExprNode>> parse(const std::vector<AttributeNode>& attrs) {
  std::vector<ExprNode> out;
  for (const AttributeNode& attr : attrs) {
    const MetaItem& meta = attr.meta;
    if (!path_is_ident(meta.path, "quarvel")) continue;
    if (meta.form != MetaItem::Form::List) {
      return fail(ExpansionError::spanning(
          meta.tokens,
          "expected attribute arguments in parentheses: `quarvel(...)`"));
    }
    QV_TRY_ASSIGN(std::vector<MetaItem> items,
                  parse_meta_list(meta.list, meta.list_span));
    for (const MetaItem& item : items) {
      bool is_invariant = path_is_ident(item.path, "invariant") &&
                          item.form == MetaItem::Form::List &&
                          item.delimiter == Delimiter::Parenthesis;
      if (!is_invariant) {
        return fail(
            ExpansionError::spanning(item.tokens, "expected `invariant(...)`"));
      }
      QV_TRY_ASSIGN(ExprNode invariant, parse_expr(item.list, item.list_span));
      out.push_back(std::move(invariant));
    }
  }
  return out;
}

Result<std::optional<Span>> validate(const InputItem& input) {
  std::vector<const FieldDecl*> fields;
  if (const auto* s = std::get_if<StructData>(&input.data)) {
    add_fields(s->fields, fields);
  } else if (const auto* e = std::get_if<EnumData>(&input.data)) {
    // Variant attributes get a pass of their own before any field is read, so an invariant on the
    // last variant is reported ahead of a bad field in the first.
    for (const VariantDecl& variant : e->variants) {
      QV_TRY_ASSIGN(std::vector<ExprNode> found, parse(variant.attrs));
      if (!found.empty()) {
        return fail(span_of(found[0]), std::string(kOnlyNamedFields));
      }
    }
    for (const VariantDecl& variant : e->variants) {
      add_fields(variant.fields, fields);
    }
  } else {
    add_fields(std::get<UnionData>(input.data).fields, fields);
  }
  return check_fields(fields);
}

std::vector<Token> idents(const TokenStream& tokens) {
  std::vector<Token> out;
  // Group contents lie inline between their delimiter tokens, so a flat loop reaches every depth.
  // Repeated names stay, since each may carry a different span.
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].is_ident()) out.push_back(tokens[i]);
  }
  return out;
}

// Names with the same text but different hygiene are different variables in Rust, hence several
// bindings per field. For field `a` held in `f0` and the invariant `*a > 0`, three are made: the
// declared `a`, `a` at the call site, and the `a` inside the expression.
TokenStream bind_fields(
    const std::vector<std::pair<const FieldDecl*, Token>>& fields,
    const ExprNode& invariant) {
  std::vector<Token> named = idents(invariant.tokens);
  // Each binding wraps everything bound before it, so the last one is the
  // outermost block.
  std::vector<TokenStream> openers;
  auto bind = [&](const Token& name, const Token& binding) {
    openers.push_back(quote(R"(
      #[allow(unused_variables, non_snake_case, clippy::redundant_pattern)]
      let #name @ _ = #binding;
    )",
                            {{"name", name}, {"binding", binding}}));
  };
  for (const auto& [field, binding] : fields) {
    if (!field->ident) continue;
    const Token& declared = *field->ident;
    bind(declared, binding);
    Token at_call_site = declared;
    at_call_site.set_span(Span::call_site());
    bind(at_call_site, binding);
    for (const Token& ident : named) {
      if (ident.text() == declared.text()) bind(ident, binding);
    }
  }
  TokenStream out;
  std::vector<size_t> opened;
  opened.reserve(openers.size());
  for (auto opener = openers.rbegin(); opener != openers.rend(); ++opener) {
    opened.push_back(out.open_group(Delimiter::Brace, Span::call_site()));
    out.append(std::move(*opener));
  }
  out.append(invariant.tokens);
  // Closes the innermost block first. With no named field nothing was opened, and the result is
  // the bare expression.
  for (size_t i = opened.size(); i-- > 0;) out.close_group(opened[i]);
  return out;
}

}  // namespace qv::invariant
