// Field invariants are experimental: the gate's `compile_error!` carries the
// first invariant's span, but rustc reports it at the start of its path, the
// runtime path at the call site: at the derive.
use quarvel_derive::Immutable;

#[derive(Immutable)]
struct Single {
    #[quarvel(invariant(x > 0))]
    x: u8,
}

#[derive(Immutable)]
enum InVariantField {
    A {
        #[quarvel(invariant(v > 1))]
        v: u8,
    },
}

// Both experimental features: both gates.
#[derive(Immutable)]
#[quarvel(on_error = "fail")]
struct BothGates {
    #[quarvel(invariant(y > 0))]
    y: u8,
}

// With the runtime path taken from a literal the call starts there.
#[derive(Immutable)]
#[quarvel(crate = "::quarvel")]
struct FromLiteral {
    #[quarvel(invariant(z > 0))]
    z: u8,
}
