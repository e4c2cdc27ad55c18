// A uniform view over struct, enum and union bodies: every field, every
// variant with its fields, and the tag if there is one.
#pragma once

#include <optional>
#include <vector>

#include "platform/syntax.h"

namespace qv {

// One field: its visibility, its name (its identifier, or its position as an
// unsuffixed integer literal at the call site) and its type. Borrows from the
// item it lists.
struct FieldEntry {
  const VisibilityNode* vis;
  TokenStream name;
  const TypeNode* ty;
};

// One variant with its fields; `variant` is null for the single entry of a
// struct or union.
struct VariantEntry {
  const VariantDecl* variant;
  std::vector<FieldEntry> fields;
};

class DataExt {
 public:
  virtual ~DataExt() = default;
  // Every field of the body; an enum numbers positional fields across all of
  // its variants.
  virtual std::vector<FieldEntry> fields() const = 0;
  // Every variant with its own fields, numbered from 0 in each variant.
  virtual std::vector<VariantEntry> variants() const = 0;
  // `___QuarvelTag` for an enum.
  virtual std::optional<Token> tag() const = 0;
};

class StructView final : public DataExt {
 public:
  explicit StructView(const StructData& data) : data_(data) {}
  std::vector<FieldEntry> fields() const override;
  std::vector<VariantEntry> variants() const override;
  std::optional<Token> tag() const override { return std::nullopt; }

 private:
  const StructData& data_;
};

class UnionView final : public DataExt {
 public:
  explicit UnionView(const UnionData& data) : data_(data) {}
  std::vector<FieldEntry> fields() const override;
  std::vector<VariantEntry> variants() const override;
  std::optional<Token> tag() const override { return std::nullopt; }

 private:
  const UnionData& data_;
};

class EnumView final : public DataExt {
 public:
  explicit EnumView(const EnumData& data) : data_(data) {}
  std::vector<FieldEntry> fields() const override;
  std::vector<VariantEntry> variants() const override;
  std::optional<Token> tag() const override;

 private:
  const EnumData& data_;
};

// Dispatches on the kind of body the item holds.
class ItemView final : public DataExt {
 public:
  explicit ItemView(const ItemData& data) : data_(data) {}
  std::vector<FieldEntry> fields() const override;
  std::vector<VariantEntry> variants() const override;
  std::optional<Token> tag() const override;

 private:
  template <class F>
  auto visit(F f) const;

  const ItemData& data_;
};

// The identifier of the tag enum, `___QuarvelTag`, at the call site.
Token tag_ident();

}  // namespace qv
