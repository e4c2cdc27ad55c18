//! `KnownLayout` derived on sized types and on `repr(C)` structs with a
//! trailing field. The compiler checks the generated code and the metadata
//! types; the tests compare the computed layouts with the compiler's own.

// The fixtures are only ever looked at through their traits.
#![allow(dead_code)]

use core::mem::{align_of, size_of, size_of_val};
use core::ptr::NonNull;
use quarvel::{DstLayout, KnownLayout, SizeInfo};
use quarvel_derive::KnownLayout;

/// Compiles only when `<T as KnownLayout>::PointerMetadata` is `M`.
fn metadata_is<T: ?Sized + KnownLayout<PointerMetadata = M>, M>() {}

/// The layout of a sized type, as the compiler lays it out.
fn sized_layout<T>() -> (usize, usize) {
    (size_of::<T>(), align_of::<T>())
}

fn layout_of<T: ?Sized + KnownLayout>() -> DstLayout {
    T::LAYOUT
}

fn size_and_align(layout: DstLayout) -> (usize, usize) {
    match layout.size_info {
        SizeInfo::Sized { size } => (size, layout.align.get()),
        SizeInfo::SliceDst { .. } => panic!("unexpected slice layout {layout:?}"),
    }
}

mod sized {
    use super::*;

    #[derive(KnownLayout)]
    pub struct Unit;

    #[derive(KnownLayout)]
    pub struct Plain {
        pub a: u8,
        pub b: u64,
    }

    #[derive(KnownLayout)]
    #[repr(C)]
    pub struct EmptyC {}

    #[derive(KnownLayout)]
    #[repr(C)]
    pub struct EmptyTuple();

    #[derive(KnownLayout)]
    #[repr(transparent)]
    pub struct Wrapper(pub u32);

    // A `packed` hint without `C` is the case under test.
    #[allow(clippy::repr_packed_without_abi)]
    #[derive(KnownLayout)]
    #[repr(packed)]
    pub struct Packed(pub u8, pub u32);

    #[derive(KnownLayout)]
    #[repr(align(16))]
    pub struct Aligned(pub u8);

    #[derive(KnownLayout)]
    #[repr(u16)]
    pub enum Tagged {
        A(u8),
        B { x: u32 },
        C,
    }

    #[derive(KnownLayout)]
    #[repr(C)]
    pub union Bits {
        pub int: u32,
        pub bytes: [u8; 6],
    }

    #[derive(KnownLayout)]
    pub struct Generic<'a, T: Copy = u8, const N: usize = 4>
    where
        T: 'a,
    {
        pub first: &'a T,
        pub rest: [T; N],
    }
}

#[test]
fn sized_forms_describe_the_type() {
    use sized::*;
    metadata_is::<Unit, ()>();
    metadata_is::<Tagged, ()>();
    metadata_is::<Bits, ()>();
    metadata_is::<Generic<'static, u16, 3>, ()>();
    metadata_is::<<Plain as KnownLayout>::MaybeUninit, ()>();
    let cases = [
        (size_and_align(layout_of::<Unit>()), sized_layout::<Unit>()),
        (
            size_and_align(layout_of::<Plain>()),
            sized_layout::<Plain>(),
        ),
        (
            size_and_align(layout_of::<EmptyC>()),
            sized_layout::<EmptyC>(),
        ),
        (
            size_and_align(layout_of::<EmptyTuple>()),
            sized_layout::<EmptyTuple>(),
        ),
        (size_and_align(layout_of::<Wrapper>()), (4, 4)),
        (size_and_align(layout_of::<Packed>()), (5, 1)),
        (size_and_align(layout_of::<Aligned>()), (16, 16)),
        (
            size_and_align(layout_of::<Tagged>()),
            sized_layout::<Tagged>(),
        ),
        (size_and_align(layout_of::<Bits>()), (8, 4)),
        (
            size_and_align(layout_of::<Generic<'static, u16, 3>>()),
            sized_layout::<Generic<'static, u16, 3>>(),
        ),
    ];
    for (i, (computed, compiler)) in cases.into_iter().enumerate() {
        assert_eq!(computed, compiler, "case {i}");
    }
}

#[test]
fn sized_form_pointers_are_plain_casts() {
    let mut value = sized::Plain { a: 1, b: 2 };
    let bytes = NonNull::from(&mut value).cast::<u8>();
    let ptr = sized::Plain::raw_from_ptr_len(bytes, ());
    assert_eq!(ptr.cast::<u8>(), bytes);
    sized::Plain::pointer_to_metadata(ptr.as_ptr());
}

mod trailing {
    use super::*;

    #[derive(KnownLayout)]
    #[repr(C)]
    pub struct Packet {
        pub len: u16,
        pub body: [u8],
    }

    #[derive(KnownLayout)]
    #[repr(C)]
    pub struct Words {
        pub tag: u8,
        pub words: [u16],
    }

    #[derive(KnownLayout)]
    #[repr(C)]
    pub struct OnlySlice([u32]);

    #[derive(KnownLayout)]
    #[repr(C, align(8))]
    pub struct AlignedTail {
        pub tag: u8,
        pub rest: [u8],
    }

    #[derive(KnownLayout)]
    #[repr(C, packed)]
    pub struct PackedTail {
        pub tag: u8,
        pub rest: [u16],
    }

    #[derive(KnownLayout)]
    #[repr(C, packed(2))]
    pub struct PackedTwo {
        pub tag: u8,
        pub word: u32,
        pub rest: [u64],
    }

    // A sized last field: the struct is sized, with the last field's `()`
    // metadata.
    #[derive(KnownLayout)]
    #[repr(C)]
    pub struct SizedLast {
        pub a: u8,
        pub b: u32,
        pub c: u8,
    }

    // A trailing field that is itself a derived type with a slice tail.
    #[derive(KnownLayout)]
    #[repr(C)]
    pub struct Nested {
        pub head: u32,
        pub packet: Packet,
    }

    // Raw and positional names, and fields of other visibilities.
    #[derive(KnownLayout)]
    #[repr(C)]
    pub struct Raw {
        pub(crate) r#type: u8,
        r#len: [u8],
    }

    #[derive(KnownLayout)]
    #[repr(C)]
    pub struct Tuple(pub u64, pub(crate) u8, [i16]);

    #[derive(KnownLayout)]
    #[repr(C)]
    pub struct Generic<T: Copy = u8, const N: usize = 4>
    where
        T: Default,
    {
        pub a: [T; N],
        pub b: [T],
    }

    // A generic trailing field that is only known to be `KnownLayout`.
    #[derive(KnownLayout)]
    #[repr(C)]
    pub struct Holder<'a, T: ?Sized + KnownLayout> {
        pub r: &'a u8,
        pub value: T,
    }
}

#[test]
fn trailing_field_forms_take_the_last_fields_metadata() {
    use trailing::*;
    metadata_is::<Packet, usize>();
    metadata_is::<OnlySlice, usize>();
    metadata_is::<PackedTail, usize>();
    metadata_is::<SizedLast, ()>();
    metadata_is::<Nested, usize>();
    metadata_is::<Tuple, usize>();
    metadata_is::<Generic<u16, 2>, usize>();
    metadata_is::<Holder<'static, [u8]>, usize>();
    metadata_is::<Holder<'static, u64>, ()>();
    // The twin shares the metadata.
    metadata_is::<<Packet as KnownLayout>::MaybeUninit, usize>();
    metadata_is::<<Nested as KnownLayout>::MaybeUninit, usize>();
}

#[test]
fn trailing_field_layouts() {
    use trailing::*;
    let slice = |offset, elem_size| SizeInfo::SliceDst { offset, elem_size };
    let cases = [
        ("Packet", layout_of::<Packet>(), 2, slice(2, 1)),
        ("Words", layout_of::<Words>(), 2, slice(2, 2)),
        ("OnlySlice", layout_of::<OnlySlice>(), 4, slice(0, 4)),
        ("AlignedTail", layout_of::<AlignedTail>(), 8, slice(1, 1)),
        ("PackedTail", layout_of::<PackedTail>(), 1, slice(1, 2)),
        ("PackedTwo", layout_of::<PackedTwo>(), 2, slice(6, 8)),
        ("Nested", layout_of::<Nested>(), 4, slice(6, 1)),
        ("Tuple", layout_of::<Tuple>(), 8, slice(10, 2)),
        ("Generic", layout_of::<Generic<u16, 3>>(), 2, slice(6, 2)),
        (
            "SizedLast",
            layout_of::<SizedLast>(),
            align_of::<SizedLast>(),
            SizeInfo::Sized {
                size: size_of::<SizedLast>(),
            },
        ),
        (
            "Holder<u64>",
            layout_of::<Holder<'static, u64>>(),
            align_of::<Holder<'static, u64>>(),
            SizeInfo::Sized {
                size: size_of::<Holder<'static, u64>>(),
            },
        ),
    ];
    for (name, layout, align, size_info) in cases {
        assert_eq!(layout.align.get(), align, "{name}");
        assert_eq!(layout.size_info, size_info, "{name}");
    }
    // The twin is laid out like the type.
    assert_eq!(
        layout_of::<<AlignedTail as KnownLayout>::MaybeUninit>(),
        layout_of::<AlignedTail>()
    );
}

#[test]
fn slice_tailed_pointers_round_trip() {
    use trailing::*;
    let mut storage = [0u64; 4];
    let bytes = NonNull::from(&mut storage).cast::<u8>();

    let packet = Packet::raw_from_ptr_len(bytes, 5);
    assert_eq!(packet.cast::<u8>(), bytes);
    assert_eq!(Packet::pointer_to_metadata(packet.as_ptr()), 5);
    // SAFETY: the 8 bytes that a `Packet` with 5 body bytes spans lie in
    // `storage`, are initialised and suitably aligned.
    let packet = unsafe { packet.as_ref() };
    assert_eq!(packet.body.len(), 5);
    assert_eq!(size_of_val(packet), Packet::LAYOUT.size_for_elems(5));

    let words = Words::raw_from_ptr_len(bytes, 3);
    assert_eq!(Words::pointer_to_metadata(words.as_ptr()), 3);
    // SAFETY: as above, 8 bytes.
    assert_eq!(
        size_of_val(unsafe { words.as_ref() }),
        Words::LAYOUT.size_for_elems(3)
    );

    let nested = Nested::raw_from_ptr_len(bytes, 7);
    assert_eq!(Nested::pointer_to_metadata(nested.as_ptr()), 7);
    // SAFETY: as above, 16 bytes.
    assert_eq!(unsafe { nested.as_ref() }.packet.body.len(), 7);

    type Twin = <Packet as KnownLayout>::MaybeUninit;
    let twin = Twin::raw_from_ptr_len(bytes, 4);
    assert_eq!(Twin::pointer_to_metadata(twin.as_ptr()), 4);
    // SAFETY: the twin spans the same 8 bytes as a `Packet` of 4 body bytes.
    assert_eq!(
        size_of_val(unsafe { twin.as_ref() }),
        Packet::LAYOUT.size_for_elems(4)
    );
}
