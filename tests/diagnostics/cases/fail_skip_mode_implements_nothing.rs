// rustc-flags: --cfg quarvel_unstable_linux
// A skipped refusal leaves the type without the trait, and a skipped field
// bound leaves an implementation that never applies.
use quarvel_derive::{SplitAt, Unaligned};

fn assert_split_at<T: ?Sized + quarvel::SplitAt>() {}
fn assert_unaligned<T: ?Sized + quarvel::Unaligned>() {}

#[derive(SplitAt)]
#[quarvel(on_error = "skip")]
enum Enum {
    A,
}

#[derive(Unaligned)]
#[quarvel(on_error = "skip")]
struct NoRepr(u8);

#[derive(Unaligned)]
#[quarvel(on_error = "skip")]
#[repr(C)]
struct WideField {
    a: u16,
}

pub fn check() {
    assert_split_at::<Enum>();
    assert_unaligned::<NoRepr>();
    assert_unaligned::<WideField>();
}
