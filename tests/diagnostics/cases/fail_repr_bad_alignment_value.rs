// `packed(N)` and `align(N)` need one integer literal, a power of two that
// fits in 32 bits. rustc reports each one as well.
use quarvel_derive::Unaligned;

#[derive(Unaligned)]
#[repr(align(3))]
struct NotPowerOfTwo(u8);

#[derive(Unaligned)]
#[repr(align(0))]
struct Zero(u8);

#[derive(Unaligned)]
#[repr(packed(0))]
struct PackedZero(u8);

#[derive(Unaligned)]
#[repr(align(4294967296))]
struct TooLarge(u8);

#[derive(Unaligned)]
#[repr(align(1.0))]
struct Float(u8);

#[derive(Unaligned)]
#[repr(align("8"))]
struct Text(u8);

#[derive(Unaligned)]
#[repr(align(4, 8))]
struct TwoValues(u8);

#[derive(Unaligned)]
#[repr(align(-8))]
struct Negative(u8);
