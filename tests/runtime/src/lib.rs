//! A small stand-in for the runtime library that the derives of
//! `quarvel-derive` implement. It declares the items that generated code
//! names, with just enough behaviour to exercise them: the marker traits, the
//! byte view of `IntoBytes`, the `Unalign` wrapper, the re-export of `core`,
//! the padding checks, pointers with their invariants, field projection and
//! the validity checks of `TryFromBytes`.
//!
//! Every trait carries the hidden method that derived implementations define,
//! so that an implementation written by hand has to spell it out.

#![no_std]

use core::marker::PhantomData;

mod into_bytes;
pub mod invariant;
mod known_layout;
pub mod pointer;
mod project;
mod try_from_bytes;

pub use known_layout::{DstLayout, KnownLayout, SizeInfo};
pub use pointer::{BecauseImmutable, Maybe};
pub use project::{
    project_clients, HasField, HasTag, ProjectField, REPR_C_UNION_VARIANT_ID, STRUCT_VARIANT_ID,
    UNION_VARIANT_ID,
};
pub use try_from_bytes::{FromBytes, FromZeros, TryFromBytes};

/// Types whose every byte is initialized: no padding, so a value can be read
/// as a byte slice.
///
/// # Safety
///
/// An implementation promises that `size_of_val(self)` bytes starting at
/// `self` are always initialized.
pub unsafe trait IntoBytes {
    #[doc(hidden)]
    fn only_derive_is_allowed_to_implement_this_trait()
    where
        Self: Sized;

    /// The value's bytes, in memory order.
    fn as_bytes(&self) -> &[u8] {
        let len = core::mem::size_of_val(self);
        let start = (self as *const Self).cast::<u8>();
        // SAFETY: the implementation guarantees that the `len` bytes of the
        // value are initialized, and they live as long as `self` is borrowed.
        unsafe { core::slice::from_raw_parts(start, len) }
    }
}

/// Types that hold no interior mutability in their own bytes.
///
/// # Safety
///
/// An implementation promises that no byte of a value lies inside an
/// `UnsafeCell`.
pub unsafe trait Immutable {
    #[doc(hidden)]
    fn only_derive_is_allowed_to_implement_this_trait()
    where
        Self: Sized;
}

/// Types whose alignment is 1.
///
/// # Safety
///
/// An implementation promises that `align_of_val` of every value is 1.
pub unsafe trait Unaligned {
    #[doc(hidden)]
    fn only_derive_is_allowed_to_implement_this_trait()
    where
        Self: Sized;
}

/// Types that end in a slice, so that a value can be split between two of its
/// trailing elements.
///
/// # Safety
///
/// An implementation promises that the type's trailing slice has elements of
/// type `Elem`.
pub unsafe trait SplitAt {
    /// The type of the trailing slice's elements.
    type Elem;

    #[doc(hidden)]
    fn only_derive_is_allowed_to_implement_this_trait()
    where
        Self: Sized;
}

/// A `T` stored without its alignment requirement.
#[derive(Clone, Copy)]
#[repr(C, packed)]
pub struct Unalign<T>(T);

impl<T> Unalign<T> {
    /// Wraps `value`.
    pub const fn new(value: T) -> Self {
        Unalign(value)
    }

    /// Unwraps the value.
    pub fn into_inner(self) -> T {
        let Unalign(value) = self;
        value
    }
}

/// Implements marker traits for sized types whose implementation is
/// obviously sound, writing the hidden method of each.
macro_rules! unsafe_impl {
    ($trait:ident for $($ty:ty),+ $(,)?) => {
        $(
            unsafe impl $trait for $ty {
                fn only_derive_is_allowed_to_implement_this_trait() {}
            }
        )+
    };
    ($trait:ident for $ty:ty where $param:ident: ?Sized $(+ $bound:path)?) => {
        unsafe impl<$param: ?Sized $(+ $bound)?> $trait for $ty {
            fn only_derive_is_allowed_to_implement_this_trait() {}
        }
    };
    ($trait:ident for $ty:ty where $param:ident $(: $bound:path)?) => {
        unsafe impl<$param $(: $bound)?> $trait for $ty {
            fn only_derive_is_allowed_to_implement_this_trait() {}
        }
    };
}

// Unsized types leave the hidden method out: its `Self: Sized` bound can never
// hold for them.

unsafe_impl!(IntoBytes for u8, u16, u32, u64, u128, usize, i8, i16, i32, i64, i128, isize);
unsafe_impl!(IntoBytes for f32, f64, bool, char, ());
unsafe_impl!(IntoBytes for PhantomData<T> where T: ?Sized);
unsafe_impl!(IntoBytes for Unalign<T> where T: IntoBytes);
unsafe impl<T: IntoBytes, const N: usize> IntoBytes for [T; N] {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}
unsafe impl<T: IntoBytes> IntoBytes for [T] {}
unsafe impl IntoBytes for str {}

unsafe_impl!(Immutable for u8, u16, u32, u64, u128, usize, i8, i16, i32, i64, i128, isize);
unsafe_impl!(Immutable for f32, f64, bool, char, ());
unsafe_impl!(Immutable for PhantomData<T> where T: ?Sized);
unsafe_impl!(Immutable for Unalign<T> where T: Immutable);
// A reference is a pointer: what it points to is not part of its bytes.
unsafe_impl!(Immutable for &T where T: ?Sized);
unsafe impl<T: Immutable, const N: usize> Immutable for [T; N] {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}
unsafe impl<T: Immutable> Immutable for [T] {}
unsafe impl Immutable for str {}

unsafe_impl!(Unaligned for u8, i8, bool, ());
unsafe_impl!(Unaligned for PhantomData<T> where T: ?Sized);
unsafe_impl!(Unaligned for Unalign<T> where T);
unsafe impl<T: Unaligned, const N: usize> Unaligned for [T; N] {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}
unsafe impl<T: Unaligned> Unaligned for [T] {}
unsafe impl Unaligned for str {}

unsafe impl<T> SplitAt for [T] {
    type Elem = T;
}

pub mod util {
    //! Items that generated code reaches through the runtime library.

    pub mod macro_util {
        //! Support for the code that the derives generate.

        /// Generated code names every core item through this path, so that
        /// it never depends on how the user's crate names `core`.
        pub use ::core as core_reexport;

        /// Implemented for `()` exactly when `HAS_PADDING` is false, so that a
        /// bound `(): PaddingFree<T, { has_padding }>` holds only for a type
        /// without padding.
        pub trait PaddingFree<T: ?Sized, const HAS_PADDING: bool> {}

        impl<T: ?Sized> PaddingFree<T, false> for () {}

        /// The same proof for `repr(C)` structs whose padding is computed
        /// from their field layout rather than their size.
        pub trait DynamicPaddingFree<T: ?Sized, const HAS_PADDING: bool> {}

        impl<T: ?Sized> DynamicPaddingFree<T, false> for () {}

        pub use crate::into_bytes::macro_util::*;
        pub use crate::known_layout::macro_util::*;
        pub use crate::project::macro_util::{ident_id, into_inner};
        pub use crate::try_from_bytes::macro_util::{SizeToTag, TagOfSize};
    }
}

/// Whether a struct has padding: true when its size exceeds the sum of its
/// field sizes. The alignment and packing arguments, each in parentheses as
/// generated code writes them, are already reflected in the struct's size.
#[macro_export]
macro_rules! struct_padding {
    ($t:ty, ($($align:tt)*), ($($packed:tt)*), [$(($field:ty)),* $(,)?]) => {
        $crate::util::macro_util::core_reexport::mem::size_of::<$t>()
            > 0 $(+ $crate::util::macro_util::core_reexport::mem::size_of::<$field>())*
    };
}

/// Whether a `repr(C)` struct has padding, laying its fields out one after
/// the other as `repr(C)` does (a packing argument limits each field's
/// alignment, an alignment argument raises the struct's). The last field may
/// be a slice: then the struct has no padding only if it has none at every
/// length of the slice.
#[macro_export]
macro_rules! repr_c_struct_has_padding {
    ($t:ty, ($($align:tt)*), ($($packed:tt)*), [$(($($field:tt)*)),* $(,)?]) => {
        $crate::__repr_c_has_padding(
            &[$($crate::__repr_c_field!($($field)*)),*],
            $($align)*,
            $($packed)*,
        )
    };
}

/// The `(size, alignment, element size)` of one field of a `repr(C)` layout:
/// a slice takes no bytes at length zero and one element size per element;
/// any other field has its fixed size and an element size of 0.
#[doc(hidden)]
#[macro_export]
macro_rules! __repr_c_field {
    ([$elem:ty]) => {
        (
            0,
            $crate::util::macro_util::core_reexport::mem::align_of::<$elem>(),
            $crate::util::macro_util::core_reexport::mem::size_of::<$elem>(),
        )
    };
    ($field:ty) => {
        (
            $crate::util::macro_util::core_reexport::mem::size_of::<$field>(),
            $crate::util::macro_util::core_reexport::mem::align_of::<$field>(),
            0,
        )
    };
}

/// Whether a union has padding: true when some field is smaller than the
/// union.
#[macro_export]
macro_rules! union_padding {
    ($t:ty, ($($align:tt)*), ($($packed:tt)*), [$(($field:ty)),* $(,)?]) => {
        false $(|| $crate::util::macro_util::core_reexport::mem::size_of::<$field>()
            != $crate::util::macro_util::core_reexport::mem::size_of::<$t>())*
    };
}

/// Whether an enum has padding: true when some variant, laid out as its tag
/// followed by its fields, leaves a gap or does not fill the enum exactly.
#[macro_export]
macro_rules! enum_padding {
    ($t:ty, ($($align:tt)*), ($($packed:tt)*), $tag:ty, $([$(($field:ty)),* $(,)?]),* $(,)?) => {
        $crate::__enum_has_padding(
            $crate::util::macro_util::core_reexport::mem::size_of::<$t>(),
            (
                $crate::util::macro_util::core_reexport::mem::size_of::<$tag>(),
                $crate::util::macro_util::core_reexport::mem::align_of::<$tag>(),
            ),
            &[$(&[$((
                $crate::util::macro_util::core_reexport::mem::size_of::<$field>(),
                $crate::util::macro_util::core_reexport::mem::align_of::<$field>(),
                0,
            )),*]),*],
            $($align)*,
            $($packed)*,
        )
    };
}

use core::num::NonZeroUsize;

/// The size of a `repr(C)` layout over the fields of `__repr_c_field!`, a
/// `leading` `(size, align)` pair first, and whether it leaves any gap.
const fn repr_c_layout(
    leading: Option<(usize, usize)>,
    fields: &[(usize, usize, usize)],
    align: Option<NonZeroUsize>,
    packed: Option<NonZeroUsize>,
) -> (usize, bool) {
    let mut offset: usize = 0;
    let mut max_align: usize = 1;
    let mut gap = false;
    let mut i = 0;
    let count = fields.len() + if leading.is_some() { 1 } else { 0 };
    while i < count {
        let (size, mut field_align) = match leading {
            Some(first) if i == 0 => first,
            Some(_) => (fields[i - 1].0, fields[i - 1].1),
            None => (fields[i].0, fields[i].1),
        };
        if let Some(packed) = packed {
            if packed.get() < field_align {
                field_align = packed.get();
            }
        }
        let aligned = offset.next_multiple_of(field_align);
        gap |= aligned != offset;
        offset = aligned + size;
        if field_align > max_align {
            max_align = field_align;
        }
        i += 1;
    }
    if let Some(align) = align {
        if align.get() > max_align {
            max_align = align.get();
        }
    }
    let size = offset.next_multiple_of(max_align);
    // A trailing slice of n elements ends at `offset + n * element size`,
    // which stays a multiple of the alignment only if the element size is.
    if let Some(&(_, _, element_size)) = fields.last() {
        gap |= element_size % max_align != 0;
    }
    (size, gap || size != offset)
}

#[doc(hidden)]
pub const fn __repr_c_has_padding(
    fields: &[(usize, usize, usize)],
    align: Option<NonZeroUsize>,
    packed: Option<NonZeroUsize>,
) -> bool {
    repr_c_layout(None, fields, align, packed).1
}

#[doc(hidden)]
pub const fn __enum_has_padding(
    enum_size: usize,
    tag: (usize, usize),
    variants: &[&[(usize, usize, usize)]],
    align: Option<NonZeroUsize>,
    packed: Option<NonZeroUsize>,
) -> bool {
    let mut i = 0;
    while i < variants.len() {
        let (size, gap) = repr_c_layout(Some(tag), variants[i], align, packed);
        if gap || size != enum_size {
            return true;
        }
        i += 1;
    }
    false
}

#[cfg(test)]
mod tests {
    use super::IntoBytes;
    use core::num::NonZeroUsize;

    // The padding macros, invoked with the argument forms that generated
    // code writes.
    const NONE: Option<NonZeroUsize> = None;

    #[repr(C)]
    struct Gap {
        _a: u8,
        _b: u16,
    }

    #[repr(C)]
    struct NoGap {
        _a: u16,
        _b: [u8; 2],
    }

    // The macro reads only the field list; these structs name the layouts
    // that the lists describe.
    #[allow(dead_code)]
    #[repr(C)]
    struct EvenTail {
        _len: u16,
        _data: [u16],
    }

    #[allow(dead_code)]
    #[repr(C)]
    struct OddTail {
        _len: u16,
        _data: [u8],
    }

    #[repr(C)]
    union Uneven {
        _a: u8,
        _b: u32,
    }

    #[repr(u8)]
    enum Tagged {
        _A(u8),
        _B([u8; 3]),
    }

    #[repr(u8)]
    enum Tag {
        _A,
        _B,
    }

    #[test]
    fn padding_macros_find_gaps() {
        assert!(crate::struct_padding!(Gap, (NONE), (NONE), [(u8), (u16)]));
        assert!(!crate::struct_padding!(
            NoGap,
            (NONE),
            (NONE),
            [(u16), ([u8; 2])]
        ));
        assert!(crate::repr_c_struct_has_padding!(
            Gap,
            (NONE),
            (NONE),
            [(u8), (u16)]
        ));
        assert!(!crate::repr_c_struct_has_padding!(
            NoGap,
            (NONE),
            (NONE),
            [(u16), ([u8; 2])]
        ));
        // Packing to 1 closes the gap; an alignment of 8 opens one at the end.
        assert!(!crate::repr_c_struct_has_padding!(
            Gap,
            (NONE),
            (NonZeroUsize::new(1u32 as usize)),
            [(u8), (u16)]
        ));
        assert!(crate::repr_c_struct_has_padding!(
            NoGap,
            (NonZeroUsize::new(8u32 as usize)),
            (NONE),
            [(u16), ([u8; 2])]
        ));
        // A slice tail of bytes after a `u16` leaves a byte of padding at
        // every odd length.
        assert!(!crate::repr_c_struct_has_padding!(
            EvenTail,
            (NONE),
            (NONE),
            [(u16), ([u16])]
        ));
        assert!(crate::repr_c_struct_has_padding!(
            OddTail,
            (NONE),
            (NONE),
            [(u16), ([u8])]
        ));
        assert!(crate::union_padding!(Uneven, (NONE), (NONE), [(u8), (u32)]));
        assert!(!crate::union_padding!(Uneven, (NONE), (NONE), [(u32)]));
        assert!(crate::enum_padding!(
            Tagged,
            (NONE),
            (NONE),
            Tag,
            [(u8)],
            [([u8; 3])]
        ));
        assert!(!crate::enum_padding!(
            Tagged,
            (NONE),
            (NONE),
            Tag,
            [([u8; 3])],
            [([u8; 3])]
        ));
    }

    #[test]
    fn as_bytes_covers_the_whole_value() {
        assert_eq!(0x0102_u16.as_bytes(), &0x0102_u16.to_ne_bytes());
        let words: &[u16] = &[1, 2];
        assert_eq!(words.as_bytes().len(), 4);
        assert_eq!("ab".as_bytes(), b"ab");
        assert_eq!(().as_bytes(), &[] as &[u8]);
    }
}
