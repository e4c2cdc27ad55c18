// rustc-flags: --cfg quarvel_derive_union_into_bytes
// A layout with padding passes the derive but not the padding check that it
// generates: the check's bound on `()` fails where the type is derived.
use quarvel_derive::IntoBytes;

#[derive(IntoBytes)]
#[repr(C)]
struct GapAfterByte {
    a: u8,
    b: u16,
}

#[derive(IntoBytes)]
#[repr(C, align(8))]
struct OverAligned {
    a: u8,
    b: u8,
}

// Odd lengths of the tail leave a byte after it.
#[derive(IntoBytes)]
#[repr(C)]
struct OddTail {
    len: u16,
    data: [u8],
}

#[derive(IntoBytes)]
#[repr(u8)]
enum GapAfterTag {
    A(u16),
}

#[derive(IntoBytes)]
#[repr(C)]
union Uneven {
    small: u8,
    large: u32,
}

// Field bounds that cannot hold fail at the derive as well.
#[derive(IntoBytes)]
#[repr(transparent)]
struct Reference(&'static u8);

#[derive(IntoBytes)]
#[repr(C)]
struct NotUnaligned<T> {
    a: T,
    b: u16,
}
