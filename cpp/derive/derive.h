// The derive bodies: one per trait, all with the `DeriveFn` signature. The
// bodies of `Immutable`, `ByteHash`, `ByteEq` and `SplitAt` live in
// `derive/mod.cc` and are declared here; each other trait family has a file
// and a header of its own.
#pragma once

#include "platform/error.h"
#include "util/ctx.h"
#include "util/trait.h"

namespace qv {

// A derive body: the borrowed context and the top-level trait in, the
// derive's tokens or one error out.
using DeriveFn = Result<TokenStream> (*)(const Ctx& ctx, Trait top_level);

// The result of a body that later bodies of its chain build on
// (`TryFromBytes`, then `FromZeros`, then `FromBytes`). `skipped` says that
// the body's own trait was refused in skip-errors mode: `tokens` then end in
// that refusal's gate items, and the later bodies write nothing, so that no
// implementation is written without its supertrait's.
struct ChainOutput {
  TokenStream tokens;
  bool skipped = false;
};

// A refusal in a chained body: the error, or in skip-errors mode the gate
// items, marked as skipped.
inline Result<ChainOutput> refuse_in_chain(const Ctx& ctx,
                                           ExpansionError error) {
  Result<TokenStream> gates = ctx.error_or_skip(std::move(error));
  if (!gates) return fail(std::move(gates.error()));
  return ChainOutput{std::move(*gates), true};
}

// A chained body's tokens, as its `DeriveFn` returns them.
inline Result<TokenStream> chain_tokens(Result<ChainOutput> output) {
  if (!output) return fail(std::move(output.error()));
  return std::move(output->tokens);
}

namespace derive {

Result<TokenStream> derive_immutable(const Ctx& ctx, Trait top_level);
Result<TokenStream> derive_hash(const Ctx& ctx, Trait top_level);
Result<TokenStream> derive_eq(const Ctx& ctx, Trait top_level);
Result<TokenStream> derive_split_at(const Ctx& ctx, Trait top_level);

}  // namespace derive
}  // namespace qv
