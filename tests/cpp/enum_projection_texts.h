// Hand-written projections of enums: the tag items, the internal types that
// mirror the enum's layout with their own struct and union projections, and
// the enum's `HasTag`, `HasField` and `ProjectField` implementations, in the
// notation of `spelled` with `@client` standing for the projection client.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "expansion.h"
#include "projection_texts.h"

namespace qv::test {

// The scaffolding of an enum with fields, as the enum projection returns it
// (no constant block of its own around it).
inline const ProjectionCase kEnumProjections[] = {
    // An integer representation puts the tag inside every variant struct. A
    // unit variant has a tag but no variant struct; an empty field list has
    // a variant struct that holds only the inner tag and the enum marker.
    {"#[repr(u8)] enum E { A(u8), B, C {} }", R"~(
#[repr(u8)] #[allow(dead_code, clippy::derive_partial_eq_without_eq)] #[derive(Copy, Clone, PartialEq)]
pub enum ___QuarvelTag { A, B, C, }
unsafe impl ::quarvel::Immutable for ___QuarvelTag { @marker }
type ___QuarvelTagPrimitive = ::quarvel::util::macro_util::SizeToTag<{ @core::mem::size_of::<___QuarvelTag>() },>;
const ___QUARVEL_TAG_A: ___QuarvelTagPrimitive = ___QuarvelTag::A as ___QuarvelTagPrimitive;
const ___QUARVEL_TAG_B: ___QuarvelTagPrimitive = ___QuarvelTag::B as ___QuarvelTagPrimitive;
const ___QUARVEL_TAG_C: ___QuarvelTagPrimitive = ___QuarvelTag::C as ___QuarvelTagPrimitive;
type ___QuarvelOuterTag = (); type ___QuarvelInnerTag = ___QuarvelTag;

#[repr(C)] struct ___QuarvelVariantStruct_A (@core::mem::MaybeUninit<___QuarvelInnerTag>, u8, @core::marker::PhantomData<E>,);
@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for ___QuarvelVariantStruct_A<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_0 {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_A<> where { @marker
      type Type = @core::mem::MaybeUninit<___QuarvelInnerTag>;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).0) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_A<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_A<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_A<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_1 {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_1, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_A<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_1, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).1) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_A<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_A<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_A<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_2 {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_2, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }> for ___QuarvelVariantStruct_A<> where { @marker
      type Type = @core::marker::PhantomData<E>;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_2, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).2) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_2, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }> for ___QuarvelVariantStruct_A<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_2, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }> for ___QuarvelVariantStruct_A<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_2, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }> for ___QuarvelVariantStruct_A<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};

#[repr(C)] struct ___QuarvelVariantStruct_C (@core::mem::MaybeUninit<___QuarvelInnerTag>, @core::marker::PhantomData<E>,);
@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for ___QuarvelVariantStruct_C<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_0 {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_C<> where { @marker
      type Type = @core::mem::MaybeUninit<___QuarvelInnerTag>;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).0) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_C<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_C<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_C<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_1 {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_1, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_C<> where { @marker
      type Type = @core::marker::PhantomData<E>;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_1, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).1) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_C<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_C<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_C<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};

#[repr(C)] union ___QuarvelVariants { __field_A: @core::mem::ManuallyDrop<___QuarvelVariantStruct_A>, __field_C: @core::mem::ManuallyDrop<___QuarvelVariantStruct_C>, __nonempty: (), }
@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for ___QuarvelVariants<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField___field_A {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField___field_A, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_A) }> for ___QuarvelVariants<> where { @marker
      type Type = @core::mem::ManuallyDrop<___QuarvelVariantStruct_A>;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField___field_A, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_A) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).__field_A) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField___field_A, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_A) }> for ___QuarvelVariants<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField___field_A, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_A) }> for ___QuarvelVariants<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
  @const {
    enum ___QvField___field_C {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField___field_C, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_C) }> for ___QuarvelVariants<> where { @marker
      type Type = @core::mem::ManuallyDrop<___QuarvelVariantStruct_C>;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField___field_C, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_C) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).__field_C) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField___field_C, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_C) }> for ___QuarvelVariants<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField___field_C, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_C) }> for ___QuarvelVariants<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
  @const {
    enum ___QvField___nonempty {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField___nonempty, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__nonempty) }> for ___QuarvelVariants<> where { @marker
      type Type = ();
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField___nonempty, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__nonempty) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).__nonempty) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField___nonempty, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__nonempty) }> for ___QuarvelVariants<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField___nonempty, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__nonempty) }> for ___QuarvelVariants<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
};

#[repr(C)] struct ___QuarvelRawEnum { tag: ___QuarvelOuterTag, variants: ___QuarvelVariants, }
@const {
  @const { unsafe impl<> ::quarvel::HasTag<@client> for ___QuarvelRawEnum<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_tag {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_tag, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }> for ___QuarvelRawEnum<> where { @marker
      type Type = ___QuarvelOuterTag;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_tag, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).tag) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_tag, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }> for ___QuarvelRawEnum<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_tag, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }> for ___QuarvelRawEnum<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_tag, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }> for ___QuarvelRawEnum<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_variants {}
    @const { unsafe impl<> ::quarvel::HasField<@client, ___QvField_variants, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }> for ___QuarvelRawEnum<> where { @marker
      type Type = ___QuarvelVariants;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_variants, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).variants) } } } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_variants, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }> for ___QuarvelRawEnum<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_variants, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }> for ___QuarvelRawEnum<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_variants, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }> for ___QuarvelRawEnum<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};

@const { unsafe impl<> ::quarvel::HasTag<@client> for E<> where { @marker
  type Tag = ___QuarvelTag; type ProjectToTag = ::quarvel::pointer::cast::CastSized; } };

@const { unsafe impl<> ::quarvel::HasField<@client, (), { ::quarvel::ident_id!(A) }, { ::quarvel::ident_id!(0) }> for E<> where { @marker
  type Type = u8;
  #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, (), { ::quarvel::ident_id!(A) }, { ::quarvel::ident_id!(0) }>>::Type {
    use ::quarvel::pointer::cast::{CastSized, Projection};
    slf.project::<___QuarvelRawEnum, CastSized>()
      .project::<_, Projection<@client, _, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }>>()
      .project::<_, Projection<@client, _, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_A) }>>()
      .project::<_, Projection<@client, _, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(value) }>>()
      .project::<_, Projection<@client, _, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }>>()
      .as_ptr() } } };
@const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, (), (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::ident_id!(A) }, { ::quarvel::ident_id!(0) }> for E<> where { @marker
  type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
@const { unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, (), (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::ident_id!(A) }, { ::quarvel::ident_id!(0) }> for E<> where { @marker
  type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
@const { unsafe impl<___QvAliasing: @inv::Reference, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, (), (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::ident_id!(A) }, { ::quarvel::ident_id!(0) }> for E<> where { @marker
  type Error = (); type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe);
  #[inline(always)] fn is_projectable(tag: ::quarvel::pointer::Ptr<'_, <Self as ::quarvel::HasTag<@client>>::Tag, (@inv::Shared, ___QvAlignment, @inv::Safe,),>,) -> @core::result::Result<(), ()> {
    let tag = tag.read::<::quarvel::BecauseImmutable>();
    if tag == ___QuarvelTag::A { @core::result::Result::Ok(()) } else { @core::result::Result::Err(()) } } } };
)~"},
    // `C` puts the tag before the union. The names made from a raw variant
    // drop the `r#`; the tag enum, the variant id and the tag comparison keep
    // it. A field invariant puts the gate item before every implementation,
    // those of the internal types included.
    {"#[repr(C)] enum E { A, r#type { #[quarvel(invariant(x > 0))] x: u8, y: "
     "u8 } }",
     R"~(
#[repr(C)] #[allow(dead_code, clippy::derive_partial_eq_without_eq)] #[derive(Copy, Clone, PartialEq)]
pub enum ___QuarvelTag { A, r#type, }
unsafe impl ::quarvel::Immutable for ___QuarvelTag { @marker }
type ___QuarvelTagPrimitive = ::quarvel::util::macro_util::SizeToTag<{ @core::mem::size_of::<___QuarvelTag>() },>;
const ___QUARVEL_TAG_A: ___QuarvelTagPrimitive = ___QuarvelTag::A as ___QuarvelTagPrimitive;
const ___QUARVEL_TAG_type: ___QuarvelTagPrimitive = ___QuarvelTag::r#type as ___QuarvelTagPrimitive;
type ___QuarvelOuterTag = ___QuarvelTag; type ___QuarvelInnerTag = ();

#[repr(C)] struct ___QuarvelVariantStruct_type (@core::mem::MaybeUninit<___QuarvelInnerTag>, u8, u8, @core::marker::PhantomData<E>,);
@const {
  @const { @invariant_gate unsafe impl<> ::quarvel::HasTag<@client> for ___QuarvelVariantStruct_type<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_0 {}
    @const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Type = @core::mem::MaybeUninit<___QuarvelInnerTag>;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).0) } } } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_1 {}
    @const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, ___QvField_1, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_1, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).1) } } } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_2 {}
    @const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, ___QvField_2, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Type = u8;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_2, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).2) } } } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_2, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_2, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_2, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_3 {}
    @const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, ___QvField_3, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(3) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Type = @core::marker::PhantomData<E>;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_3, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(3) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).3) } } } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_3, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(3) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_3, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(3) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_3, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(3) }> for ___QuarvelVariantStruct_type<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};

#[repr(C)] union ___QuarvelVariants { __field_type: @core::mem::ManuallyDrop<___QuarvelVariantStruct_type>, __nonempty: (), }
@const {
  @const { @invariant_gate unsafe impl<> ::quarvel::HasTag<@client> for ___QuarvelVariants<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField___field_type {}
    @const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, ___QvField___field_type, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_type) }> for ___QuarvelVariants<> where { @marker
      type Type = @core::mem::ManuallyDrop<___QuarvelVariantStruct_type>;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField___field_type, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_type) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).__field_type) } } } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField___field_type, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_type) }> for ___QuarvelVariants<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField___field_type, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_type) }> for ___QuarvelVariants<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
  @const {
    enum ___QvField___nonempty {}
    @const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, ___QvField___nonempty, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__nonempty) }> for ___QuarvelVariants<> where { @marker
      type Type = ();
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField___nonempty, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__nonempty) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).__nonempty) } } } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField___nonempty, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__nonempty) }> for ___QuarvelVariants<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField___nonempty, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__nonempty) }> for ___QuarvelVariants<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
};

#[repr(C)] struct ___QuarvelRawEnum { tag: ___QuarvelOuterTag, variants: ___QuarvelVariants, }
@const {
  @const { @invariant_gate unsafe impl<> ::quarvel::HasTag<@client> for ___QuarvelRawEnum<> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_tag {}
    @const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, ___QvField_tag, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }> for ___QuarvelRawEnum<> where { @marker
      type Type = ___QuarvelOuterTag;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_tag, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).tag) } } } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_tag, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }> for ___QuarvelRawEnum<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_tag, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }> for ___QuarvelRawEnum<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_tag, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }> for ___QuarvelRawEnum<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_variants {}
    @const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, ___QvField_variants, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }> for ___QuarvelRawEnum<> where { @marker
      type Type = ___QuarvelVariants;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_variants, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).variants) } } } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_variants, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }> for ___QuarvelRawEnum<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_variants, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }> for ___QuarvelRawEnum<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_variants, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }> for ___QuarvelRawEnum<> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};

@const { @invariant_gate unsafe impl<> ::quarvel::HasTag<@client> for E<> where { @marker
  type Tag = ___QuarvelTag; type ProjectToTag = ::quarvel::pointer::cast::CastSized; } };

@const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, (), { ::quarvel::ident_id!(r#type) }, { ::quarvel::ident_id!(x) }> for E<> where { @marker
  type Type = u8;
  #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, (), { ::quarvel::ident_id!(r#type) }, { ::quarvel::ident_id!(x) }>>::Type {
    use ::quarvel::pointer::cast::{CastSized, Projection};
    slf.project::<___QuarvelRawEnum, CastSized>()
      .project::<_, Projection<@client, _, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }>>()
      .project::<_, Projection<@client, _, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_type) }>>()
      .project::<_, Projection<@client, _, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(value) }>>()
      .project::<_, Projection<@client, _, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }>>()
      .as_ptr() } } };
@const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, (), (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::ident_id!(r#type) }, { ::quarvel::ident_id!(x) }> for E<> where { @marker
  type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
@const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, (), (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::ident_id!(r#type) }, { ::quarvel::ident_id!(x) }> for E<> where { @marker
  type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
@const { @invariant_gate unsafe impl<___QvAliasing: @inv::Reference, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, (), (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::ident_id!(r#type) }, { ::quarvel::ident_id!(x) }> for E<> where { @marker
  type Error = (); type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe);
  #[inline(always)] fn is_projectable(tag: ::quarvel::pointer::Ptr<'_, <Self as ::quarvel::HasTag<@client>>::Tag, (@inv::Shared, ___QvAlignment, @inv::Safe,),>,) -> @core::result::Result<(), ()> {
    let tag = tag.read::<::quarvel::BecauseImmutable>();
    if tag == ___QuarvelTag::r#type { @core::result::Result::Ok(()) } else { @core::result::Result::Err(()) } } } };

@const { @invariant_gate unsafe impl<> ::quarvel::HasField<@client, (), { ::quarvel::ident_id!(r#type) }, { ::quarvel::ident_id!(y) }> for E<> where { @marker
  type Type = u8;
  #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, (), { ::quarvel::ident_id!(r#type) }, { ::quarvel::ident_id!(y) }>>::Type {
    use ::quarvel::pointer::cast::{CastSized, Projection};
    slf.project::<___QuarvelRawEnum, CastSized>()
      .project::<_, Projection<@client, _, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }>>()
      .project::<_, Projection<@client, _, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_type) }>>()
      .project::<_, Projection<@client, _, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(value) }>>()
      .project::<_, Projection<@client, _, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }>>()
      .as_ptr() } } };
@const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, (), (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::ident_id!(r#type) }, { ::quarvel::ident_id!(y) }> for E<> where { @marker
  type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
@const { @invariant_gate unsafe impl<___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, (), (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::ident_id!(r#type) }, { ::quarvel::ident_id!(y) }> for E<> where { @marker
  type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
@const { @invariant_gate unsafe impl<___QvAliasing: @inv::Reference, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, (), (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::ident_id!(r#type) }, { ::quarvel::ident_id!(y) }> for E<> where { @marker
  type Error = (); type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe);
  #[inline(always)] fn is_projectable(tag: ::quarvel::pointer::Ptr<'_, <Self as ::quarvel::HasTag<@client>>::Tag, (@inv::Shared, ___QvAlignment, @inv::Safe,),>,) -> @core::result::Result<(), ()> {
    let tag = tag.read::<::quarvel::BecauseImmutable>();
    if tag == ___QuarvelTag::r#type { @core::result::Result::Ok(()) } else { @core::result::Result::Err(()) } } } };
)~"},
    // The tag enum takes the integer without its alignment. The variant
    // struct declares the impl generics and the where clause; the union and
    // the raw enum declare the parameters with their defaults and no where
    // clause.
    {"#[repr(i32, align(4))] enum E<'a, T: Copy = u8> where T: Sized { A(&'a "
     "T) }",
     R"~(
#[repr(i32)] #[allow(dead_code, clippy::derive_partial_eq_without_eq)] #[derive(Copy, Clone, PartialEq)]
pub enum ___QuarvelTag { A, }
unsafe impl ::quarvel::Immutable for ___QuarvelTag { @marker }
type ___QuarvelTagPrimitive = ::quarvel::util::macro_util::SizeToTag<{ @core::mem::size_of::<___QuarvelTag>() },>;
const ___QUARVEL_TAG_A: ___QuarvelTagPrimitive = ___QuarvelTag::A as ___QuarvelTagPrimitive;
type ___QuarvelOuterTag = (); type ___QuarvelInnerTag = ___QuarvelTag;

#[repr(C)] struct ___QuarvelVariantStruct_A<'a, T: Copy> (@core::mem::MaybeUninit<___QuarvelInnerTag>, &'a T, @core::marker::PhantomData<E<'a, T>>,) where T: Sized;
@const {
  @const { unsafe impl<'a, T: Copy> ::quarvel::HasTag<@client> for ___QuarvelVariantStruct_A<'a, T> where T: Sized, { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_0 {}
    @const { unsafe impl<'a, T: Copy> ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_A<'a, T> where T: Sized, { @marker
      type Type = @core::mem::MaybeUninit<___QuarvelInnerTag>;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_0, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).0) } } } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_A<'a, T> where T: Sized, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_A<'a, T> where T: Sized, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_0, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(0) }> for ___QuarvelVariantStruct_A<'a, T> where T: Sized, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_1 {}
    @const { unsafe impl<'a, T: Copy> ::quarvel::HasField<@client, ___QvField_1, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_A<'a, T> where T: Sized, { @marker
      type Type = &'a T;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_1, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).1) } } } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_A<'a, T> where T: Sized, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_A<'a, T> where T: Sized, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_1, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }> for ___QuarvelVariantStruct_A<'a, T> where T: Sized, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_2 {}
    @const { unsafe impl<'a, T: Copy> ::quarvel::HasField<@client, ___QvField_2, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }> for ___QuarvelVariantStruct_A<'a, T> where T: Sized, { @marker
      type Type = @core::marker::PhantomData<E<'a, T>>;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_2, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).2) } } } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_2, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }> for ___QuarvelVariantStruct_A<'a, T> where T: Sized, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_2, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }> for ___QuarvelVariantStruct_A<'a, T> where T: Sized, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_2, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(2) }> for ___QuarvelVariantStruct_A<'a, T> where T: Sized, { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};

#[repr(C)] union ___QuarvelVariants<'a, T: Copy = u8> { __field_A: @core::mem::ManuallyDrop<___QuarvelVariantStruct_A<'a, T>>, __nonempty: (), }
@const {
  @const { unsafe impl<'a, T: Copy> ::quarvel::HasTag<@client> for ___QuarvelVariants<'a, T> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField___field_A {}
    @const { unsafe impl<'a, T: Copy> ::quarvel::HasField<@client, ___QvField___field_A, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_A) }> for ___QuarvelVariants<'a, T> where { @marker
      type Type = @core::mem::ManuallyDrop<___QuarvelVariantStruct_A<'a, T>>;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField___field_A, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_A) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).__field_A) } } } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField___field_A, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_A) }> for ___QuarvelVariants<'a, T> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField___field_A, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_A) }> for ___QuarvelVariants<'a, T> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
  @const {
    enum ___QvField___nonempty {}
    @const { unsafe impl<'a, T: Copy> ::quarvel::HasField<@client, ___QvField___nonempty, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__nonempty) }> for ___QuarvelVariants<'a, T> where { @marker
      type Type = ();
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField___nonempty, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__nonempty) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).__nonempty) } } } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField___nonempty, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__nonempty) }> for ___QuarvelVariants<'a, T> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField___nonempty, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__nonempty) }> for ___QuarvelVariants<'a, T> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
  };
};

#[repr(C)] struct ___QuarvelRawEnum<'a, T: Copy = u8> { tag: ___QuarvelOuterTag, variants: ___QuarvelVariants<'a, T>, }
@const {
  @const { unsafe impl<'a, T: Copy> ::quarvel::HasTag<@client> for ___QuarvelRawEnum<'a, T> where { @marker
    type Tag = (); type ProjectToTag = ::quarvel::pointer::cast::CastToUnit; } };
  @const {
    enum ___QvField_tag {}
    @const { unsafe impl<'a, T: Copy> ::quarvel::HasField<@client, ___QvField_tag, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }> for ___QuarvelRawEnum<'a, T> where { @marker
      type Type = ___QuarvelOuterTag;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_tag, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).tag) } } } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_tag, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }> for ___QuarvelRawEnum<'a, T> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_tag, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }> for ___QuarvelRawEnum<'a, T> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_tag, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(tag) }> for ___QuarvelRawEnum<'a, T> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
  @const {
    enum ___QvField_variants {}
    @const { unsafe impl<'a, T: Copy> ::quarvel::HasField<@client, ___QvField_variants, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }> for ___QuarvelRawEnum<'a, T> where { @marker
      type Type = ___QuarvelVariants<'a, T>;
      #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, ___QvField_variants, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }>>::Type {
        let slf = slf.as_ptr(); unsafe { @core::ptr::addr_of_mut!((*slf).variants) } } } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_variants, (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }> for ___QuarvelRawEnum<'a, T> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_variants, (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }> for ___QuarvelRawEnum<'a, T> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
    @const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, ___QvField_variants, (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }> for ___QuarvelRawEnum<'a, T> where { @marker
      type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe); } };
  };
};

@const { unsafe impl<'a, T: Copy> ::quarvel::HasTag<@client> for E<'a, T> where T: Sized, { @marker
  type Tag = ___QuarvelTag; type ProjectToTag = ::quarvel::pointer::cast::CastSized; } };

@const { unsafe impl<'a, T: Copy> ::quarvel::HasField<@client, (), { ::quarvel::ident_id!(A) }, { ::quarvel::ident_id!(0) }> for E<'a, T> where T: Sized, { @marker
  type Type = &'a T;
  #[inline(always)] fn project(slf: ::quarvel::pointer::PtrInner<'_, Self>,) -> *mut <Self as ::quarvel::HasField<@client, (), { ::quarvel::ident_id!(A) }, { ::quarvel::ident_id!(0) }>>::Type {
    use ::quarvel::pointer::cast::{CastSized, Projection};
    slf.project::<___QuarvelRawEnum<'a, T>, CastSized>()
      .project::<_, Projection<@client, _, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(variants) }>>()
      .project::<_, Projection<@client, _, { ::quarvel::REPR_C_UNION_VARIANT_ID }, { ::quarvel::ident_id!(__field_A) }>>()
      .project::<_, Projection<@client, _, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(value) }>>()
      .project::<_, Projection<@client, _, { ::quarvel::STRUCT_VARIANT_ID }, { ::quarvel::ident_id!(1) }>>()
      .as_ptr() } } };
@const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, (), (___QvAliasing, ___QvAlignment, @inv::Uninit), { ::quarvel::ident_id!(A) }, { ::quarvel::ident_id!(0) }> for E<'a, T> where T: Sized, { @marker
  type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Uninit); } };
@const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Aliasing, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, (), (___QvAliasing, ___QvAlignment, @inv::Initialized), { ::quarvel::ident_id!(A) }, { ::quarvel::ident_id!(0) }> for E<'a, T> where T: Sized, { @marker
  type Error = @core::convert::Infallible; type Invariants = (___QvAliasing, ___QvAlignment, @inv::Initialized); } };
@const { unsafe impl<'a, T: Copy, ___QvAliasing: @inv::Reference, ___QvAlignment: @inv::Alignment> ::quarvel::ProjectField<@client, (), (___QvAliasing, ___QvAlignment, @inv::Safe), { ::quarvel::ident_id!(A) }, { ::quarvel::ident_id!(0) }> for E<'a, T> where T: Sized, { @marker
  type Error = (); type Invariants = (___QvAliasing, ___QvAlignment, @inv::Safe);
  #[inline(always)] fn is_projectable(tag: ::quarvel::pointer::Ptr<'_, <Self as ::quarvel::HasTag<@client>>::Tag, (@inv::Shared, ___QvAlignment, @inv::Safe,),>,) -> @core::result::Result<(), ()> {
    let tag = tag.read::<::quarvel::BecauseImmutable>();
    if tag == ___QuarvelTag::A { @core::result::Result::Ok(()) } else { @core::result::Result::Err(()) } } } };
)~"},
};

// The scaffolding of `input`, one of the table's inputs, for `client`.
inline std::string enum_projection_of(std::string_view input,
                                      std::string_view client) {
  // The lookup is by the exact text of the input and not by its tokens. A caller must spell the
  // item as the table does, spaces included: `enum E { A(u8), B, C {} }` without its
  // `#[repr(u8)]`, or with one more space, finds nothing. The order of the table does not matter
  // as long as no input stands in it twice, since the first match is returned.
  for (const ProjectionCase& c : kEnumProjections) {
    // The table keeps the shorthand, and it is written out here on each call with `client` in the
    // place of `@client`, so one text serves every client a test asks for. When a text is changed,
    // mind the shift in field numbers: the inner tag takes slot 0 of each variant struct, so field
    // `0` of variant `A` is reached through index 1, and `y`, the second field of `r#type`,
    // through index 2.
    if (c.input == input) return spelled(c.projection, client);
  }
  // Reached only when no entry matched. `ADD_FAILURE` records the failure and lets the function go
  // on, while the fatal `FAIL` and `ASSERT_` macros return without a value and so do not compile
  // in a function that returns a string. The message carries the input, which shows the spelling
  // that was looked up.
  ADD_FAILURE() << "no hand-written enum projection for " << input;
  // The caller still gets a string to compare. The test has failed by now whatever that comparison
  // gives.
  return "";
}

}  // namespace qv::test
