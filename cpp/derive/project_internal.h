// Pieces shared by the struct, union and enum projections; not part of the
// interface that other derives use.
#pragma once

#include <string_view>

#include "platform/syntax.h"
#include "util/ctx.h"

namespace qv::derive::project::internal {

// Re-parse generated tokens; a failure is a bug of ours and throws
// `std::logic_error`.
TypeNode reparse_type(const TokenStream& tokens);
ExprNode reparse_expr(const TokenStream& tokens);
InputItem reparse_item(const TokenStream& tokens);

Token call_site_ident(std::string_view text);

// `#ident: #crate::invariant::#bound`.
GenericParamDecl invariant_param(const Ctx& ctx, const Token& ident,
                                 std::string_view bound);

// `{ #crate::ident_id!(#name) }`.
ExprNode ident_id(const Ctx& ctx, const TokenStream& name);

// `type Type = #ty; #[inline(always)] fn project(slf:
// #crate::pointer::PtrInner<'_, Self>,) -> *mut <Self as
// #has_field_path>::Type { #body }`.
TokenStream has_field_items(const Ctx& ctx, const TypeNode& ty,
                            const PathNode& has_field_path,
                            const TokenStream& body);

// `#core::convert::Infallible`.
TokenStream infallible(const Ctx& ctx);

}  // namespace qv::derive::project::internal
