// The closed vocabulary of trait names that implementations, bounds and the
// top-level trait carry, and the one place where a trait becomes a path.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/syntax.h"

namespace qv {

class Ctx;

// Which derive a projection implementation serves.
enum class Client : uint8_t { ProjectDerive, TryFromBytesDerive };

// `#crate::project_clients::<client>`.
PathNode client_crate_path(Client client, const Ctx& ctx);
// Appends `project_clients::<client>`.
void render_tokens(Client client, TokenStream& out);

// The parameters of `HasField` and `ProjectField`.
struct FieldProjection {
  ExprNode variant_id;
  TypeNode field_ty;
  ExprNode field_id;
};

class Trait {
 public:
  // In this order; the number is the value's position. `trait.cc` holds one
  // row for each.
  enum class Kind : uint8_t {
    KnownLayout,
    HasTag,
    HasField,
    ProjectField,
    Immutable,
    Project,
    TryFromBytes,
    FromZeros,
    FromBytes,
    IntoBytes,
    Unaligned,
    Sized,
    ByteHash,
    ByteEq,
    SplitAt,
    // Not a trait: the number of them.
    Count,
  };

  // A trait without payload.
  constexpr Trait(Kind kind) : kind_(kind) {}  // NOLINT: implicit by design
  static Trait has_tag(Client client);
  static Trait has_field(Client client, FieldProjection projection);
  static Trait project_field(Client client, FieldProjection projection,
                             TypeNode src_invariants);

  Kind kind() const { return kind_; }
  Client client() const { return client_; }
  const FieldProjection& projection() const { return payload_->projection; }
  const TypeNode& src_invariants() const { return payload_->src_invariants; }
  std::string_view name() const;

  // The trait's path in generated code.
  PathNode crate_path(const Ctx& ctx) const;
  // Appends the trait's identifier and, for the projection traits, its
  // generic arguments.
  void render_tokens(TokenStream& out) const;

 private:
  struct Payload {
    FieldProjection projection;
    TypeNode src_invariants;
  };

  Kind kind_;
  Client client_ = Client::ProjectDerive;
  // Present for `HasField` and `ProjectField`; copied with the trait.
  std::optional<Payload> payload_;
};

// One entry of a field-bound list: the derived trait itself, or another.
struct SelfTrait {};
using TraitBound = std::variant<SelfTrait, Trait>;

// The traits of `bounds`, `SelfTrait` standing for `derived`, in order.
std::vector<Trait> normalize_bounds(const Trait& derived,
                                    std::span<const TraitBound> bounds);

}  // namespace qv
