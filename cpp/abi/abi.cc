// The C ABI's functions: every exception and failure turned into a
// compile error or a status, never crossing into the caller.
#include "abi/abi.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "abi/wire.h"
#include "platform/error.h"

namespace qv {

namespace {

// Building the message allocates, so this can itself throw. Both callers run it inside a catch
// handler, which does not guard itself: a throw here leaves `expand_guarded`, while
// `encoded_internal_error` catches it.
TokenStream internal_error(std::string_view what) {
  return compile_error_tokens(ExpansionError(
      Span::call_site(), "internal error in the derive: " + std::string(what)));
}

}  // namespace

TokenStream expand_guarded(MacroId id, const TokenStream& input) {
  try {
    return expand(id, input);
  } catch (const std::exception& e) {
    return internal_error(e.what());
  } catch (...) {
    // A thrown value that is not a `std::exception` carries no message to pass on.
    return internal_error("unknown exception");
  }
}

namespace {

std::vector<uint8_t> expand_buffer(uint32_t macro_number,
                                   std::span<const uint8_t> input) {
  std::optional<MacroId> id = macro_by_number(macro_number);
  if (!id) {
    return wire::encode_output(compile_error_tokens(ExpansionError(
        Span::call_site(),
        "unknown macro number " + std::to_string(macro_number))));
  }
  // Decoding puts token i at input span i. The same stream is later handed to `encode_output` as
  // its `input`, which lets groups copied unchanged be sent as `Input` records.
  Result<TokenStream> tokens = wire::decode_input(input);
  if (!tokens) return wire::encode_output(compile_error_tokens(tokens.error()));
  return wire::encode_output(expand_guarded(*id, *tokens), *tokens);
}

// The encoded internal error; nullopt when even that cannot be allocated.
std::optional<std::vector<uint8_t>> encoded_internal_error(
    std::string_view what) noexcept {
  // The function is `noexcept`, so a second failed allocation that escaped would end the process;
  // here it becomes nullopt.
  try {
    return wire::encode_output(internal_error(what));
  } catch (...) {
    return std::nullopt;
  }
}

// `expand_guarded` covers only the expansion itself. Exceptions from decoding and encoding, such
// as `std::bad_alloc` or the `std::length_error` of an oversized text, are caught here.
std::optional<std::vector<uint8_t>> encoded_expansion(
    uint32_t macro_number, std::span<const uint8_t> input) noexcept {
  try {
    return expand_buffer(macro_number, input);
  } catch (const std::exception& e) {
    return encoded_internal_error(e.what());
  } catch (...) {
    return encoded_internal_error("unknown exception");
  }
}

}  // namespace

}  // namespace qv

extern "C" int32_t quarvel_expand(uint32_t macro_number, const uint8_t* input,
                                  size_t input_len, uint8_t** output,
                                  size_t* output_len) noexcept {
  if (output == nullptr || output_len == nullptr) return 1;
  *output = nullptr;
  *output_len = 0;
  // A null `input` with length 0 is an empty buffer and goes on. The outputs are cleared before
  // this check, so a failure from here on leaves them null and 0.
  if (input == nullptr && input_len != 0) return 1;
  // Every token text this expansion makes goes when it returns.
  qv::TokenTextScope texts;
  std::optional<std::vector<uint8_t>> encoded =
      qv::encoded_expansion(macro_number, {input, input_len});
  if (!encoded) return 1;
  // `malloc(0)` may return null, which the check below would report as a failure.
  if (encoded->empty()) return 0;
  // The buffer must come from `malloc`, because `quarvel_free` hands it to `std::free`.
  auto* buffer = static_cast<uint8_t*>(std::malloc(encoded->size()));
  if (buffer == nullptr) return 1;
  std::memcpy(buffer, encoded->data(), encoded->size());
  *output = buffer;
  *output_len = encoded->size();
  return 0;
}

extern "C" void quarvel_free(uint8_t* buffer, size_t /*len*/) noexcept {
  // `std::free` ignores null, so the null output of an empty expansion may be released too.
  std::free(buffer);
}

extern "C" const uint8_t* quarvel_macro_name(uint32_t macro_number,
                                             size_t* len) noexcept {
  std::optional<qv::MacroId> id = qv::macro_by_number(macro_number);
  std::string_view name = id ? qv::macro_name(*id) : std::string_view();
  if (len != nullptr) *len = name.size();
  if (name.empty()) return nullptr;
  return reinterpret_cast<const uint8_t*>(name.data());
}
