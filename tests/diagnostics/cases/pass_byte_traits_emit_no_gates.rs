// `ByteHash` and `ByteEq` emit no experimental-feature gate: `on_error` and
// field invariants compile without any cfg.
use quarvel_derive::{ByteEq, ByteHash};

#[derive(ByteHash, ByteEq)]
#[quarvel(on_error = "fail")]
#[repr(C)]
struct Gated {
    #[quarvel(invariant(a > 0))]
    a: u8,
}

unsafe impl quarvel::IntoBytes for Gated {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}
unsafe impl quarvel::Immutable for Gated {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}

pub fn equal(a: &Gated, b: &Gated) -> bool {
    a == b
}
