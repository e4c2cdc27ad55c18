// A type with field invariants has byte patterns that are not values, so
// neither derive accepts it; the error points at the first invariant.
use quarvel_derive::{FromBytes, FromZeros};

#[derive(FromZeros)]
struct Zeros {
    a: u8,
    #[quarvel(invariant(b > a))]
    b: u8,
}

#[derive(FromBytes)]
enum Bytes {
    A {
        #[quarvel(invariant(x < 5))]
        x: u8,
    },
}
