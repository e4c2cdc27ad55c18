// rustc-flags: --cfg quarvel_unstable_linux
// With `on_error = "skip"` a layout that refuses the trait compiles: the
// trait is simply not implemented.
use quarvel_derive::{SplitAt, Unaligned};

#[derive(SplitAt, Unaligned)]
#[quarvel(on_error = "skip")]
enum Enum {
    A(u16),
}

#[derive(SplitAt, Unaligned)]
#[quarvel(on_error = "skip")]
union Union {
    a: u8,
}

#[derive(SplitAt, Unaligned)]
#[quarvel(on_error = "skip")]
struct NoRepr {
    tail: [u8],
}

#[derive(SplitAt)]
#[quarvel(on_error = "skip")]
#[repr(C)]
struct NoFields;

#[derive(Unaligned)]
#[quarvel(on_error = "skip")]
#[repr(u16)]
enum Wide {
    A,
}

// The field bounds become higher-ranked: a field that is not `Unaligned`
// leaves the impl unusable instead of failing the build.
#[derive(Unaligned)]
#[quarvel(on_error = "skip")]
#[repr(C)]
struct WideField {
    a: u16,
}

#[derive(SplitAt)]
#[quarvel(on_error = "skip")]
#[repr(C)]
struct NoSliceAtTheEnd {
    a: u8,
    b: u32,
}
