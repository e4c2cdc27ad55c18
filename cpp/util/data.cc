// The uniform views over struct, enum and union bodies.
#include "util/data.h"

#include <string>

namespace qv {

namespace {

// Lists `fields`, numbering them on from `next`.
void map_fields(const std::vector<FieldDecl>& fields, size_t& next,
                std::vector<FieldEntry>& out) {
  // `next` belongs to the caller, so numbering can run on over several lists. Named fields advance
  // it too: after `A { x }`, the field of `B(u8)` is numbered 1.
  for (const FieldDecl& field : fields) {
    TokenStream name;
    if (field.ident) {
      name.push_token(*field.ident);
    } else {
      name.push_literal(std::to_string(next), Span::call_site());
    }
    // The entry points into `fields`, so the declarations must outlive it.
    out.push_back(FieldEntry{&field.vis, std::move(name), &field.ty});
    ++next;
  }
}

std::vector<FieldEntry> map_fields(const std::vector<FieldDecl>& fields) {
  std::vector<FieldEntry> out;
  size_t next = 0;
  map_fields(fields, next, out);
  return out;
}

// The single variant of a struct or union: no variant, all of its fields.
std::vector<VariantEntry> sole_variant(const FieldList& fields) {
  std::vector<VariantEntry> out;
  // A body without fields still yields this one entry, with an empty field list.
  out.push_back(VariantEntry{nullptr, map_fields(fields.fields)});
  return out;
}

}  // namespace

// Every call gives the same name at the same kind of span, so separately generated pieces refer to
// one tag enum.
Token tag_ident() { return Token::ident("___QuarvelTag", Span::call_site()); }

std::vector<FieldEntry> StructView::fields() const {
  return map_fields(data_.fields.fields);
}

std::vector<VariantEntry> StructView::variants() const {
  return sole_variant(data_.fields);
}

std::vector<FieldEntry> UnionView::fields() const {
  return map_fields(data_.fields.fields);
}

std::vector<VariantEntry> UnionView::variants() const {
  return sole_variant(data_.fields);
}

std::vector<FieldEntry> EnumView::fields() const {
  std::vector<FieldEntry> out;
  // Shared by all variants: `A(u8, u16), B(u32)` gives 0, 1, 2. For B the number is therefore not
  // its tuple index; `variants()` restarts at 0 for that.
  size_t next = 0;
  for (const VariantDecl& variant : data_.variants) {
    map_fields(variant.fields.fields, next, out);
  }
  return out;
}

std::vector<VariantEntry> EnumView::variants() const {
  std::vector<VariantEntry> out;
  // Iterating by reference matters, since the entry keeps the variant's address. An enum without
  // variants gives an empty list.
  for (const VariantDecl& variant : data_.variants) {
    out.push_back(VariantEntry{&variant, map_fields(variant.fields.fields)});
  }
  return out;
}

std::optional<Token> EnumView::tag() const { return tag_ident(); }

template <class F>
auto ItemView::visit(F f) const {
  // The view is a temporary that lives until `f` returns. Returned entries stay usable because
  // they borrow from the item's data, not from the view. All three calls must return the same type
  // for `auto` to deduce.
  if (const auto* s = std::get_if<StructData>(&data_)) return f(StructView(*s));
  if (const auto* e = std::get_if<EnumData>(&data_)) return f(EnumView(*e));
  return f(UnionView(std::get<UnionData>(data_)));
}

std::vector<FieldEntry> ItemView::fields() const {
  return visit([](const DataExt& d) { return d.fields(); });
}

std::vector<VariantEntry> ItemView::variants() const {
  return visit([](const DataExt& d) { return d.variants(); });
}

std::optional<Token> ItemView::tag() const {
  return visit([](const DataExt& d) { return d.tag(); });
}

}  // namespace qv
