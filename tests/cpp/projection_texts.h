// Hand-written projections of structs and unions: the `HasTag`, `HasField`
// and `ProjectField` implementations that the `Project` derive and the
// `TryFromBytes` derive emit, in the notation of `spelled` with `@client`
// standing for the projection client.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "expansion.h"

namespace qv::test {

// An input and its projection, written out.
struct ProjectionCase {
  // The item as source text, which also serves as the lookup key in `projection_of`. Keep it
  // unique in the table: the search stops at the first match, so a second row with the same input
  // would never be returned.
  const char* input;
  // Not usable as it stands, because it still holds placeholders such as `@client`;
  // `projection_of` passes it through `spelled` first. A row can be checked by counting its
  // `unsafe impl`: one for `HasTag`, then four per struct field or three per union field. `struct
  // S { a: u8, b: u16 }` has 1 + 2 * 4 = 9, and `union U { a: u8, b: u16 }` has 1 + 2 * 3 = 7.
  // Within a field's block, the marker name, the variant id and the field id have to agree in all
  // of these implementations.
  const char* projection;  // in the notation of `spelled`, for any client
};

// The projection of a struct or union: one block that holds the `HasTag`
// implementation and then, per field, its marker, `HasField` and
// `ProjectField` blocks.

inline const ProjectionCase kStructUnionProjections[] = {
    {"struct S { a: u8 }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};)~"},
    {"union S { a: u8 }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
};)~"},
    // A field named like the validity check's parameter.
    {"struct S { candidate: u8 }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_candidate {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_candidate, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(candidate) }> for S<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_candidate, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(candidate) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).candidate) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_candidate, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(candidate) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_candidate, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(candidate) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_candidate, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(candidate) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};)~"},
    {"struct S<T: Copy> where T: Sized { a: T }", R"~(@const {
  @const { unsafe impl<T: Copy> ::quarvel::HasTag<@client> for S<T> where T: Sized, { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { unsafe impl<T: Copy> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<T> where T: Sized, { @marker
      type Type = T;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { unsafe impl<T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<T> where T: Sized, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<T> where T: Sized, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<T> where T: Sized, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};)~"},
    {"union U { a: u8, b: bool }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for U<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
  @const {
    enum ___QvField_b {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_b, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for U<> where { @marker
      type Type = bool;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_b, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(b) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).b) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_b, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_b, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
};)~"},
    {"struct S { a: u8, b: u16 }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_b {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_b, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for S<> where { @marker
      type Type = u16;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_b, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(b) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).b) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_b, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_b, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_b, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};)~"},

    // Positional fields: the position names the marker, the field id and the
    // place in `project`.
    {"struct S(u8, u16);", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_0 {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).0) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_1 {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_1, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for S<> where { @marker
      type Type = u16;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_1, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).1) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};)~"},

    // A raw field name: the marker drops `r#`, the field id and `project`
    // keep it.
    {"struct S { r#type: u8 }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_type {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_type, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(r#type) }> for S<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_type, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(r#type) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).r#type) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_type, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(r#type) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_type, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(r#type) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_type, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(r#type) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};)~"},

    // Each marker is declared with its field's visibility.
    {"struct S { pub(crate) len: u32, pub b: u8 }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    pub(crate) enum ___QvField_len {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_len, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(len) }> for S<> where { @marker
      type Type = u32;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_len, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(len) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).len) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_len, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(len) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_len, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(len) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_len, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(len) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    pub enum ___QvField_b {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_b, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for S<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_b, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(b) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).b) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_b, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_b, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_b, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};)~"},

    // A union: no `Safe` projection, and its own variant id.
    {"union U { a: u8, b: u16 }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for U<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
  @const {
    enum ___QvField_b {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_b, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for U<> where { @marker
      type Type = u16;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_b, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(b) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).b) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_b, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_b, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
};)~"},

    // `repr(C)` unions have the variant id of their own; `packed` of any
    // value makes the projected pointer unaligned, while the trait's source
    // invariants keep the alignment parameter.
    {"#[repr(C)] union U { a: u8 }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for U<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
};)~"},
    {"#[repr(C, packed)] union U { a: u8 }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for U<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, @inv::Unaligned, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, @inv::Unaligned, @inv::Initialized); } };
  };
};)~"},
    {"#[repr(transparent)] union U { a: u8 }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for U<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
};)~"},
    {"#[repr(packed)] union U { a: u8 }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for U<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, @inv::Unaligned, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, @inv::Unaligned, @inv::Initialized); } };
  };
};)~"},
    {"#[repr(packed)] struct S { a: u16 }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Type = u16;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, @inv::Unaligned, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, @inv::Unaligned, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, @inv::Unaligned, @inv::Safe); } };
  };
};)~"},
    {"#[repr(packed(2))] struct S { a: u16 }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Type = u16;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, @inv::Unaligned, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, @inv::Unaligned, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, @inv::Unaligned, @inv::Safe); } };
  };
};)~"},
    {"#[repr(C, packed(4))] struct S(u64);", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_0 {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Type = u64;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).0) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, @inv::Unaligned, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, @inv::Unaligned, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, @inv::Unaligned, @inv::Safe); } };
  };
};)~"},
    {"#[repr(C, align(8))] struct S(u64);", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_0 {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Type = u64;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).0) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};)~"},
    {"#[repr(transparent)] struct S(u64);", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_0 {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Type = u64;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).0) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};)~"},

    // The two generated parameters follow the item's type parameters and
    // precede its const parameters; defaults are left out, predicates kept.
    {"struct S<'a, T, const N: usize> { a: &'a [T; N] }", R"~(@const {
  @const { unsafe impl<'a, T, const N: usize> ::quarvel::HasTag<@client> for S<'a, T, { N }> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { unsafe impl<'a, T, const N: usize> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<'a, T, { N }> where { @marker
      type Type = &'a [T; N];
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { unsafe impl<'a, T, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment, const N: usize> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<'a, T, { N }> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<'a, T, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment, const N: usize> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<'a, T, { N }> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<'a, T, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment, const N: usize> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<'a, T, { N }> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};)~"},
    {"struct S<T: Copy = u8> where T: 'static { a: T }", R"~(@const {
  @const { unsafe impl<T: Copy> ::quarvel::HasTag<@client> for S<T> where T: 'static, { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { unsafe impl<T: Copy> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<T> where T: 'static, { @marker
      type Type = T;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { unsafe impl<T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<T> where T: 'static, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<T> where T: 'static, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<T> where T: 'static, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};)~"},

    // Skip-errors mode: every builder block opens with the gate item and
    // allows trivial bounds.
    {"#[quarvel(on_error = \"skip\")] struct S { a: u8 }", R"~(@const {
  @const { @on_error_gate #[allow(trivial_bounds)] unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { @on_error_gate #[allow(trivial_bounds)] unsafe impl<> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { @on_error_gate #[allow(trivial_bounds)] unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { @on_error_gate #[allow(trivial_bounds)] unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { @on_error_gate #[allow(trivial_bounds)] unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};)~"},

    // Generated names are lengthened past the input's identifiers.
    {"struct S<___QvAliasing> { ___QvField_x: ___QvAliasing }",
     R"~(@const {
  @const { unsafe impl<___QvAliasing> ::quarvel::HasTag<@client> for S<___QvAliasing> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_____QvField_x {}
    @const { unsafe impl<___QvAliasing> ::quarvel::HasField<@client, ___QvField_____QvField_x, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvField_x) }> for S<___QvAliasing> where { @marker
      type Type = ___QvAliasing;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_____QvField_x, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvField_x) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).___QvField_x) } } } };
    @const { unsafe impl<___QvAliasing, ___QvAliasing_: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_____QvField_x, (___QvAliasing_, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvField_x) }> for S<___QvAliasing> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing_, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing, ___QvAliasing_: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_____QvField_x, (___QvAliasing_, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvField_x) }> for S<___QvAliasing> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing_, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing, ___QvAliasing_: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_____QvField_x, (___QvAliasing_, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvField_x) }> for S<___QvAliasing> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing_, ___QvAlignment, @inv::Safe); } };
  };
};)~"},
    {"struct S { ___QvAlignment: u8, ___QvField__y: u8 }", R"~(@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField______QvAlignment {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField______QvAlignment, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvAlignment) }> for S<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField______QvAlignment, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvAlignment) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).___QvAlignment) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment_: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField______QvAlignment, (___QvAliasing, ___QvAlignment_, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvAlignment) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment_, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment_: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField______QvAlignment, (___QvAliasing, ___QvAlignment_, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvAlignment) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment_, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment_: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField______QvAlignment, (___QvAliasing, ___QvAlignment_, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvAlignment) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment_, @inv::Safe); } };
  };
  @const {
    enum ___QvField______QvField__y {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField______QvField__y, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvField__y) }> for S<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField______QvField__y, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvField__y) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).___QvField__y) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment_: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField______QvField__y, (___QvAliasing, ___QvAlignment_, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvField__y) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment_, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment_: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField______QvField__y, (___QvAliasing, ___QvAlignment_, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvField__y) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment_, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment_: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField______QvField__y, (___QvAliasing, ___QvAlignment_, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(___QvField__y) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment_, @inv::Safe); } };
  };
};)~"},
    // Items with field invariants: every builder block opens with the gate
    // item of invariants.
    {"struct S { x: u8, #[quarvel(invariant(y > x))] y: u8, z: u8 }",
     R"~(@const {
  @const { @invariant_gate unsafe impl<> ::quarvel::HasTag<@client> for S<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_x {}
    @const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, ___QvField_x, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(x) }> for S<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_x, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(x) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).x) } } } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_x, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(x) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_x, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(x) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_x, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(x) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_y {}
    @const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, ___QvField_y, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(y) }> for S<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_y, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(y) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).y) } } } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_y, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(y) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_y, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(y) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_y, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(y) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_z {}
    @const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, ___QvField_z, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(z) }> for S<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_z, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(z) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).z) } } } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_z, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(z) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_z, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(z) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_z, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(z) }> for S<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};)~"},
    {"union U { #[quarvel(invariant(a > 0))] a: u8, b: bool }", R"~(@const {
  @const { @invariant_gate unsafe impl<> ::quarvel::HasTag<@client> for U<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_a {}
    @const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_a, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).a) } } } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_a, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(a) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
  @const {
    enum ___QvField_b {}
    @const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, ___QvField_b, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for U<> where { @marker
      type Type = bool;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_b, { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(b) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).b) } } } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_b, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_b, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::UNION_VARIANT_ID }, { ::quarvel::ident_id!(b) }> for U<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
};)~"},
};

// The projection of `input`, one of the table's inputs, for `client`.
inline std::string projection_of(std::string_view input,
                                 std::string_view client) {
  // Searches from the top and stops at the first row that matches. The rows are taken by
  // reference, and the table holds pointers to string literals, so nothing is copied until the
  // result is built.
  for (const ProjectionCase& c : kStructUnionProjections) {
    // Compares the text itself, since `input` is a `string_view`, and the match has to be exact
    // down to the spaces: `struct S {a: u8}` does not find the row for `struct S { a: u8 }`. The
    // client enters only here, so one row serves any number of clients.
    if (c.input == input) return spelled(c.projection, client);
  }
  // Records a non-fatal failure and goes on. The fatal `FAIL()` cannot be used here, because it
  // returns without a value and this function returns a string. The message names the input, so a
  // key that was mistyped or has no row yet is easy to find.
  ADD_FAILURE() << "no hand-written projection for " << input;
  // Needed because control continues after the non-fatal failure. The running test is already
  // marked as failed by now, whatever the caller does with this result.
  return "";
}

}  // namespace qv::test
