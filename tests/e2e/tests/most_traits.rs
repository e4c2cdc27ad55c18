//! `most_traits` derived on a few types: it implements every trait of its
//! list that the type supports and silently leaves out the others.

#![allow(dead_code)]

use quarvel::{FromBytes, FromZeros, IntoBytes, TryFromBytes};
use quarvel_derive::most_traits;

/// Whether `$ty` implements `$trait`, without requiring it: the inherent
/// constant is found first whenever its bound holds, and the trait's default
/// otherwise.
macro_rules! implements {
    ($ty:ty: $trait:path) => {{
        struct Probe<T: ?Sized>(core::marker::PhantomData<T>);
        trait Fallback {
            const YES: bool = false;
        }
        impl<T: ?Sized> Fallback for Probe<T> {}
        impl<T: ?Sized + $trait> Probe<T> {
            const YES: bool = true;
        }
        <Probe<$ty>>::YES
    }};
}

/// The traits of the list that `$ty` implements, by name.
macro_rules! traits_of {
    ($ty:ty) => {{
        let all = [
            ("KnownLayout", implements!($ty: quarvel::KnownLayout)),
            ("Immutable", implements!($ty: quarvel::Immutable)),
            ("TryFromBytes", implements!($ty: quarvel::TryFromBytes)),
            ("FromZeros", implements!($ty: quarvel::FromZeros)),
            ("FromBytes", implements!($ty: quarvel::FromBytes)),
            ("IntoBytes", implements!($ty: quarvel::IntoBytes)),
            ("Unaligned", implements!($ty: quarvel::Unaligned)),
            ("SplitAt", implements!($ty: quarvel::SplitAt)),
        ];
        all.iter()
            .filter(|(_, yes)| *yes)
            .map(|(name, _)| *name)
            .collect::<Vec<_>>()
    }};
}

#[derive(most_traits, Debug, PartialEq)]
#[repr(C)]
struct Bytes {
    kind: u8,
    data: [u8; 2],
}

// `bool` is not `FromBytes`, and the padding before `count` keeps the
// struct from `IntoBytes`.
#[derive(most_traits)]
#[repr(C)]
struct Padded {
    on: bool,
    count: u16,
}

// A slice tail: `SplitAt` too.
#[derive(most_traits)]
#[repr(C, packed)]
struct Packet {
    len: u8,
    body: [u8],
}

#[derive(most_traits, Debug, PartialEq)]
#[repr(u8)]
enum Level {
    Low,
    High,
}

// A `C` representation is refused by the `FromBytes` derive, which takes the
// `TryFromBytes` and `FromZeros` implementations with it.
#[derive(most_traits)]
#[repr(C)]
enum CLevel {
    Low,
    High,
}

#[derive(most_traits)]
union Overlay {
    flag: bool,
    byte: u8,
}

#[test]
fn each_type_gets_the_traits_it_supports() {
    let cases: [(&str, Vec<&str>, &[&str]); 6] = [
        (
            "Bytes",
            traits_of!(Bytes),
            &[
                "KnownLayout",
                "Immutable",
                "TryFromBytes",
                "FromZeros",
                "FromBytes",
                "IntoBytes",
                "Unaligned",
            ],
        ),
        (
            "Padded",
            traits_of!(Padded),
            &["KnownLayout", "Immutable", "TryFromBytes", "FromZeros"],
        ),
        (
            "Packet",
            traits_of!(Packet),
            &[
                "KnownLayout",
                "Immutable",
                "TryFromBytes",
                "FromZeros",
                "FromBytes",
                "IntoBytes",
                "Unaligned",
                "SplitAt",
            ],
        ),
        (
            "Level",
            traits_of!(Level),
            &[
                "KnownLayout",
                "Immutable",
                "TryFromBytes",
                "FromZeros",
                "IntoBytes",
                "Unaligned",
            ],
        ),
        (
            "CLevel",
            traits_of!(CLevel),
            &["KnownLayout", "Immutable", "IntoBytes"],
        ),
        (
            "Overlay",
            traits_of!(Overlay),
            &["KnownLayout", "Immutable", "TryFromBytes", "FromZeros"],
        ),
    ];
    for (name, got, want) in cases {
        assert_eq!(got, want, "{name}");
    }
}

#[test]
fn the_implementations_behave() {
    let bytes = Bytes::read_from_bytes(&[1, 2, 3]).unwrap();
    assert_eq!(bytes.as_bytes(), &[1, 2, 3]);
    assert_eq!(Level::try_read_from_bytes(&[1]), Some(Level::High));
    assert_eq!(Level::try_read_from_bytes(&[2]), None);
    assert_eq!(Level::new_zeroed(), Level::Low);
    assert!(Padded::try_read_from_bytes(&[1, 0, 0, 0]).is_some());
    assert!(Padded::try_read_from_bytes(&[2, 0, 0, 0]).is_none());
    assert!(Overlay::try_read_from_bytes(&[2]).is_some());
}
