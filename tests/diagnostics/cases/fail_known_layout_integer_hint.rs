// rustc-flags: --cfg quarvel_unstable_linux
// Structs take no integer hint, whatever else they carry; the refusal stands
// in skip-errors mode too. rustc refuses each placement as well.
use quarvel_derive::KnownLayout;

#[derive(KnownLayout)]
#[repr(u8)]
struct IntegerHint(u8);

#[derive(KnownLayout)]
#[repr(C, i16)]
struct IntegerAfterC {
    a: u8,
    b: [u8],
}

#[derive(KnownLayout)]
#[quarvel(on_error = "skip")]
#[repr(u32)]
struct Skipped {
    a: u8,
}
