// rustc-flags: --cfg quarvel_unstable_linux
// A later `on_error` replaces an earlier one, within one attribute and across
// attributes: "fail" after "skip" reports the refusal.
use quarvel_derive::SplitAt;

#[derive(SplitAt)]
#[quarvel(on_error = "skip", on_error = "fail")]
enum SameAttribute {
    A,
}

#[derive(SplitAt)]
#[quarvel(on_error = "skip")]
#[quarvel(on_error = "fail")]
enum TwoAttributes {
    A,
}

// And "skip" after "fail" skips it.
#[derive(SplitAt)]
#[quarvel(on_error = "fail")]
#[quarvel(on_error = "skip")]
enum SkipLast {
    A,
}
