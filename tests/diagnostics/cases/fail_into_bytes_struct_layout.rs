// A generic struct needs a representation that fixes its layout without an
// alignment above 1: `C`, `transparent` or packing to 1.
use quarvel_derive::IntoBytes;

#[derive(IntoBytes)]
struct NoHint<T>(T);

#[derive(IntoBytes)]
#[repr(C, align(4))]
struct OverAligned<T> {
    a: T,
    b: T,
}

#[derive(IntoBytes)]
#[repr(packed(2))]
struct PackedTwo<T>(T, T);

#[derive(IntoBytes)]
#[repr(Rust)]
struct LifetimeOnly<'a>(&'a u8, u8);

// Without generic parameters the padding check decides, whatever the
// representation.
#[derive(IntoBytes)]
#[repr(align(2))]
struct NotGeneric(u16);
