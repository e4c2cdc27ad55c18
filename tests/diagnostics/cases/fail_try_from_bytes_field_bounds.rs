// The derives require field types to implement their trait, and the
// compiler reports each type that does not at the derive. `FromBytes` is
// also required by its trivial validity check, so it is reported twice.
use quarvel_derive::{FromBytes, FromZeros, TryFromBytes};

#[derive(TryFromBytes)]
#[repr(u8)]
pub enum NonZero {
    One = 1,
}

#[derive(TryFromBytes)]
pub struct Borrowing {
    pub byte: u8,
    pub target: &'static u8,
}

#[derive(TryFromBytes)]
#[repr(u8)]
pub enum InVariant {
    A,
    B(&'static u8),
}

#[derive(FromZeros)]
pub struct ZeroStruct {
    pub tag: NonZero,
}

// Only the zero variant's fields must be `FromZeros`.
#[derive(FromZeros)]
#[repr(u8)]
pub enum ZeroVariant {
    A(NonZero) = 0,
    B(NonZero),
}

#[derive(FromZeros)]
#[repr(u8)]
pub enum OtherVariant {
    A(NonZero) = 1,
    B(u8) = 0,
}

#[derive(FromBytes)]
#[repr(C)]
pub struct Flagged {
    pub flag: bool,
}
