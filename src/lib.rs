//! Derive macros for the `quarvel` zero-copy conversion library.
//!
//! Each derive decides whether a type's layout, read from its
//! `#[repr(...)]` hints, fields, discriminants and generics, permits the
//! trait, and emits `unsafe impl` blocks whose where clauses make the
//! compiler prove the rest (field types implementing the trait, absence of
//! padding) when your crate is compiled. A layout that cannot support the
//! trait is refused with a compile error at the offending tokens.
//!
//! The derives: [`KnownLayout`], [`Immutable`], [`TryFromBytes`],
//! [`FromZeros`], [`FromBytes`], [`IntoBytes`], [`Unaligned`], [`SplitAt`],
//! [`Project`], [`ByteHash`], [`ByteEq`], and [`most_traits`], which derives
//! every trait of a fixed list that the type supports. `FromZeroes` and
//! `AsBytes` are deprecated aliases of `FromZeros` and `IntoBytes`.
//!
//! # The `quarvel` helper attribute
//!
//! Generated code names the runtime library as `::quarvel`. An attribute on
//! the item changes how the derives on it work:
//!
//! - `#[quarvel(crate = "path::to::runtime")]` names the runtime library by
//!   another path. A path that starts with a crate name gets a leading `::`;
//!   paths starting with `::`, `crate`, `self` or `super` are kept as
//!   written.
//! - `#[quarvel(on_error = "skip")]` turns a refused layout into no
//!   implementation instead of an error; `"fail"`, the default, reports it.
//!   A malformed `#[repr(...)]` is reported either way. This option is
//!   experimental: the crate using it must be compiled with
//!   `--cfg quarvel_unstable_linux`.
//!
//! An unknown key, or a `crate` value that is not a string holding a module
//! path, is an error. On a named field, `#[quarvel(invariant(expr))]` adds a
//! condition to the validity check of [`TryFromBytes`]; field invariants are
//! experimental too (`--cfg quarvel_unstable_ptr`).

#![cfg_attr(quarvel_span_join, feature(proc_macro_span))]
#![warn(missing_docs)]

mod bridge;

use proc_macro::TokenStream;

/// Declares every registered macro: its documentation and other attributes,
/// its number across the C ABI (the core's `MacroId`), how the compiler sees
/// it (a `derive` with its name, helper attributes and function, or a
/// function-like macro), and collects the numbers and names for the test that
/// checks them against the core's table.
macro_rules! registered_macros {
    ($(
        $(#[$attr:meta])*
        $number:literal => $kind:ident $name:ident $([$($helpers:tt)*])? $(as $function:ident)?;
    )*) => {
        $(
            registered_macro! {
                $(#[$attr])*
                $number $kind $name [$($($helpers)*)?] $($function)?
            }
        )*

        /// Every registered macro's number and name.
        #[cfg(test)]
        const REGISTERED: &[(u32, &str)] = &[$(($number, stringify!($name))),*];
    };
}

macro_rules! registered_macro {
    ($(#[$attr:meta])* $number:literal derive $name:ident [] $function:ident) => {
        $(#[$attr])*
        #[proc_macro_derive($name)]
        pub fn $function(input: TokenStream) -> TokenStream {
            bridge::expand($number, input)
        }
    };
    ($(#[$attr:meta])* $number:literal derive $name:ident [$($helpers:tt)+] $function:ident) => {
        $(#[$attr])*
        #[proc_macro_derive($name, $($helpers)+)]
        pub fn $function(input: TokenStream) -> TokenStream {
            bridge::expand($number, input)
        }
    };
    ($(#[$attr:meta])* $number:literal function $name:ident []) => {
        $(#[$attr])*
        #[proc_macro]
        pub fn $name(input: TokenStream) -> TokenStream {
            bridge::expand($number, input)
        }
    };
}

registered_macros! {
    /// Implements `KnownLayout`: the type's size, alignment and pointer
    /// metadata, for sized types and for `repr(C)` structs ending in a slice.
    ///
    /// Every struct, enum and union is accepted:
    ///
    /// - a `#[repr(C)]` struct with at least one field (also with `align(N)` or
    ///   `packed`) gets its layout computed from its fields, and its last field
    ///   may be unsized; the last field's type must implement `KnownLayout`;
    /// - every other struct, and every enum and union, is described as sized.
    ///
    /// Refused: a struct whose `#[repr(...)]` hints are unrecognised or
    /// conflicting, or carry an integer type.
    ///
    /// ```
    /// use quarvel::{KnownLayout, SizeInfo};
    /// use quarvel_derive::KnownLayout;
    ///
    /// #[derive(KnownLayout)]
    /// #[repr(C)]
    /// struct Packet {
    ///     len: u16,
    ///     payload: [u8],
    /// }
    ///
    /// assert_eq!(
    ///     Packet::LAYOUT.size_info,
    ///     SizeInfo::SliceDst { offset: 2, elem_size: 1 }
    /// );
    /// ```
    1 => derive KnownLayout [attributes(quarvel)] as derive_known_layout;

    /// Implements `Immutable`: the type holds no interior mutability.
    ///
    /// Every struct, enum and union is accepted, whatever its representation;
    /// the implementation requires every field type to implement `Immutable`.
    /// This derive never reports an error of its own.
    ///
    /// ```
    /// use quarvel::Immutable;
    /// use quarvel_derive::Immutable;
    ///
    /// #[derive(Immutable)]
    /// struct Point {
    ///     x: i32,
    ///     y: i32,
    /// }
    ///
    /// fn assert_immutable<T: Immutable>() {}
    /// assert_immutable::<Point>();
    /// ```
    2 => derive Immutable [attributes(quarvel)] as derive_immutable;

    /// Implements the field-projection traits `HasTag`, `HasField` and
    /// `ProjectField`, through which the runtime library turns a pointer to a
    /// value into a pointer to one of its fields.
    ///
    /// Accepted: every struct and union, and every enum without fields. An enum
    /// with fields is projected through helper types that mirror its layout, so
    /// it needs `#[repr(C)]` or an integer `#[repr(...)]`.
    ///
    /// Refused, whatever `on_error` says: an enum with fields and any other
    /// representation, and unrecognised, conflicting or unsupported
    /// `#[repr(...)]` hints on a type with fields.
    ///
    /// ```
    /// use quarvel::{project_clients::ProjectDerive, HasTag};
    /// use quarvel_derive::Project;
    ///
    /// #[derive(Project)]
    /// struct Pair {
    ///     first: u8,
    ///     second: u32,
    /// }
    ///
    /// // A struct has no tag.
    /// fn untagged<T: HasTag<ProjectDerive, Tag = ()>>() {}
    /// untagged::<Pair>();
    /// ```
    3 => derive Project [attributes(quarvel)] as derive_project;

    /// Implements `TryFromBytes`, with a generated validity check that tells
    /// which byte patterns are values of the type.
    ///
    /// - A struct is valid when each field is; a union when any field is. Every
    ///   layout is accepted, and every field type must implement
    ///   `TryFromBytes`.
    /// - An enum is valid when its tag names a variant and that variant's fields
    ///   are valid. It needs `#[repr(C)]` or an integer `#[repr(...)]`.
    /// - Named fields may carry `#[quarvel(invariant(expr))]` (experimental):
    ///   a condition that a valid value must also meet, written over the field
    ///   and, in a struct or enum variant, the fields declared before it.
    ///
    /// Refused: an enum with any other representation (skipped under
    /// `on_error = "skip"`), and unrecognised, conflicting or unsupported
    /// `#[repr(...)]` hints (`packed` on an enum, an integer type on a struct
    /// with fields or on a union).
    ///
    /// ```
    /// use quarvel::TryFromBytes;
    /// use quarvel_derive::TryFromBytes;
    ///
    /// #[derive(TryFromBytes)]
    /// #[repr(u8)]
    /// enum Kind {
    ///     Data = 1,
    ///     Ack = 2,
    /// }
    ///
    /// assert!(matches!(Kind::try_read_from_bytes(&[2]), Some(Kind::Ack)));
    /// assert!(Kind::try_read_from_bytes(&[3]).is_none());
    /// ```
    4 => derive TryFromBytes [attributes(quarvel)] as derive_try_from_bytes;

    /// Implements `FromZeros` (all-zero bytes are a value), and `TryFromBytes`,
    /// which it implies.
    ///
    /// - A struct or union of any layout is accepted; every field type must
    ///   implement `FromZeros`.
    /// - An enum needs `#[repr(C)]` or an integer `#[repr(...)]` and a variant
    ///   whose discriminant is zero, written as a literal or implied; only that
    ///   variant's field types must implement `FromZeros`.
    ///
    /// Refused: a type with field invariants, an enum with another
    /// representation or without a zero variant (each skipped under
    /// `on_error = "skip"`), and whatever [`TryFromBytes`] refuses.
    ///
    /// ```
    /// use quarvel::FromZeros;
    /// use quarvel_derive::FromZeros;
    ///
    /// #[derive(FromZeros)]
    /// #[repr(u8)]
    /// enum Level {
    ///     Low = 1,
    ///     Off = 0,
    ///     High = 2,
    /// }
    ///
    /// assert!(matches!(Level::new_zeroed(), Level::Off));
    /// ```
    5 => derive FromZeros [attributes(quarvel)] as derive_from_zeros;

    /// Implements `FromBytes` (every byte pattern is a value), and
    /// `TryFromBytes` and `FromZeros`, which it implies.
    ///
    /// - A struct or union of any layout is accepted; every field type must
    ///   implement `FromBytes`.
    /// - An enum needs `#[repr(u8)]`, `#[repr(i8)]`, `#[repr(u16)]` or
    ///   `#[repr(i16)]` and a variant for every value of its tag: 256 or 65536
    ///   variants.
    ///
    /// Refused: a type with field invariants, an enum with another number of
    /// variants (each skipped under `on_error = "skip"`), an enum with another
    /// representation (in every mode), and whatever [`FromZeros`] refuses.
    ///
    /// ```
    /// use quarvel::FromBytes;
    /// use quarvel_derive::FromBytes;
    ///
    /// #[derive(FromBytes)]
    /// #[repr(C)]
    /// struct Counters {
    ///     sent: u32,
    ///     received: u32,
    /// }
    ///
    /// let counters = Counters::read_from_bytes(&[0; 8]).unwrap();
    /// assert_eq!((counters.sent, counters.received), (0, 0));
    /// ```
    6 => derive FromBytes [attributes(quarvel)] as derive_from_bytes;

    /// Implements `IntoBytes`: the type has no padding, so a value can be viewed
    /// as its bytes. Every field type must implement `IntoBytes`.
    ///
    /// - A struct is accepted when it is `#[repr(transparent)]` or packed to 1;
    ///   when it has no generic parameters, whatever its representation (the
    ///   absence of padding is then proved at compile time); and, with generic
    ///   parameters, when it is `#[repr(C)]` without `align(N)` above 1 (with
    ///   more than one field, either all fields are built from one type
    ///   parameter or all field types must also implement `Unaligned`).
    /// - An enum needs `#[repr(C)]` or an integer `#[repr(...)]`; its variants
    ///   are checked for padding at compile time.
    /// - A union needs `#[repr(C)]`, `#[repr(packed)]` or `#[repr(transparent)]`
    ///   and no generic parameters; it is experimental: the crate using it must
    ///   be compiled with `--cfg quarvel_derive_union_into_bytes`.
    ///
    /// Refused: every other layout (skipped under `on_error = "skip"`), and
    /// unrecognised, conflicting or unsupported `#[repr(...)]` hints.
    ///
    /// ```
    /// use quarvel::IntoBytes;
    /// use quarvel_derive::IntoBytes;
    ///
    /// #[derive(IntoBytes)]
    /// #[repr(C)]
    /// struct Header {
    ///     magic: u16,
    ///     len: u16,
    /// }
    ///
    /// let header = Header { magic: 0x0102, len: 8 };
    /// assert_eq!(header.as_bytes()[..2], 0x0102_u16.to_ne_bytes());
    /// ```
    7 => derive IntoBytes [attributes(quarvel)] as derive_into_bytes;

    /// Implements `Unaligned`: the type's alignment is 1.
    ///
    /// - A struct or union packed to 1 (`packed` or `packed(1)`) is accepted
    ///   with fields of any type; a `#[repr(C)]` or `#[repr(transparent)]` one
    ///   requires every field type to implement `Unaligned`.
    /// - An enum needs `#[repr(u8)]` or `#[repr(i8)]`, and every field type must
    ///   implement `Unaligned`.
    ///
    /// Refused: `align(N)` above 1 and unrecognised, conflicting or unsupported
    /// `#[repr(...)]` hints (in every mode), and any other representation
    /// (skipped under `on_error = "skip"`).
    ///
    /// ```
    /// use quarvel::Unaligned;
    /// use quarvel_derive::Unaligned;
    ///
    /// #[derive(Unaligned)]
    /// #[repr(C)]
    /// struct Header {
    ///     tag: u8,
    ///     len: [u8; 2],
    /// }
    ///
    /// fn alignment<T: Unaligned>() -> usize {
    ///     core::mem::align_of::<T>()
    /// }
    /// assert_eq!(alignment::<Header>(), 1);
    /// ```
    8 => derive Unaligned [attributes(quarvel)] as derive_unaligned;

    /// Implements `core::hash::Hash` by hashing the value's bytes.
    ///
    /// Every struct, enum and union is accepted; the implementation requires
    /// `Self: IntoBytes + Immutable`, so derive those too. This derive reads
    /// no layout and never reports an error of its own.
    ///
    /// ```
    /// use quarvel_derive::{ByteHash, Immutable, IntoBytes};
    /// use std::collections::hash_map::DefaultHasher;
    /// use std::hash::{Hash, Hasher};
    ///
    /// #[derive(ByteHash, IntoBytes, Immutable)]
    /// #[repr(C)]
    /// struct Id([u8; 4]);
    ///
    /// let mut by_value = DefaultHasher::new();
    /// Id([1, 2, 3, 4]).hash(&mut by_value);
    /// let mut by_bytes = DefaultHasher::new();
    /// by_bytes.write(&[1, 2, 3, 4]);
    /// assert_eq!(by_value.finish(), by_bytes.finish());
    /// ```
    9 => derive ByteHash [attributes(quarvel)] as derive_hash;

    /// Implements `core::cmp::PartialEq` and `Eq` by comparing the values'
    /// bytes.
    ///
    /// Every struct, enum and union is accepted; the implementations require
    /// `Self: IntoBytes + Immutable`, so derive those too. This derive reads
    /// no layout and never reports an error of its own.
    ///
    /// ```
    /// use quarvel_derive::{ByteEq, Immutable, IntoBytes};
    ///
    /// #[derive(ByteEq, IntoBytes, Immutable)]
    /// #[repr(C)]
    /// struct Rgb {
    ///     r: u8,
    ///     g: u8,
    ///     b: u8,
    /// }
    ///
    /// assert!(Rgb { r: 1, g: 2, b: 3 } == Rgb { r: 1, g: 2, b: 3 });
    /// assert!(Rgb { r: 1, g: 2, b: 3 } != Rgb { r: 3, g: 2, b: 1 });
    /// ```
    10 => derive ByteEq [attributes(quarvel)] as derive_eq;

    /// Implements `SplitAt` for a struct that ends in a slice-like field, with
    /// the associated type `Elem` taken from that field's own `SplitAt`
    /// implementation (wrapped in `Unalign` when the struct is packed).
    ///
    /// Accepted: a `#[repr(C)]` or `#[repr(transparent)]` struct with at least
    /// one field; its last field's type must implement `SplitAt`.
    ///
    /// Refused: enums and unions, any other representation, and structs without
    /// fields (each skipped under `on_error = "skip"`), and unrecognised,
    /// conflicting or unsupported `#[repr(...)]` hints (in every mode).
    ///
    /// ```
    /// use quarvel::SplitAt;
    /// use quarvel_derive::SplitAt;
    ///
    /// #[derive(SplitAt)]
    /// #[repr(C)]
    /// struct Packet {
    ///     len: u16,
    ///     payload: [u8],
    /// }
    ///
    /// fn elem_is<T: ?Sized + SplitAt<Elem = E>, E>() {}
    /// elem_is::<Packet, u8>();
    /// ```
    11 => derive SplitAt [attributes(quarvel)] as derive_split_at;

    /// Reserved for the runtime library's tests: expands to nothing, whatever
    /// its input.
    #[doc(hidden)]
    12 => function __test_hygienically_mixed_invariant;

    /// Derives at once every trait of a fixed list that the type supports:
    /// `KnownLayout`, `Immutable`, `FromBytes` (with `TryFromBytes` and
    /// `FromZeros`), `IntoBytes`, `SplitAt` and `Unaligned`, and `TryFromBytes`
    /// alone when a field carries an invariant.
    ///
    /// A trait whose derive refuses the type is left out without an error,
    /// whatever `on_error` says; an invalid `quarvel` attribute is still
    /// reported. A union accepted by `IntoBytes` still needs
    /// `--cfg quarvel_derive_union_into_bytes`.
    ///
    /// ```
    /// use quarvel::{FromBytes, Immutable, IntoBytes, KnownLayout};
    /// use quarvel_derive::most_traits;
    ///
    /// #[derive(most_traits)]
    /// #[repr(C)]
    /// struct Sample {
    ///     left: u16,
    ///     right: u16,
    /// }
    ///
    /// fn convertible<T: KnownLayout + Immutable + FromBytes + IntoBytes>() {}
    /// convertible::<Sample>();
    /// let sample = Sample::read_from_bytes(&[1, 0, 2, 0]).unwrap();
    /// assert_eq!(sample.as_bytes(), &[1, 0, 2, 0]);
    /// ```
    13 => derive most_traits [attributes(quarvel)] as most_traits;

    /// Deprecated: prefer [`FromZeros`] instead.
    #[deprecated(since = "0.8.0", note = "`FromZeroes` was renamed to `FromZeros`")]
    14 => derive FromZeroes as derive_from_zeroes;

    /// Deprecated: prefer [`IntoBytes`] instead.
    #[deprecated(since = "0.8.0", note = "`AsBytes` was renamed to `IntoBytes`")]
    15 => derive AsBytes as derive_as_bytes;
}

#[cfg(test)]
mod tests {
    use super::REGISTERED;

    #[test]
    fn registrations_agree_with_the_core_name_for_name_and_number_for_number() {
        for &(number, name) in REGISTERED {
            assert_eq!(
                crate::bridge::core_macro_name(number),
                Some(name),
                "macro number {number}"
            );
        }
        let past_the_last = REGISTERED.len() as u32 + 1;
        assert_eq!(crate::bridge::core_macro_name(past_the_last), None);
        assert_eq!(crate::bridge::core_macro_name(0), None);
    }
}

/// The README's usage example, compiled as a doc-test against the stand-in
/// runtime library.
#[cfg(doctest)]
#[doc = include_str!("../README.md")]
struct ReadmeDoctests;
