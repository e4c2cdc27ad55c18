// When several hints are wrong, one error wins: unrecognized hints first,
// then a second `transparent`, then the compound hints, then the alignment
// hints, and `transparent` beside other hints last.
use quarvel_derive::Unaligned;

#[derive(Unaligned)]
#[repr(align(3))]
#[repr(transparent, transparent)]
struct A(u8);

#[derive(Unaligned)]
#[repr(transparent, u8, transparent)]
struct B(u8);

#[derive(Unaligned)]
#[repr(packed, packed, u8)]
struct C(u8);

#[derive(Unaligned)]
#[repr(transparent, u8)]
struct D(u8);

#[derive(Unaligned)]
#[repr(align(2), align(4), u8)]
struct E(u8);
