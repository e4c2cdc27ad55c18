//! `FromZeros` and `FromBytes` derived on structs, unions and enums: zeroed
//! values are the zero variant or zero fields, and every byte pattern of a
//! `FromBytes` type reads as a value.

#![allow(dead_code)]

use quarvel::{FromBytes, FromZeros, TryFromBytes};
use quarvel_derive::{FromBytes, FromZeros};

#[derive(FromZeros, Debug, PartialEq)]
#[repr(C)]
struct Settings {
    enabled: bool,
    level: u8,
    name: [char; 2],
}

#[derive(FromZeros, Debug, PartialEq)]
#[repr(u8)]
enum Explicit {
    One = 1,
    Zero(bool, u16) = 0,
}

#[derive(FromZeros, Debug, PartialEq)]
#[repr(i8)]
enum FromNegative {
    A = -2,
    B,
    C,
}

#[derive(FromZeros, Debug, PartialEq)]
#[repr(C)]
enum FirstImplicit {
    A,
    B(u8),
}

#[derive(FromZeros)]
union Overlay {
    flag: bool,
    word: u32,
}

#[test]
fn zeroed_values_are_the_zero_patterns() {
    assert_eq!(
        Settings::new_zeroed(),
        Settings {
            enabled: false,
            level: 0,
            name: ['\0'; 2]
        }
    );
    assert_eq!(Explicit::new_zeroed(), Explicit::Zero(false, 0));
    assert_eq!(FromNegative::new_zeroed(), FromNegative::C);
    assert_eq!(FirstImplicit::new_zeroed(), FirstImplicit::A);
    // SAFETY: every field of a zeroed union is zero.
    assert_eq!(unsafe { Overlay::new_zeroed().word }, 0);
}

#[test]
fn derived_from_zeros_keeps_the_validity_check() {
    // `FromZeros` implies `TryFromBytes`, whose check still refuses what
    // zeros alone do not make valid.
    let settings = |enabled: u8, first: u32| {
        let mut bytes = [0u8; core::mem::size_of::<Settings>()];
        bytes[0] = enabled;
        bytes[4..8].copy_from_slice(&first.to_ne_bytes());
        Settings::try_read_from_bytes(&bytes).map(|s| (s.enabled, s.name[0]))
    };
    assert_eq!(settings(1, 'x' as u32), Some((true, 'x')));
    assert_eq!(settings(2, 'x' as u32), None);
    assert_eq!(settings(0, 0xD800), None);
    assert_eq!(
        FromNegative::try_read_from_bytes(&[0xff]),
        Some(FromNegative::B)
    );
    assert_eq!(FromNegative::try_read_from_bytes(&[1]), None);
}

#[derive(FromBytes, Debug, PartialEq)]
#[repr(C)]
struct Header {
    kind: u8,
    flags: [u8; 3],
    len: u32,
}

#[derive(FromBytes, Debug, PartialEq)]
struct Wrapper<T>(T);

#[derive(FromBytes)]
#[repr(C)]
union Word {
    bytes: [u8; 4],
    value: u32,
}

#[test]
fn every_byte_pattern_reads_as_a_value() {
    let bytes = [7, 1, 2, 3, 0xff, 0xff, 0xff, 0xff];
    let header = Header::read_from_bytes(&bytes).unwrap();
    assert_eq!(header.kind, 7);
    assert_eq!(header.flags, [1, 2, 3]);
    assert_eq!(header.len, u32::MAX);
    // The trivial validity check of `FromBytes` accepts everything.
    assert_eq!(Header::try_read_from_bytes(&bytes), Some(header));
    assert_eq!(Header::read_from_bytes(&bytes[1..]), None);
    assert_eq!(Header::new_zeroed().len, 0);

    assert_eq!(
        Wrapper::<[i16; 2]>::read_from_bytes(&[0xff; 4]),
        Some(Wrapper([-1, -1]))
    );
    // SAFETY: every field of the union is initialized by its bytes.
    let value = unsafe { Word::read_from_bytes(&[1, 0, 0, 0]).unwrap().value };
    assert_eq!(value, u32::from_ne_bytes([1, 0, 0, 0]));
}

/// Writes a `FromBytes` enum of fieldless variants named by the list,
/// counting up from the discriminant `$first`. The discriminant is taken as
/// plain tokens: a `literal` fragment would reach the derive in an invisible
/// group, which no longer reads as a literal in the search for the zero
/// variant.
macro_rules! full_enum {
    ($name:ident, $repr:ident, [$($first:tt)+], [$head:ident $($variant:ident)*]) => {
        #[derive(FromBytes, Clone, Copy)]
        #[repr($repr)]
        enum $name {
            $head = $($first)+,
            $($variant,)*
        }
    };
}

quarvel_e2e::with_256_names!(full_enum!(Byte, u8, [0],));
quarvel_e2e::with_256_names!(full_enum!(SignedByte, i8, [-128],));

#[test]
fn full_enums_read_every_byte_as_its_variant() {
    for byte in 0..=u8::MAX {
        let unsigned = Byte::read_from_bytes(&[byte]).unwrap();
        assert_eq!(unsigned as u8, byte);
        let signed = SignedByte::read_from_bytes(&[byte]).unwrap();
        assert_eq!(signed as i8, byte as i8);
    }
    assert_eq!(Byte::new_zeroed() as u8, 0);
    assert_eq!(SignedByte::new_zeroed() as i8, 0);
}
