// `Immutable`, `ByteHash` and `ByteEq` do not read the representation:
// hints that other derives refuse give only rustc's own errors.
use quarvel_derive::{ByteEq, ByteHash, Immutable};

#[derive(Immutable)]
#[repr(u8)]
struct IntegerOnStruct(u8);

#[derive(Immutable)]
#[repr(align(3))]
struct BadAlignment(u8);

#[derive(ByteEq, ByteHash)]
#[repr(packed, u8)]
struct Hashed(u8);

unsafe impl quarvel::IntoBytes for Hashed {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}
unsafe impl quarvel::Immutable for Hashed {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}
