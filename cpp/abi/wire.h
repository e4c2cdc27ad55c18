// The byte format in which tokens cross the C ABI between the Rust bridge
// (`src/bridge/wire.rs`, which mirrors this file) and the core. Integers are
// little-endian.
//
// A buffer is a sequence of tokens, each a kind byte and its payload:
//   0 Ident    raw flag (u8: 0 or 1), length (u32), UTF-8 text without `r#`
//   1 Punct    character (u8, ASCII), spacing (u8: 0 alone, 1 joint)
//   2 Literal  length (u32), the literal's source text (`1u8`, `"a\n"`)
//   3 Open     delimiter (u8: 0 parenthesis, 1 brace, 2 bracket, 3 none)
//   4 Close    no payload; closes the innermost open group
//
// Input (bridge to core) holds tokens only. Token number i of the buffer,
// `Open` and `Close` included, stands at input span i: the bridge keeps the
// compiler's spans in a table in that order (a group's open span, then its
// close span).
//
// Output (core to bridge) follows each token with its span: a kind byte
// (0 call site, 1 mixed site, 2 input) and, for an input span, `lo` and `hi`
// (u32 each), indices into the bridge's span table. A group takes the span
// of its `Open` token; the span after `Close` is read and ignored. Output
// may also hold two records that stand for whole token trees, with no span
// after them:
//   5 Text     length (u32), source text that lexes into exactly those
//              trees, spacing included; every one of their tokens stands
//              at the call site, which is the span the compiler gives to
//              tokens parsed from a string
//   6 Input    index (u32) of an input `Open` token: that input group, which
//              holds tokens but no group, unchanged; each of its tokens
//              stands at its own input span, and the group at its `Open`
//              token's span
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/error.h"
#include "platform/token.h"

namespace qv::wire {

enum class TokenTag : uint8_t {
  Ident = 0,
  Punct = 1,
  Literal = 2,
  Open = 3,
  Close = 4,
  Text = 5,
  Input = 6
};
enum class SpanTag : uint8_t { CallSite = 0, MixedSite = 1, Input = 2 };

// Decodes an input buffer; token i carries `Span::input(i)`. A malformed
// buffer (unknown tag, truncated payload, unbalanced groups) is an error at
// the call site.
Result<TokenStream> decode_input(std::span<const uint8_t> bytes);
// Encodes tokens for the output direction, each followed by its span, but
// runs of call-site tokens that are long enough to pay for it as `Text`,
// and groups copied unchanged from `input` (the decoded input, whose token i
// stands at input span i) as `Input`.
std::vector<uint8_t> encode_output(const TokenStream& tokens,
                                   const TokenStream& input = TokenStream());

// The two other directions, as the bridge performs them; tests use them to
// check the format end to end.
std::vector<uint8_t> encode_input(const TokenStream& tokens);
Result<TokenStream> decode_output(std::span<const uint8_t> bytes,
                                  const TokenStream& input = TokenStream());

}  // namespace qv::wire
