//! `KnownLayout`: the size, alignment and pointer metadata of possibly
//! unsized types.

use core::marker::PhantomData;
use core::mem::{align_of, size_of, ManuallyDrop, MaybeUninit};
use core::num::NonZeroUsize;
use core::ptr::NonNull;

/// How big a value of a type is.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum SizeInfo {
    /// Every value has `size` bytes.
    Sized { size: usize },
    /// The type ends in a slice: `offset` bytes precede its first element,
    /// and each element has `elem_size` bytes.
    SliceDst { offset: usize, elem_size: usize },
}

/// The layout of a possibly unsized type.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct DstLayout {
    pub align: NonZeroUsize,
    pub size_info: SizeInfo,
}

const fn non_zero(n: usize) -> NonZeroUsize {
    match NonZeroUsize::new(n) {
        Some(n) => n,
        None => panic!("an alignment is never zero"),
    }
}

impl DstLayout {
    /// The layout of a sized type.
    pub const fn for_type<T>() -> DstLayout {
        DstLayout {
            align: non_zero(align_of::<T>()),
            size_info: SizeInfo::Sized {
                size: size_of::<T>(),
            },
        }
    }

    /// The layout of `[T]`.
    pub const fn for_slice<T>() -> DstLayout {
        DstLayout {
            align: non_zero(align_of::<T>()),
            size_info: SizeInfo::SliceDst {
                offset: 0,
                elem_size: size_of::<T>(),
            },
        }
    }

    /// The layout of a `repr(C)` struct with the given field layouts, in
    /// declaration order: `packed` caps every field's alignment, `align`
    /// raises the struct's. Only the last field may be unsized.
    pub const fn for_repr_c_struct(
        align: Option<NonZeroUsize>,
        packed: Option<NonZeroUsize>,
        fields: &[DstLayout],
    ) -> DstLayout {
        let mut struct_align = match align {
            Some(align) => align.get(),
            None => 1,
        };
        let mut offset: usize = 0;
        let mut trailing_slice = None;
        let mut i = 0;
        while i < fields.len() {
            let mut field_align = fields[i].align.get();
            if let Some(packed) = packed {
                if packed.get() < field_align {
                    field_align = packed.get();
                }
            }
            if field_align > struct_align {
                struct_align = field_align;
            }
            offset = offset.next_multiple_of(field_align);
            match fields[i].size_info {
                SizeInfo::Sized { size } => offset += size,
                SizeInfo::SliceDst {
                    offset: inner,
                    elem_size,
                } => {
                    assert!(i + 1 == fields.len(), "only the last field may be unsized");
                    trailing_slice = Some((offset + inner, elem_size));
                }
            }
            i += 1;
        }
        let size_info = match trailing_slice {
            Some((offset, elem_size)) => SizeInfo::SliceDst { offset, elem_size },
            None => SizeInfo::Sized {
                size: offset.next_multiple_of(struct_align),
            },
        };
        DstLayout {
            align: non_zero(struct_align),
            size_info,
        }
    }

    /// The size of a value with `elems` trailing elements (ignored for a
    /// sized type), padded to the alignment.
    pub const fn size_for_elems(&self, elems: usize) -> usize {
        let unpadded = match self.size_info {
            SizeInfo::Sized { size } => size,
            SizeInfo::SliceDst { offset, elem_size } => offset + elems * elem_size,
        };
        unpadded.next_multiple_of(self.align.get())
    }
}

/// Types whose layout is known, with the pointer metadata that addresses a
/// value of the type.
///
/// # Safety
///
/// `LAYOUT` describes the type, and the two conversions between a pointer and
/// an address with metadata are inverse to each other.
pub unsafe trait KnownLayout {
    /// `()` for a sized type, the trailing slice's length for a slice type.
    type PointerMetadata;

    /// A type of the same layout whose every byte may be uninitialised.
    type MaybeUninit: ?Sized + KnownLayout<PointerMetadata = Self::PointerMetadata>;

    const LAYOUT: DstLayout;

    /// A pointer to the value at `bytes` with metadata `meta`.
    fn raw_from_ptr_len(bytes: NonNull<u8>, meta: Self::PointerMetadata) -> NonNull<Self>;

    /// The metadata of `ptr`.
    fn pointer_to_metadata(ptr: *mut Self) -> Self::PointerMetadata;

    #[doc(hidden)]
    fn only_derive_is_allowed_to_implement_this_trait()
    where
        Self: Sized;
}

/// Implements `KnownLayout` for sized types; generic ones name their
/// parameters in brackets first.
macro_rules! sized_known_layout {
    ([$($generics:tt)*] $ty:ty) => {
        unsafe impl<$($generics)*> KnownLayout for $ty {
            type PointerMetadata = ();
            type MaybeUninit = MaybeUninit<Self>;
            const LAYOUT: DstLayout = DstLayout::for_type::<Self>();

            fn raw_from_ptr_len(bytes: NonNull<u8>, _meta: ()) -> NonNull<Self> {
                bytes.cast::<Self>()
            }

            fn pointer_to_metadata(_ptr: *mut Self) {}

            fn only_derive_is_allowed_to_implement_this_trait() {}
        }
    };
    ($($ty:ty),+) => {
        $(sized_known_layout!([] $ty);)+
    };
}

sized_known_layout!(u8, u16, u32, u64, u128, usize, i8, i16, i32, i64, i128, isize);
sized_known_layout!(f32, f64, bool, char, ());
sized_known_layout!([T] PhantomData<T>);
sized_known_layout!([T] MaybeUninit<T>);
sized_known_layout!([T] ManuallyDrop<T>);
sized_known_layout!([T: ?Sized] &T);
sized_known_layout!([T, const N: usize] [T; N]);

// The hidden method is left out: its `Self: Sized` bound never holds here.
unsafe impl<T> KnownLayout for [T] {
    type PointerMetadata = usize;
    type MaybeUninit = [MaybeUninit<T>];
    const LAYOUT: DstLayout = DstLayout::for_slice::<T>();

    fn raw_from_ptr_len(bytes: NonNull<u8>, meta: usize) -> NonNull<Self> {
        NonNull::slice_from_raw_parts(bytes.cast::<T>(), meta)
    }

    fn pointer_to_metadata(ptr: *mut Self) -> usize {
        ptr.len()
    }
}

pub mod macro_util {
    /// Names the type of one field of a type: `Marker` is the field's
    /// generated marker type.
    ///
    /// # Safety
    ///
    /// `Type` is the type of the field that `Marker` stands for.
    pub unsafe trait Field<Marker> {
        type Type: ?Sized;
    }
}

#[cfg(test)]
mod tests {
    use super::*;

    const NONE: Option<NonZeroUsize> = None;

    #[test]
    fn repr_c_layouts_follow_the_fields() {
        let u8_ = DstLayout::for_type::<u8>();
        let u32_ = DstLayout::for_type::<u32>();
        let u16s = DstLayout::for_slice::<u16>();
        let sized = |size| SizeInfo::Sized { size };
        let slice = |offset, elem_size| SizeInfo::SliceDst { offset, elem_size };
        let n = NonZeroUsize::new;
        let cases = [
            // A gap after `u8`, a tail padded to the alignment.
            (NONE, NONE, &[u8_, u32_, u8_][..], 4, sized(12)),
            // Packing closes every gap.
            (NONE, n(1), &[u8_, u32_, u8_][..], 1, sized(6)),
            (NONE, n(2), &[u8_, u32_][..], 2, sized(6)),
            // An alignment hint raises the struct's alignment and size.
            (n(8), NONE, &[u8_][..], 8, sized(8)),
            // A slice tail starts after the leading fields, at its own
            // alignment.
            (NONE, NONE, &[u8_, u16s][..], 2, slice(2, 2)),
            (NONE, n(1), &[u8_, u16s][..], 1, slice(1, 2)),
        ];
        for (align, packed, fields, want_align, want_size) in cases {
            let layout = DstLayout::for_repr_c_struct(align, packed, fields);
            assert_eq!(layout.align.get(), want_align, "{fields:?}");
            assert_eq!(layout.size_info, want_size, "{fields:?}");
        }
    }

    #[test]
    fn slice_tails_pad_to_the_alignment() {
        let layout = DstLayout::for_repr_c_struct(
            NONE,
            NONE,
            &[DstLayout::for_type::<u32>(), DstLayout::for_slice::<u8>()],
        );
        assert_eq!(layout.size_for_elems(0), 4);
        assert_eq!(layout.size_for_elems(1), 8);
        assert_eq!(layout.size_for_elems(4), 8);
    }

    #[test]
    fn slice_pointers_round_trip() {
        let mut words = [0u16; 4];
        let bytes = NonNull::from(&mut words).cast::<u8>();
        let ptr = <[u16] as KnownLayout>::raw_from_ptr_len(bytes, 3);
        assert_eq!(<[u16] as KnownLayout>::pointer_to_metadata(ptr.as_ptr()), 3);
        assert_eq!(ptr.cast::<u8>(), bytes);
    }
}
