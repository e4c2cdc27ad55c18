// Hand-written expected projections: the `HasTag`, `HasField` and
// `ProjectField` implementations of structs and unions, and the scaffolding
// of enums, for any projection client.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qv::test {

inline const std::string kStructId = "{ ::quarvel::STRUCT_VARIANT_ID }";
inline const std::string kUnionId = "{ ::quarvel::UNION_VARIANT_ID }";
inline const std::string kReprCUnionId =
    "{ ::quarvel::REPR_C_UNION_VARIANT_ID }";

// The aliasing and alignment parameters of a `ProjectField` implementation.
std::string invariant_params(const std::string& aliasing,
                             const std::string& aliasing_bound,
                             const std::string& alignment);

// ---- Structs and unions -----------------------------------------------------

// The expected projection of one struct or union.
struct Record {
  std::string ty = "S<>";  // the type with the builder's arguments
  std::string params{};    // the item's parameters in an impl
  std::string preds{};     // its where predicates, each with a comma
  std::string variant_id = kStructId;
  bool is_union = false;
  bool packed = false;
  std::string client = "ProjectDerive";
  std::string head{};  // gate items, the skip-mode attribute
  std::string aliasing = "___QvAliasing";
  std::string alignment = "___QvAlignment";
  // The parameters of the `ProjectField` implementations, when the extra
  // ones do not simply follow the item's.
  std::string pf_params{};
};

struct RecordField {
  std::string vis;
  std::string name;  // as written, or the position
  std::string marker;
  std::string ty;
};

// One field's marker type and its `HasField` and `ProjectField` blocks.
std::string record_field_block(const Record& r, const RecordField& f);

// The outer block: `HasTag`, then one block per field.
std::string record(const Record& r, const std::vector<RecordField>& fields);

// ---- Enums ------------------------------------------------------------------

struct EnumVariant {
  std::string ident{};  // as written
  std::string bare{};   // without `r#`
  bool unit = false;
  std::vector<std::pair<std::string, std::string>> fields{};  // name, type
};

// The expected scaffolding of one enum.
struct EnumShape {
  std::string repr = "u8";
  std::vector<EnumVariant> variants{};
  std::string args{};               // type arguments, without brackets
  std::string params{};             // impl parameters
  std::string preds{};              // where predicates, each with a comma
  std::string impl_generics{};      // as the variant structs declare them
  std::string where_clause{};       // after the variant structs' fields
  std::string declared_generics{};  // as the union and raw enum declare them
  std::string client = "ProjectDerive";
  // Gate items before every implementation of the builder, also those of the
  // internal types.
  std::string head{};
};

// The tag items, the internal types with their projections, the enum's
// `HasTag` and the `HasField` and `ProjectField` blocks of its fields.
std::string enum_scaffolding(const EnumShape& e);

}  // namespace qv::test
