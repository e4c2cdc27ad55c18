// Invariants stand only on named fields.
use quarvel_derive::Immutable;

#[derive(Immutable)]
struct Tuple(#[quarvel(invariant(a > 0))] u8);

#[derive(Immutable)]
enum TupleVariant {
    A(u8, #[quarvel(invariant(b))] u8),
}

#[derive(Immutable)]
enum OnVariant {
    #[quarvel(invariant(c > 0))]
    A { c: u8 },
}

// Variant attributes are all checked before any field: the second variant's
// invariant is reported, not the first variant's malformed field attribute.
#[derive(Immutable)]
enum VariantsFirst {
    A {
        #[quarvel(invariant)]
        x: u8,
    },
    #[quarvel(invariant(y), invariant(z))]
    B,
}
