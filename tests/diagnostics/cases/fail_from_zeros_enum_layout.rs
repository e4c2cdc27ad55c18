// A `FromZeros` enum needs a `C` or integer representation (asked first by
// the `TryFromBytes` check, at the whole enum) and a variant whose
// discriminant is zero.
use quarvel_derive::FromZeros;

#[derive(FromZeros)]
enum NoHint {
    A,
}

#[derive(FromZeros)]
#[repr(u8)]
enum NoZero {
    A = 1,
    B,
}

const X: u8 = 0;

// The message goes on, on a second line that the expectations cannot
// spell, with a hint about the discriminant that is not a literal.
#[derive(FromZeros)]
#[repr(u8)]
enum NonLiteral {
    A = X,
    B = 1,
}
