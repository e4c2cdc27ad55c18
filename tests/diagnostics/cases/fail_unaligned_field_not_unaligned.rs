// Unless the type is packed to 1, every field must be `Unaligned`: the
// generated bounds make the compiler check it.
use quarvel_derive::Unaligned;

#[derive(Unaligned)]
#[repr(C)]
struct C {
    a: u8,
    b: u16,
}

#[derive(Unaligned)]
#[repr(C, packed(2))]
struct PackedTwo {
    a: u32,
}

#[derive(Unaligned)]
#[repr(u8)]
enum Enum {
    A(u8),
    B { wide: i64 },
}

// Packed to 1, the same fields are fine.
#[derive(Unaligned)]
#[repr(C, packed)]
struct PackedOne {
    a: u32,
    b: u16,
}
