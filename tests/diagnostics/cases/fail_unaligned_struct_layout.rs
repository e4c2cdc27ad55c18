// A struct or union needs `C`, `transparent` or packing to 1.
use quarvel_derive::Unaligned;

#[derive(Unaligned)]
struct NoHint(u8);

#[derive(Unaligned)]
#[repr(Rust)]
struct ExplicitRust(u8);

#[derive(Unaligned)]
#[repr(packed(2))]
struct PackedTwo(u8);

#[derive(Unaligned)]
union NoHintUnion {
    a: u8,
}
