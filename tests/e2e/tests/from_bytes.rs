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

/// Calls `$callback!($args, [256 variant names])`.
macro_rules! with_256_names {
    ($callback:ident!($($args:tt)*)) => {
        $callback!($($args)* [
            V00 V01 V02 V03 V04 V05 V06 V07 V08 V09 V0a V0b V0c V0d V0e V0f
            V10 V11 V12 V13 V14 V15 V16 V17 V18 V19 V1a V1b V1c V1d V1e V1f
            V20 V21 V22 V23 V24 V25 V26 V27 V28 V29 V2a V2b V2c V2d V2e V2f
            V30 V31 V32 V33 V34 V35 V36 V37 V38 V39 V3a V3b V3c V3d V3e V3f
            V40 V41 V42 V43 V44 V45 V46 V47 V48 V49 V4a V4b V4c V4d V4e V4f
            V50 V51 V52 V53 V54 V55 V56 V57 V58 V59 V5a V5b V5c V5d V5e V5f
            V60 V61 V62 V63 V64 V65 V66 V67 V68 V69 V6a V6b V6c V6d V6e V6f
            V70 V71 V72 V73 V74 V75 V76 V77 V78 V79 V7a V7b V7c V7d V7e V7f
            V80 V81 V82 V83 V84 V85 V86 V87 V88 V89 V8a V8b V8c V8d V8e V8f
            V90 V91 V92 V93 V94 V95 V96 V97 V98 V99 V9a V9b V9c V9d V9e V9f
            Va0 Va1 Va2 Va3 Va4 Va5 Va6 Va7 Va8 Va9 Vaa Vab Vac Vad Vae Vaf
            Vb0 Vb1 Vb2 Vb3 Vb4 Vb5 Vb6 Vb7 Vb8 Vb9 Vba Vbb Vbc Vbd Vbe Vbf
            Vc0 Vc1 Vc2 Vc3 Vc4 Vc5 Vc6 Vc7 Vc8 Vc9 Vca Vcb Vcc Vcd Vce Vcf
            Vd0 Vd1 Vd2 Vd3 Vd4 Vd5 Vd6 Vd7 Vd8 Vd9 Vda Vdb Vdc Vdd Vde Vdf
            Ve0 Ve1 Ve2 Ve3 Ve4 Ve5 Ve6 Ve7 Ve8 Ve9 Vea Veb Vec Ved Vee Vef
            Vf0 Vf1 Vf2 Vf3 Vf4 Vf5 Vf6 Vf7 Vf8 Vf9 Vfa Vfb Vfc Vfd Vfe Vff
        ]);
    };
}

with_256_names!(full_enum!(Byte, u8, [0],));
with_256_names!(full_enum!(SignedByte, i8, [-128],));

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
