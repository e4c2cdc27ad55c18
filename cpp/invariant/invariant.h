// Field invariants: `#[quarvel(invariant(<expression>))]` on named fields.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/syntax.h"

namespace qv::invariant {

// The invariant expressions of one attribute list, in source order.
Result<std::vector<ExprNode>> parse(const std::vector<AttributeNode>& attrs);

// Checks that invariants stand only on named fields and that every field-
// and variant-level `quarvel` attribute is well formed; gives the span of the
// first invariant.
Result<std::optional<Span>> validate(const InputItem& input);

// Every identifier of `tokens`, depth first, in order.
std::vector<Token> idents(const TokenStream& tokens);

// Wraps `invariant` in `let` blocks that bind each named field's name tokens
// to the local the caller holds that field's value in.
TokenStream bind_fields(
    const std::vector<std::pair<const FieldDecl*, Token>>& fields,
    const ExprNode& invariant);

}  // namespace qv::invariant
