// rustc-flags: --cfg quarvel_unstable_linux
// Malformed representation hints are errors of every form, also in
// skip-errors mode.
use quarvel_derive::IntoBytes;

#[derive(IntoBytes)]
#[repr(u8)]
struct IntegerOnStruct(u8);

#[derive(IntoBytes)]
#[repr(packed)]
enum PackedEnum {
    A,
}

#[derive(IntoBytes)]
#[repr(C, u8)]
enum TwoCompoundHints {
    A,
}

#[derive(IntoBytes)]
#[repr(i16)]
union IntegerOnUnion {
    a: u8,
}

#[derive(IntoBytes)]
#[quarvel(on_error = "skip")]
#[repr(u8)]
struct SkippedIntegerOnStruct<T>(T);

#[derive(IntoBytes)]
#[quarvel(on_error = "skip")]
#[repr(C, packed)]
enum SkippedPackedEnum {
    A,
}
