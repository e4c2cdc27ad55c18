// The context of one macro use: the parsed item and the options of its
// item-level `#[quarvel(...)]` attribute, with the services that all code
// generation shares (library paths, refusals, gate items, constant blocks,
// generated names).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/syntax.h"

namespace qv {

// The kind of a path given to the `crate` option.
enum class CratePath : uint8_t { External, CrateRelative, SelfRelative };

// Whether `path` may name the runtime library, and how; nullopt refuses it.
std::optional<CratePath> validate_crate_path(const PathNode& path);

class Ctx {
 public:
  InputItem ast;
  PathNode crate_root;
  std::optional<Span> on_error_span;
  std::optional<Span> invariant_span;
  bool skip_errors = false;

  // Reads the item-level `quarvel` attribute and validates the field
  // invariants.
  static Result<Ctx> try_from_derive_input(InputItem item);

  // A context over another item (a generated helper type) with this
  // context's options; the new item's attributes are not read.
  Ctx with_input(const InputItem& item) const;
  // The same context in skip-errors mode.
  Ctx skip_on_error() &&;

  // `#crate::util::macro_util::core_reexport`, through which generated code
  // names core items.
  TokenStream core_path() const;

  // A refusal: the error itself, or in skip-errors mode the gate items only.
  Result<TokenStream> error_or_skip(ExpansionError error) const;

  // The `compile_error!` items that gate experimental features.
  TokenStream cfg_compile_error() const;

  // `const_block`, or a bare `const _: () = { ... };` when the item uses
  // field invariants.
  TokenStream const_block(std::vector<std::optional<TokenStream>> items) const;

  // A generated identifier (at the mixed site) and a name prefix that no
  // identifier of the item can collide with.
  Token fresh_ident(std::string_view base) const;
  std::string fresh_prefix(std::string_view base) const;
  // `fresh_ident` of every base, with one scan of the item for all of them.
  std::vector<Token> fresh_idents(const std::vector<std::string>& bases) const;

 private:
  Ctx(InputItem item, PathNode crate_root)
      : ast(std::move(item)), crate_root(std::move(crate_root)) {}

  Result<void> read_key(const MetaItem& item);
};

// `#allow_generated_code #[deny(ambiguous_associated_items)]
// #[automatically_derived] const _: () = { #(#item)* };`
TokenStream const_block(std::vector<std::optional<TokenStream>> items);

// The lint attribute that every constant block carries.
TokenStream allow_generated_code();

}  // namespace qv
