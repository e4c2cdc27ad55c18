// Expected enum projections: the scaffolding of enums, for any projection
// client, assembled from the shapes of its parts (the internal types'
// struct and union projections included).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qv::test {

inline const std::string kStructId = "{ ::quarvel::STRUCT_VARIANT_ID }";
inline const std::string kUnionId = "{ ::quarvel::UNION_VARIANT_ID }";
inline const std::string kReprCUnionId =
    "{ ::quarvel::REPR_C_UNION_VARIANT_ID }";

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
