//! Conversions from bytes: `TryFromBytes` with its validity check, and
//! `FromZeros` and `FromBytes` for types that every zero, or every, byte
//! pattern is a value of.

use core::marker::PhantomData;
use core::mem::size_of;

use crate::invariant::{Aligned, Alignment, Unaligned};
use crate::pointer::cast::CastSized;
use crate::pointer::{BecauseImmutable, BecauseRead, Maybe};
use crate::Immutable;

/// Types of which some byte patterns are values.
///
/// # Safety
///
/// `is_safe` returns `true` only for a candidate whose bytes are a valid
/// `Self`.
pub unsafe trait TryFromBytes {
    #[doc(hidden)]
    fn only_derive_is_allowed_to_implement_this_trait()
    where
        Self: Sized;

    /// Whether the candidate's bytes form a valid `Self`.
    fn is_safe<Al: Alignment>(candidate: Maybe<'_, Self, Al>) -> bool;

    /// The bytes as a `Self`, if there are as many as a `Self` has, they are
    /// aligned for it and they form a valid one.
    fn try_ref_from_bytes(bytes: &[u8]) -> Option<&Self>
    where
        Self: Sized + Immutable,
    {
        let candidate = Maybe::<Self, Aligned>::from_aligned_bytes(bytes)?;
        let value = candidate.as_ptr();
        // SAFETY: a valid, aligned `Self` without interior mutability may be
        // borrowed from bytes that stay borrowed as long.
        Self::is_safe(candidate).then(|| unsafe { &*value })
    }

    /// A copy of the bytes as a `Self`, if there are as many as a `Self` has
    /// and they form a valid one; the bytes need no alignment.
    fn try_read_from_bytes(bytes: &[u8]) -> Option<Self>
    where
        Self: Sized,
    {
        let candidate = Maybe::<Self, Unaligned>::from_bytes(bytes)?;
        let value = candidate.as_ptr();
        // SAFETY: the bytes are a valid `Self`, copied out of shared bytes.
        Self::is_safe(candidate).then(|| unsafe { value.read_unaligned() })
    }
}

/// Types of which the all-zero byte pattern is a value.
///
/// # Safety
///
/// A `Self` whose bytes are all zero is valid.
pub unsafe trait FromZeros: TryFromBytes {
    #[doc(hidden)]
    fn only_derive_is_allowed_to_implement_this_trait()
    where
        Self: Sized;

    /// The value whose bytes are all zero.
    fn new_zeroed() -> Self
    where
        Self: Sized,
    {
        // SAFETY: the trait promises that zero bytes are a valid `Self`.
        unsafe { core::mem::zeroed() }
    }
}

/// Types of which every initialized byte pattern is a value.
///
/// # Safety
///
/// A `Self` whose bytes are initialized is valid.
pub unsafe trait FromBytes: FromZeros {
    #[doc(hidden)]
    fn only_derive_is_allowed_to_implement_this_trait()
    where
        Self: Sized;

    /// A copy of the bytes as a `Self`, if there are as many as a `Self`
    /// has.
    fn read_from_bytes(bytes: &[u8]) -> Option<Self>
    where
        Self: Sized,
    {
        // SAFETY: initialized bytes are a valid `Self`.
        (bytes.len() == size_of::<Self>())
            .then(|| unsafe { bytes.as_ptr().cast::<Self>().read_unaligned() })
    }
}

/// Implements the three traits for types that every byte pattern is a value
/// of.
macro_rules! from_bytes {
    ($($ty:ty),+) => {
        $(
            // SAFETY: every byte pattern of the type is a value.
            unsafe impl TryFromBytes for $ty {
                fn only_derive_is_allowed_to_implement_this_trait() {}

                fn is_safe<Al: Alignment>(_candidate: Maybe<'_, Self, Al>) -> bool {
                    true
                }
            }
            // SAFETY: as above.
            unsafe impl FromZeros for $ty {
                fn only_derive_is_allowed_to_implement_this_trait() {}
            }
            // SAFETY: as above.
            unsafe impl FromBytes for $ty {
                fn only_derive_is_allowed_to_implement_this_trait() {}
            }
        )+
    };
}

from_bytes!(
    u8,
    u16,
    u32,
    u64,
    u128,
    usize,
    i8,
    i16,
    i32,
    i64,
    i128,
    isize,
    f32,
    f64,
    ()
);

/// Reads the candidate's initialized bytes as the integer `N` of its size.
fn read_as<T, N: FromBytes + Copy, Al: Alignment>(candidate: Maybe<'_, T, Al>) -> N {
    candidate
        .cast::<N, CastSized, (BecauseRead, _)>()
        .recall_validity::<_, (_, (_, _))>()
        .read::<BecauseImmutable>()
}

// SAFETY: only 0 and 1 are accepted.
unsafe impl TryFromBytes for bool {
    fn only_derive_is_allowed_to_implement_this_trait() {}

    fn is_safe<Al: Alignment>(candidate: Maybe<'_, Self, Al>) -> bool {
        read_as::<_, u8, _>(candidate) < 2
    }
}

// SAFETY: zero is `false`.
unsafe impl FromZeros for bool {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}

// SAFETY: only Unicode scalar values are accepted.
unsafe impl TryFromBytes for char {
    fn only_derive_is_allowed_to_implement_this_trait() {}

    fn is_safe<Al: Alignment>(candidate: Maybe<'_, Self, Al>) -> bool {
        char::from_u32(read_as::<_, u32, _>(candidate)).is_some()
    }
}

// SAFETY: zero is `'\0'`.
unsafe impl FromZeros for char {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}

// SAFETY: the type has no bytes.
unsafe impl<T: ?Sized> TryFromBytes for PhantomData<T> {
    fn only_derive_is_allowed_to_implement_this_trait() {}

    fn is_safe<Al: Alignment>(_candidate: Maybe<'_, Self, Al>) -> bool {
        true
    }
}

// SAFETY: as above.
unsafe impl<T: ?Sized> FromZeros for PhantomData<T> {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}

// SAFETY: as above.
unsafe impl<T: ?Sized> FromBytes for PhantomData<T> {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}

// SAFETY: an array is valid when each of its elements is.
unsafe impl<T: TryFromBytes, const N: usize> TryFromBytes for [T; N] {
    fn only_derive_is_allowed_to_implement_this_trait() {}

    fn is_safe<Al: Alignment>(candidate: Maybe<'_, Self, Al>) -> bool {
        (0..N).all(|i| T::is_safe(candidate.element(i)))
    }
}

// SAFETY: zero elements make a zero array.
unsafe impl<T: FromZeros, const N: usize> FromZeros for [T; N] {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}

// SAFETY: any elements make an array.
unsafe impl<T: FromBytes, const N: usize> FromBytes for [T; N] {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}

// Unsized types leave the hidden method out: its `Self: Sized` bound can never
// hold for them.

// SAFETY: a slice is valid when each of its elements is.
unsafe impl<T: TryFromBytes> TryFromBytes for [T] {
    fn is_safe<Al: Alignment>(candidate: Maybe<'_, Self, Al>) -> bool {
        (0..candidate.len()).all(|i| T::is_safe(candidate.element(i)))
    }
}

// SAFETY: zero elements make a zero slice.
unsafe impl<T: FromZeros> FromZeros for [T] {}

// SAFETY: any elements make a slice.
unsafe impl<T: FromBytes> FromBytes for [T] {}

pub mod macro_util {
    /// Names the unsigned integer type of `SIZE` bytes.
    pub trait TagOfSize<const SIZE: usize> {
        type Tag;
    }

    impl TagOfSize<1> for () {
        type Tag = u8;
    }

    impl TagOfSize<2> for () {
        type Tag = u16;
    }

    impl TagOfSize<4> for () {
        type Tag = u32;
    }

    impl TagOfSize<8> for () {
        type Tag = u64;
    }

    /// The unsigned integer type as big as an enum's tag of `SIZE` bytes,
    /// through which generated validity checks read the tag.
    pub type SizeToTag<const SIZE: usize> = <() as TagOfSize<SIZE>>::Tag;
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn primitive_checks_accept_exactly_the_values() {
        assert_eq!(bool::try_read_from_bytes(&[1]), Some(true));
        assert_eq!(bool::try_read_from_bytes(&[2]), None);
        assert_eq!(bool::try_read_from_bytes(&[0, 0]), None);
        let scalar = 0x1F600_u32.to_ne_bytes();
        let surrogate = 0xD800_u32.to_ne_bytes();
        assert_eq!(char::try_read_from_bytes(&scalar), Some('\u{1F600}'));
        assert_eq!(char::try_read_from_bytes(&surrogate), None);
        assert_eq!(
            <[bool; 3]>::try_read_from_bytes(&[1, 0, 1]),
            Some([true, false, true])
        );
        assert_eq!(<[bool; 3]>::try_read_from_bytes(&[1, 0, 7]), None);
    }
}
