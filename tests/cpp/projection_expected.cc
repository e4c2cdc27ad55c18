/*
 * Assembles, by plain string concatenation, the Rust text expected for an enum's projection.
 * Control starts in `enum_scaffolding`, which puts out the tag items, then the internal types,
 * then the enum's `HasTag` implementation and last the implementations for the fields of its
 * variants. The internal types are a struct per variant with fields, a union over them and a raw
 * enum; `record` writes the projection of each from a `Record` and a list of `RecordField`. The
 * functions keep no state between calls, so what ties the parts together is spelling: a name such
 * as `__field_A` or a position such as `1` must come out the same where it is declared and where a
 * later part projects through it.
 */
#include "projection_expected.h"

#include "expansion.h"

namespace qv::test {
namespace {

// Ends in `::`, so a bare name can be appended: with `Safe` it gives `::quarvel::invariant::Safe`.
const std::string kInvariant = "::quarvel::invariant::";
// The `Error` type of projections that cannot fail. It is built from `kCore` during static
// initialization, so `kCore` must already hold its value at this point.
const std::string kInfallible = kCore + "::convert::Infallible";

// Takes the bare client name: `ProjectDerive` becomes `::quarvel::project_clients::ProjectDerive`.
// The path is the first argument of `HasTag`, `HasField` and `ProjectField` alike, so the three
// have to get it from the same client.
std::string client_path(const std::string& client) {
  return "::quarvel::project_clients::" + client;
}

// The outer braces belong to the result: Rust takes a macro call as a const generic argument only
// inside a block. The name goes in as given, so `a` yields `{ ::quarvel::ident_id!(a) }` and a raw
// name keeps its `r#`.
std::string ident_id(const std::string& name) {
  return "{ ::quarvel::ident_id!(" + name + ") }";
}

// Joins two comma-separated lists where either may be empty. An item without parameters thus gives
// `impl<X: ...>` and not `impl<, X: ...>`, which would not parse. Neither argument should bring a
// comma of its own at the seam.
std::string joined(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + ", " + b;
}

// One block of the builder: `head` (gate items, the skip-mode attribute)
// and `unsafe impl<params> trait for ty where preds { marker inner }`.
std::string impl_block(const std::string& head, const std::string& params,
                       const std::string& trait, const std::string& ty,
                       const std::string& preds, const std::string& inner) {
  // The word `where` is written even when `preds` is empty, which Rust accepts, so no special case
  // is needed. Nothing is added after the predicates either: the caller ends each with a comma, as
  // in `where T: Sized, { ... }`. `head` has to come before `unsafe impl` because it can hold an
  // attribute that applies to the implementation.
  return block(head + " unsafe impl<" + params + "> " + trait + " for " + ty +
               " where " + preds + " { " + kMarker + " " + inner + " }");
}

// `has_field` must be the very trait text of the implementation this function is placed in, since
// the return type reaches the field's type through `<Self as has_field>::Type`. `body` is the
// inside of the function without its braces, and its last expression is the returned pointer.
std::string project_fn(const std::string& has_field, const std::string& body) {
  return "#[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, "
         "Self>,) -> *mut <Self as " +
         has_field + ">::Type { " + body + " }";
}

// For places where a type is named in ordinary code: `T` becomes `<T>`, and no arguments leave no
// brackets at all. The `ty` of a `Record` is different, as it keeps its brackets even when they
// are empty, as in `___QuarvelVariants<>`.
std::string with_brackets(const std::string& args) {
  return args.empty() ? "" : "<" + args + ">";
}

// The expected projection of one struct or union.
struct Record {
  // The callers below fill this struct with designated initializers, which C++ accepts only in
  // declaration order, so moving a member here can force a change in each of them.
  std::string ty = "S<>";  // the type with the builder's arguments
  // Without angle brackets and without a trailing comma, because `joined` adds the separator when
  // the two invariant parameters follow.
  std::string params{};    // the item's parameters in an impl
  std::string preds{};     // its where predicates, each with a comma
  // Shared by all fields of the record: it goes into the `HasField` and the `ProjectField`
  // arguments of each one.
  std::string variant_id = kStructId;
  // Leaves out the `Safe` projection. It does not choose the variant id, so a union has to set
  // `variant_id` as well.
  bool is_union = false;
  // Changes just the alignment that a projection results in; the alignment it accepts stays the
  // generic parameter.
  bool packed = false;
  // The bare name; `client_path` puts the module path in front.
  std::string client = "ProjectDerive";
  std::string head{};  // gate items, the skip-mode attribute
  // The name of a generic parameter, used both where the parameter is declared and inside the
  // invariant tuples. When `pf_params` is given, that list has to declare this name and the one in
  // `alignment` itself.
  std::string aliasing = "___QvAliasing";
  std::string alignment = "___QvAlignment";
  // The parameters of the `ProjectField` implementations, when the extra
  // ones do not simply follow the item's.
  std::string pf_params{};
};

// Callers fill this by position, and the four members are strings, so two swapped values still
// compile and show up just as wrong expected text.
struct RecordField {
  // Put in front of the marker enum; empty makes the marker private.
  std::string vis;
  // Used twice, in the field id and in the place expression of `project`: `0` gives `ident_id!(0)`
  // and `(*slf).0`.
  std::string name;  // as written, or the position
  // The name of the empty enum declared for this field. The same text is the second argument of
  // the field's `HasField` and `ProjectField`, where it stands for the field as a type.
  std::string marker;
  std::string ty;
};

// Yields two bounded parameters, for example `___QvAliasing: ::quarvel::invariant::Aliasing,
// ___QvAlignment: ::quarvel::invariant::Alignment`, with no comma at the end so that `joined` can
// append them. The aliasing bound is an argument because the `Safe` projection of an enum field
// asks for `Reference` instead; the alignment bound is the same for all callers.
std::string invariant_params(const std::string& aliasing,
                             const std::string& aliasing_bound,
                             const std::string& alignment) {
  return aliasing + ": " + kInvariant + aliasing_bound + ", " + alignment +
         ": " + kInvariant + "Alignment";
}

// Writes one field's group: the marker enum, one `HasField` implementation, then a `ProjectField`
// implementation per validity, all within one outer block. A struct field therefore gets 1 + 3
// implementations and a union field 1 + 2.
std::string record_field_block(const Record& r, const RecordField& f) {
  std::string cp = client_path(r.client);
  std::string fid = ident_id(f.name);
  // Built once and used twice below, as the implemented trait and inside the return type of
  // `project`. The two have to be identical, or `::Type` would name the associated type of another
  // implementation.
  std::string has_field = "::quarvel::HasField<" + cp + ", " + f.marker + ", " +
                          r.variant_id + ", " + fid + ">";
  // The generated body first shadows `slf` with its raw pointer, because the wrapper itself does
  // not have the record's fields. `addr_of_mut!` then forms the field's address without creating a
  // reference, which matters because the memory may be uninitialized or, in a packed record,
  // unaligned.
  std::string out =
      f.vis + " enum " + f.marker + " {} " +
      impl_block(r.head, r.params, has_field, r.ty, r.preds,
                 "type Type = " + f.ty + "; " +
                     project_fn(has_field,
                                "let slf = slf.as_ptr(); unsafe "
                                "{ " +
                                    kCore + "::ptr::addr_of_mut!((*slf)." +
                                    f.name + ") }"));
  // A non-empty `pf_params` replaces the whole list, the record's own parameters included, so it
  // must repeat them. That allows the generated pair to stand in the middle, as in `'a, T,
  // ___QvAliasing: ..., ___QvAlignment: ..., const N: usize`. Otherwise the pair goes last: `T:
  // Copy` becomes `T: Copy, ___QvAliasing: ..., ___QvAlignment: ...`, and with no parameters the
  // pair stands alone.
  std::string params =
      r.pf_params.empty()
          ? joined(r.params,
                   invariant_params(r.aliasing, "Aliasing", r.alignment))
          : r.pf_params;
  // Only the resulting `Invariants` use this. For a packed record the trait arguments still say
  // `(___QvAliasing, ___QvAlignment, ...)` while the result says `(___QvAliasing,
  // ::quarvel::invariant::Unaligned, ...)`, because a field of a packed record may be misaligned
  // even when the record itself is aligned.
  std::string out_alignment = r.packed ? kInvariant + "Unaligned" : r.alignment;
  // The order of this list is the order of the implementations in the expected text.
  for (const char* v : {"Uninit", "Initialized", "Safe"}) {
    // A union gets no `Safe` projection, so its loop yields two implementations and not three. The
    // conversion to `std::string` makes this a comparison of text; two `const char*` would be
    // compared by address.
    if (r.is_union && std::string(v) == "Safe") continue;
    std::string validity = kInvariant + v;
    // The validity is the same in the trait arguments and in the resulting `Invariants`:
    // projecting to a field of a struct or union leaves it unchanged. For the same reason no check
    // is needed and `Error` is the infallible type for each validity.
    out += impl_block(r.head, params,
                      "::quarvel::ProjectField<" + cp + ", " + f.marker +
                          ", (" + r.aliasing + ", " + r.alignment + ", " +
                          validity + "), " + r.variant_id + ", " + fid + ">",
                      r.ty, r.preds,
                      "type Error = " + kInfallible + "; type Invariants = (" +
                          r.aliasing + ", " + out_alignment + ", " + validity +
                          ");");
  }
  // The outer block takes in the marker enum together with the implementations that name it, so
  // the marker is in scope for them.
  return block(out);
}

// Writes the whole projection of a struct or union as one block: `HasTag` first, then one nested
// block per field. With an empty field list just the `HasTag` part remains.
std::string record(const Record& r, const std::vector<RecordField>& fields) {
  // A struct or union has no discriminant, hence the unit tag and the cast to unit; the enum
  // itself gets a real tag type in `enum_scaffolding`.
  std::string out = impl_block(
      r.head, r.params, "::quarvel::HasTag<" + client_path(r.client) + ">",
      r.ty, r.preds,
      "type Tag = (); type ProjectToTag = "
      "::quarvel::pointer::cast::CastToUnit;");
  // Follows the order of `fields`, which the callers keep equal to the declaration order of the
  // generated type.
  for (const RecordField& f : fields)
    out.append(" ").append(record_field_block(r, f));
  return block(out);
}

// Writes the tag enum, its `Immutable` implementation, the primitive type of the tag's size, one
// constant per variant, and the two aliases that decide where the tag is stored. Unit variants
// take part here like the others, although they get no variant struct later.
std::string enum_tag_items(const EnumShape& e) {
  std::string tags;
  std::string consts;
  for (const EnumVariant& v : e.variants) {
    // Each entry ends in a comma, so the list can be placed before the closing brace as it is.
    tags += v.ident + ", ";
    // The constant's name is glued together from parts, so it needs the name without `r#`, while
    // the path to the variant needs it as written: for `r#type` this gives `___QUARVEL_TAG_type`
    // on the left and `___QuarvelTag::r#type` on the right.
    consts += "const ___QUARVEL_TAG_" + v.bare +
              ": ___QuarvelTagPrimitive = ___QuarvelTag::" + v.ident +
              " as ___QuarvelTagPrimitive; ";
  }
  // Exactly one of the two aliases is the real tag; the other is `()` and takes no space. Rust
  // lays out a `repr(C)` enum as a tag followed by a union, so there the outer alias holds it.
  // With a primitive representation such as `u8` the enum is a union of structs that each begin
  // with the tag, so the inner alias holds it.
  bool c = e.repr == "C";
  // `repr` goes unchanged into the attribute, which gives the tag enum the representation of the
  // enum it describes. The `Immutable` implementation is written out here instead of through
  // `impl_block`, since it has no block around it, no generics and no `where`. `is_projectable`
  // depends on it, as it reads the tag with `BecauseImmutable`.
  return "#[repr(" + e.repr +
         ")] #[allow(dead_code, clippy::derive_partial_eq_without_eq)] "
         "#[derive(Copy, Clone, PartialEq)] pub enum ___QuarvelTag { " +
         tags + "} unsafe impl ::quarvel::Immutable for ___QuarvelTag { " +
         kMarker +
         " } type ___QuarvelTagPrimitive = "
         "::quarvel::util::macro_util::SizeToTag<{ " +
         kCore + "::mem::size_of::<___QuarvelTag>() },>; " + consts +
         "type ___QuarvelOuterTag = " + (c ? "___QuarvelTag" : "()") +
         "; type ___QuarvelInnerTag = " + (c ? "()" : "___QuarvelTag") + ";";
}

// The variant structs, the union and the raw enum, each followed by its
// projection.
std::string enum_internal_types(const EnumShape& e) {
  // The form for naming types inside other types: `<T>` for the arguments `T`, and nothing when
  // there are none.
  std::string ty_generics = with_brackets(e.args);
  std::string out;
  std::string union_fields;
  std::vector<RecordField> union_record;
  for (const EnumVariant& v : e.variants) {
    // A unit variant has no data to project to, so it gets neither a struct nor a union member. A
    // variant that has no fields but is not marked `unit` still gets a struct, holding just the
    // tag slot and the phantom field.
    if (v.unit) continue;
    std::string name = "___QuarvelVariantStruct_" + v.bare;
    // Position 0 is taken by the tag slot, which pushes the variant's own fields to 1 and up;
    // `enum_field_impls` relies on this when it projects to `index + 1`. The slot is present for
    // `repr(C)` too, where the inner tag is `()`.
    std::vector<RecordField> fields = {
        {"", "0", "___QvField_0",
         kCore + "::mem::MaybeUninit<___QuarvelInnerTag>"}};
    std::string types;
    // The variant struct is a tuple struct, so the source names of the fields are dropped here and
    // just their order counts. `enum_field_impls` brings the names back in the field ids of the
    // enum itself.
    for (const auto& [field, ty] : v.fields) {
      // Read before the push, so the size is the position of the field about to be added. For two
      // fields they get 1 and 2, and the phantom field after the loop gets 3.
      std::string pos = std::to_string(fields.size());
      fields.push_back({"", pos, "___QvField_" + pos, ty});
      types += ty + ", ";
    }
    // Names the enum with its arguments so that every variant struct uses all of the enum's
    // parameters, even if the variant's own fields do not; Rust rejects a struct with an unused
    // type parameter. The enum's name is fixed as `E`, so a shape describes an enum of that name.
    std::string marker = kCore + "::marker::PhantomData<E" + ty_generics + ">";
    std::string last = std::to_string(fields.size());
    // The phantom field is projected like a real one, so it needs its own position and marker.
    fields.push_back({"", last, "___QvField_" + last, marker});
    // The `where` clause stands after the parenthesized fields and before the semicolon, which is
    // where Rust wants it on a tuple struct. The projection that follows repeats the predicates
    // through `preds`, because an implementation for the struct has to restate its bounds.
    out += "#[repr(C)] struct " + name + e.impl_generics + " (" + kCore +
           "::mem::MaybeUninit<___QuarvelInnerTag>, " + types + marker + ",) " +
           e.where_clause + "; " +
           record({.ty = name + "<" + e.args + ">",
                   .params = e.params,
                   .preds = e.preds,
                   .client = e.client,
                   .head = e.head},
                  fields) +
           " ";
    // Rust allows a union field only if it needs no drop, and a variant's fields might, so the
    // struct is wrapped in `ManuallyDrop`. This wrapper is why the path to a field has an extra
    // `value` step in `enum_field_impls`.
    std::string union_field_ty =
        kCore + "::mem::ManuallyDrop<" + name + ty_generics + ">";
    union_fields += "__field_" + v.bare + ": " + union_field_ty + ", ";
    // The marker is `___QvField_` followed by the member's name, which itself starts with two
    // underscores: for a variant `A`, `___QvField_` and `__field_A` make `___QvField___field_A`.
    union_record.push_back({"", "__field_" + v.bare,
                            "___QvField___field_" + v.bare, union_field_ty});
  }
  // Listed last, to match its place in the union's declaration below. The member keeps the union
  // valid when all variants are unit ones, since Rust rejects a union without fields, and it is
  // projected like the others.
  union_record.push_back({"", "__nonempty", "___QvField___nonempty", "()"});
  // The union is declared `repr(C)`, so it uses that variant id, and `is_union` drops its `Safe`
  // projections. Neither its declaration nor its projection gets predicates of its own:
  // `where_clause` and `preds` are not used for it.
  out += "#[repr(C)] union ___QuarvelVariants" + e.declared_generics + " { " +
         union_fields + "__nonempty: (), } " +
         record({.ty = "___QuarvelVariants<" + e.args + ">",
                 .params = e.params,
                 .variant_id = kReprCUnionId,
                 .is_union = true,
                 .client = e.client,
                 .head = e.head},
                union_record);
  std::string variants_ty = "___QuarvelVariants" + ty_generics;
  // The tag comes before the variants and `repr(C)` fixes that order, so the struct matches the
  // memory of the enum it stands for. For a primitive representation the outer tag is `()` and the
  // union starts at offset 0. The fields given to `record` follow the same order.
  out += " #[repr(C)] struct ___QuarvelRawEnum" + e.declared_generics +
         " { tag: ___QuarvelOuterTag, variants: " + variants_ty + ", } " +
         record({.ty = "___QuarvelRawEnum<" + e.args + ">",
                 .params = e.params,
                 .client = e.client,
                 .head = e.head},
                {{"", "tag", "___QvField_tag", "___QuarvelOuterTag"},
                 {"", "variants", "___QvField_variants", variants_ty}});
  return out;
}

// Writes the implementations on the enum itself for one field of one variant: `HasField`, then
// three `ProjectField`. `index` must be below the number of the variant's fields. Unlike a
// record's field, this one has no marker enum, so `()` stands in its place, and the group has no
// outer block around it.
std::string enum_field_impls(const EnumShape& e, const EnumVariant& v,
                             size_t index) {
  const auto& [name, ty] = v.fields[index];
  std::string cp = client_path(e.client);
  std::string self_ty = "E<" + e.args + ">";
  // Made from the variant's name as written, raw prefix included. This is what tells apart fields
  // of the same name in two variants, a role that the fixed struct and union ids cannot fill.
  std::string variant_id = ident_id(v.ident);
  std::string fid = ident_id(name);
  std::string has_field =
      "::quarvel::HasField<" + cp + ", (), " + variant_id + ", " + fid + ">";
  // One link of the pointer chain below. The parameter `variant_id` hides the outer one on purpose
  // of use: the links go through the internal types and need their struct or union ids, not the id
  // of the enum's variant. The field's marker and type are left as `_` for Rust to infer.
  auto step = [&](const std::string& variant_id, const std::string& field) {
    return ".project::<_, Projection<" + cp + ", _, " + variant_id + ", " +
           ident_id(field) + ">>()";
  };
  // For the first field of a variant `A` the chain is: cast to `___QuarvelRawEnum`, then
  // `variants`, `__field_A`, `value`, `1`, and at last `as_ptr()`. `value` steps through the
  // `ManuallyDrop` wrapper, and the position is `index + 1` because slot 0 of the variant struct
  // is the tag. The links on generated types use the `HasField` implementations from
  // `enum_internal_types`, so a renamed member there must be renamed here too.
  std::string body =
      "use ::quarvel::pointer::cast::{CastSized, Projection}; "
      "slf.project::<___QuarvelRawEnum" +
      with_brackets(e.args) + ", CastSized>()" + step(kStructId, "variants") +
      step(kReprCUnionId, "__field_" + v.bare) + step(kStructId, "value") +
      step(kStructId, std::to_string(index + 1)) + ".as_ptr()";
  std::string out =
      impl_block(e.head, e.params, has_field, self_ty, e.preds,
                 "type Type = " + ty + "; " + project_fn(has_field, body));
  // `Safe` is the special case: it is bounded by `Reference`, its error is `()`, and it carries an
  // `is_projectable` check. The other two cannot fail and do not look at the tag.
  for (const char* validity : {"Uninit", "Initialized", "Safe"}) {
    bool safe = std::string(validity) == "Safe";
    std::string v_ty = kInvariant + validity;
    // A valid enum holds just one variant, so the check reads the tag and answers `Ok(())` if it
    // is this field's variant and `Err(())` otherwise. The text is built for each validity but is
    // added below for `Safe` alone.
    std::string is_projectable =
        "#[inline(always)] fn is_projectable(tag: ::quarvel::pointer::Ptr<'_, "
        "<Self as ::quarvel::HasTag<" +
        cp + ">>::Tag, (" + kInvariant + "Shared, ___QvAlignment, " +
        kInvariant + "Safe,),>,) -> " + kCore +
        "::result::Result<(), ()> { let tag = "
        "tag.read::<::quarvel::BecauseImmutable>(); if tag == ___QuarvelTag::" +
        v.ident + " { " + kCore + "::result::Result::Ok(()) } else { " + kCore +
        "::result::Result::Err(()) } }";
    // The generated pair follows the enum's own parameters, and `joined` leaves out the comma if
    // there are none. The names `___QvAliasing` and `___QvAlignment` are fixed here, so the
    // parameter list, the trait arguments, `Invariants` and the tag pointer in `is_projectable`
    // have to spell them alike.
    out.append(" ").append(impl_block(
        e.head,
        joined(e.params, invariant_params("___QvAliasing",
                                          safe ? "Reference" : "Aliasing",
                                          "___QvAlignment")),
        "::quarvel::ProjectField<" + cp +
            ", (), (___QvAliasing, "
            "___QvAlignment, " +
            v_ty + "), " + variant_id + ", " + fid + ">",
        self_ty, e.preds,
        "type Error = " + (safe ? std::string("()") : kInfallible) +
            "; type Invariants = (___QvAliasing, ___QvAlignment, " + v_ty +
            "); " + (safe ? is_projectable : "")));
  }
  return out;
}

}  // namespace

// Puts the parts in their expected order, separated by spaces. In contrast to a record, the enum's
// `HasTag` names the generated `___QuarvelTag` and gets there by a sized cast, since the enum has
// a discriminant to read.
std::string enum_scaffolding(const EnumShape& e) {
  std::string out =
      enum_tag_items(e) + " " + enum_internal_types(e) + " " +
      impl_block(e.head, e.params,
                 "::quarvel::HasTag<" + client_path(e.client) + ">",
                 "E<" + e.args + ">", e.preds,
                 "type Tag = ___QuarvelTag; type ProjectToTag = "
                 "::quarvel::pointer::cast::CastSized;");
  // Goes by variant and then by field, both in the order of the shape. A variant with an empty
  // field list adds nothing, so an enum of unit variants ends after `HasTag`.
  for (const EnumVariant& v : e.variants) {
    for (size_t i = 0; i < v.fields.size(); ++i) {
      out.append(" ").append(enum_field_impls(e, v, i));
    }
  }
  return out;
}

}  // namespace qv::test
