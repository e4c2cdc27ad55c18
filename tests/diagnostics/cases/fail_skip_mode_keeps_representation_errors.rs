// rustc-flags: --cfg quarvel_unstable_linux
// Malformed representation hints and an alignment above 1 stay errors in
// skip-errors mode.
use quarvel_derive::{SplitAt, Unaligned};

#[derive(Unaligned)]
#[quarvel(on_error = "skip")]
#[repr(u8)]
struct IntegerOnStruct(u8);

#[derive(Unaligned)]
#[quarvel(on_error = "skip")]
#[repr(C, align(2))]
struct AlignTwo(u8);

#[derive(Unaligned)]
#[quarvel(on_error = "skip")]
#[repr(u8, align(2))]
enum EnumAlignTwo {
    A,
}

#[derive(SplitAt)]
#[quarvel(on_error = "skip")]
#[repr(u8)]
enum IntegerOnEnum {
    A,
}
