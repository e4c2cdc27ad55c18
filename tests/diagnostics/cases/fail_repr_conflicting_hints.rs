// Two hints of one category conflict. The error spans both hints, so rustc
// reports it at the earlier one.
use quarvel_derive::Unaligned;

#[derive(Unaligned)]
#[repr(C, C)]
struct TwoCompound(u8);

#[derive(Unaligned)]
#[repr(C)]
#[repr(C)]
struct TwoAttributes(u8);

#[derive(Unaligned)]
#[repr(packed, align(4))]
struct PackedAndAlign(u8);

#[derive(Unaligned)]
#[repr(align(2), align(4))]
struct TwoAlign(u8);

#[derive(Unaligned)]
#[repr(C, Rust)]
struct CAndRust(u8);

#[derive(Unaligned)]
#[repr(C, u8)]
enum CAndInteger {
    A,
}
