// rustc-flags: --cfg quarvel_unstable_linux --cfg quarvel_unstable_ptr
// With both cfgs the gates are silent, and the derives still implement their
// traits.
use quarvel_derive::{Immutable, Unaligned};

#[derive(Immutable, Unaligned)]
#[quarvel(on_error = "fail")]
#[repr(C)]
struct Fail {
    #[quarvel(invariant(x > 0),)]
    x: u8,
}

#[derive(Immutable)]
#[quarvel(on_error = "skip")]
enum Skip {
    A {
        #[quarvel(invariant(v > 1))]
        #[quarvel(invariant(v < 9))]
        v: u8,
    },
}

fn assert_immutable<T: quarvel::Immutable>() {}
fn assert_unaligned<T: quarvel::Unaligned>() {}

pub fn check() {
    assert_immutable::<Fail>();
    assert_unaligned::<Fail>();
    assert_immutable::<Skip>();
}
