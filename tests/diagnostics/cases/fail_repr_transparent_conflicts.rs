// `transparent` stands alone: a second one is blamed itself, and beside
// other hints the `transparent` hint is blamed, wherever it stands.
use quarvel_derive::Unaligned;

#[derive(Unaligned)]
#[repr(transparent, transparent)]
struct Twice(u8);

#[derive(Unaligned)]
#[repr(transparent, C)]
struct First(u8);

#[derive(Unaligned)]
#[repr(C, transparent)]
struct Last(u8);

#[derive(Unaligned)]
#[repr(transparent, align(4))]
struct WithAlign(u8);

#[derive(Unaligned)]
#[repr(packed)]
#[repr(transparent)]
struct OtherAttribute(u8);
