// rustc-flags: --cfg quarvel_unstable_linux
// A `FromBytes` enum needs a `u8`, `i8`, `u16` or `i16` representation, in
// skip-errors mode too; without any representation the `FromZeros` step
// refuses it first, at the derive.
use quarvel_derive::FromBytes;

#[derive(FromBytes)]
#[repr(C)]
enum C {
    A,
}

#[derive(FromBytes)]
#[quarvel(on_error = "skip")]
#[repr(u32)]
enum Skipped {
    A,
}

#[derive(FromBytes)]
enum NoHint {
    A,
}
