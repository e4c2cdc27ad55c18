//! `Immutable`, `SplitAt` and `Unaligned` derived on the layouts they accept.
//! Most checks are made by the compiler: a derive that fails to implement its
//! trait, or implements it with the wrong associated type, makes this file
//! fail to build.

// The fixtures are only ever looked at through their traits.
#![allow(dead_code)]

use core::cell::Cell;
use core::marker::PhantomData;
use core::mem::{align_of, size_of};
use quarvel::{Immutable, SplitAt, Unalign, Unaligned};
use quarvel_derive::{Immutable, SplitAt, Unaligned};

fn assert_immutable<T: ?Sized + Immutable>() {}
fn assert_split_at<T: ?Sized + SplitAt>() {}

/// Compiles only when `<T as SplitAt>::Elem` is `E`.
fn elem_is<T: ?Sized + SplitAt<Elem = E>, E>() {}

/// The alignment of an `Unaligned` type; the derive must only accept layouts
/// for which it is 1.
fn unaligned_align<T: Unaligned>() -> usize {
    align_of::<T>()
}

mod immutable {
    use super::*;

    #[derive(Immutable)]
    pub struct Unit;

    #[derive(Immutable)]
    pub struct Tuple(pub u32, pub [i16; 3]);

    #[derive(Immutable)]
    #[repr(C)]
    pub struct Named {
        pub id: u64,
        pub flag: bool,
        pub name: &'static str,
    }

    #[derive(Immutable)]
    pub enum Shape {
        Empty,
        Circle(f32),
        Rect { w: f32, h: f32 },
    }

    #[derive(Immutable)]
    #[repr(u8)]
    pub enum Fieldless {
        A = 1,
        B = 2,
    }

    #[derive(Immutable)]
    #[repr(C)]
    pub union Bits {
        pub int: u32,
        pub float: f32,
    }

    // A reference to a cell is immutable: the cell is not in its bytes.
    #[derive(Immutable)]
    pub struct Borrowed<'a>(pub &'a Cell<u8>);

    // Lifetime, bounded type and const parameters with defaults, and a where
    // clause of the input's own.
    #[derive(Immutable)]
    pub struct Generic<'a, T: Copy = u8, const N: usize = 4>
    where
        T: 'a,
    {
        pub first: &'a T,
        pub rest: [T; N],
    }

    // An unsized trailing field.
    #[derive(Immutable)]
    #[repr(C)]
    pub struct Dst {
        pub len: u16,
        pub data: [u8],
    }

    // Representation hints that other derives refuse do not matter here.
    #[derive(Immutable)]
    #[repr(C, align(8))]
    pub struct Aligned(pub u8);

    #[derive(Immutable)]
    pub struct Wrapper<T: ?Sized>(pub PhantomData<T>);
}

#[test]
fn immutable_is_implemented() {
    use immutable::*;
    assert_immutable::<Unit>();
    assert_immutable::<Tuple>();
    assert_immutable::<Named>();
    assert_immutable::<Shape>();
    assert_immutable::<Fieldless>();
    assert_immutable::<Bits>();
    assert_immutable::<Borrowed<'static>>();
    assert_immutable::<Generic<'static>>();
    assert_immutable::<Generic<'static, i64, 0>>();
    assert_immutable::<Dst>();
    assert_immutable::<Aligned>();
    assert_immutable::<Wrapper<Cell<u8>>>();
}

mod split_at {
    use super::*;

    #[derive(SplitAt, Immutable)]
    #[repr(C)]
    pub struct Packet {
        pub len: u16,
        pub body: [u8],
    }

    #[derive(SplitAt)]
    #[repr(transparent)]
    pub struct Samples([i16]);

    // A packed layout stores the elements unaligned.
    #[derive(SplitAt)]
    #[repr(C, packed(2))]
    pub struct Packed2 {
        pub tag: u8,
        pub words: [u32],
    }

    #[derive(SplitAt)]
    #[repr(C, packed)]
    pub struct Packed1 {
        pub words: [u64],
    }

    #[derive(SplitAt)]
    #[repr(C, align(8))]
    pub struct Aligned {
        pub head: u8,
        pub tail: [u32],
    }

    // The trailing field's own `SplitAt` decides the element type.
    #[derive(SplitAt)]
    #[repr(C)]
    pub struct Framed {
        pub magic: u32,
        pub packet: Packet,
    }

    #[derive(SplitAt)]
    #[repr(C)]
    pub struct Generic<H, T: ?Sized>
    where
        H: Copy,
    {
        pub header: H,
        pub tail: T,
    }

    #[derive(SplitAt)]
    #[repr(C, packed)]
    pub struct PackedSamples {
        pub count: u8,
        pub samples: Samples,
    }

    #[derive(SplitAt)]
    #[repr(C, packed(4))]
    pub struct PackedTwice {
        pub inner: Packed1,
    }
}

#[test]
fn split_at_elem_follows_the_trailing_field() {
    use split_at::*;
    elem_is::<Packet, u8>();
    elem_is::<Samples, i16>();
    elem_is::<Aligned, u32>();
    elem_is::<Framed, u8>();
    elem_is::<Generic<u64, [bool]>, bool>();
    elem_is::<Generic<u8, Samples>, i16>();
    assert_immutable::<Packet>();
}

#[test]
fn split_at_elem_is_unaligned_under_packing() {
    use split_at::*;
    elem_is::<Packed2, Unalign<u32>>();
    elem_is::<Packed1, Unalign<u64>>();
    // Packing wraps the trailing field's element type, also when that type
    // is a struct ending in a slice, packed or not.
    elem_is::<PackedSamples, Unalign<i16>>();
    assert_split_at::<PackedTwice>();
    elem_is::<PackedTwice, Unalign<Unalign<u64>>>();
}

// Bare `packed` hints are the inputs under test here, not an oversight.
#[allow(clippy::repr_packed_without_abi)]
mod unaligned {
    use super::*;

    #[derive(Unaligned)]
    #[repr(C)]
    pub struct Header {
        pub version: u8,
        pub flags: i8,
        pub length: [u8; 2],
        pub urgent: bool,
        pub _marker: PhantomData<u64>,
    }

    // Packed to 1: fields of any alignment are allowed.
    #[derive(Unaligned)]
    #[repr(packed)]
    pub struct Packed {
        pub a: u32,
        pub b: u64,
    }

    #[derive(Unaligned)]
    #[repr(packed(1))]
    pub struct Packed1(pub u16, pub u128);

    #[derive(Unaligned)]
    #[repr(C, packed)]
    pub struct CPacked {
        pub a: u8,
        pub b: f64,
    }

    // `packed(2)` with `C` requires every field to be unaligned.
    #[derive(Unaligned)]
    #[repr(C, packed(2))]
    pub struct CPacked2 {
        pub a: u8,
        pub b: [i8; 3],
    }

    #[derive(Unaligned)]
    #[repr(C, align(1))]
    pub struct Align1 {
        pub a: u8,
    }

    #[derive(Unaligned)]
    #[repr(transparent)]
    pub struct Transparent(pub u8, pub PhantomData<u32>);

    #[derive(Unaligned)]
    #[repr(u8)]
    pub enum Command {
        Nop,
        Push(u8),
        Jump { offset: i8 },
    }

    #[derive(Unaligned)]
    #[repr(i8)]
    pub enum Sign {
        Negative = -1,
        Zero = 0,
        Positive = 1,
    }

    #[derive(Unaligned)]
    #[repr(C)]
    pub union Byte {
        pub signed: i8,
        pub unsigned: u8,
        pub bytes: [u8; 1],
    }

    #[derive(Unaligned)]
    #[repr(packed)]
    pub union PackedUnion {
        pub wide: u64,
        pub narrow: u8,
    }

    #[derive(Unaligned)]
    #[repr(C)]
    pub struct Generic<T, const N: usize>
    where
        T: Copy,
    {
        pub items: [T; N],
    }

    #[derive(Unaligned)]
    #[repr(packed)]
    pub struct PackedGeneric<T>(pub T);

    #[derive(Unaligned)]
    #[repr(C)]
    pub struct Dst {
        pub len: u8,
        pub data: [u8],
    }

    fn assert_unaligned<T: ?Sized + Unaligned>() {}

    #[test]
    fn unsized_struct_is_unaligned() {
        assert_unaligned::<Dst>();
    }
}

#[test]
fn unaligned_types_have_alignment_one() {
    use unaligned::*;
    let aligns = [
        ("repr(C)", unaligned_align::<Header>()),
        ("repr(packed)", unaligned_align::<Packed>()),
        ("repr(packed(1))", unaligned_align::<Packed1>()),
        ("repr(C, packed)", unaligned_align::<CPacked>()),
        ("repr(C, packed(2))", unaligned_align::<CPacked2>()),
        ("repr(C, align(1))", unaligned_align::<Align1>()),
        ("repr(transparent)", unaligned_align::<Transparent>()),
        ("repr(u8) enum", unaligned_align::<Command>()),
        ("repr(i8) enum", unaligned_align::<Sign>()),
        ("repr(C) union", unaligned_align::<Byte>()),
        ("repr(packed) union", unaligned_align::<PackedUnion>()),
        ("generic", unaligned_align::<Generic<bool, 3>>()),
        ("packed generic", unaligned_align::<PackedGeneric<u64>>()),
    ];
    for (layout, align) in aligns {
        assert_eq!(align, 1, "{layout}");
    }
    assert_eq!(size_of::<Packed>(), 12);
}
