// Hand-written fragments of expected expansions.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace qv::test {

// The lint attributes and the head of every constant block.
inline const std::string kBlockAttrs =
    "#[allow(deprecated, private_bounds, non_local_definitions, "
    "non_camel_case_types, non_upper_case_globals, non_snake_case, "
    "non_ascii_idents, clippy::missing_inline_in_public_items,)] "
    "#[deny(ambiguous_associated_items)] #[automatically_derived] ";

// `const _: () = { body };` under the lint attributes.
inline std::string block(const std::string& body) {
  return kBlockAttrs + "const _: () = { " + body + " };";
}

// A plain derive's output: the entry's block around the builder's block
// around `items`.
inline std::string derived(const std::string& items) {
  return block(block(items));
}

inline const std::string kCore = "::quarvel::util::macro_util::core_reexport";
// The gate item of an experimental feature, as every builder block and every
// skipped refusal carries it (here with the default runtime path).
inline std::string gate(const std::string& cfg, const std::string& feature) {
  return "#[allow(unused_attributes, unexpected_cfgs)] const _: () = { "
         "#[cfg(not(" +
         cfg + "))] " + kCore + "::compile_error!(\"" + feature +
         " is experimental; pass '--cfg " + cfg + "' to enable\"); };";
}
inline const std::string kOnErrorGate =
    gate("quarvel_unstable_linux", "`on_error`");
inline const std::string kInvariantGate =
    gate("quarvel_unstable_ptr", "`invariant`");

inline const std::string kMarker =
    "fn only_derive_is_allowed_to_implement_this_trait() {}";

// `unsafe impl<params> ::quarvel::trait for ty where preds { marker inner }`,
// as the implementation-block builder writes it.
inline std::string unsafe_impl(const std::string& trait,
                               const std::string& params, const std::string& ty,
                               const std::string& preds,
                               const std::string& inner = "") {
  return "unsafe impl<" + params + "> ::quarvel::" + trait + " for " + ty +
         " where " + preds + " { " + kMarker + " " + inner + " }";
}

// Hand-written expected text, with short names for the fragments that every
// block repeats: `@const` for a constant block's lint attributes and head,
// `@core` for the core re-export, `@marker` for the marker method, `@inv`
// for the runtime's invariant module, `@on_error_gate` and
// `@invariant_gate` for the gate items of those features, and `@client` for
// the path of the projection client `client`.
inline std::string spelled(std::string_view text,
                           std::string_view client = "ProjectDerive") {
  // A name stands before any name that it begins with.
  const std::pair<std::string_view, std::string> names[] = {
      {"@const", kBlockAttrs + "const _: () ="},
      {"@core", kCore},
      {"@marker", kMarker},
      {"@invariant_gate", kInvariantGate},
      {"@inv", "::quarvel::invariant"},
      {"@on_error_gate", kOnErrorGate},
      {"@client", "::quarvel::project_clients::" + std::string(client)},
  };
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    for (const auto& [name, value] : names) {
      if (text.substr(i).starts_with(name)) {
        out += value;
        i += name.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

}  // namespace qv::test
