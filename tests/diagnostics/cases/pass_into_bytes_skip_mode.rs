// rustc-flags: --cfg quarvel_unstable_linux
// With `on_error = "skip"` a refused layout compiles without the trait, and a
// refused union leaves no cfg gate behind.
use quarvel_derive::IntoBytes;

#[derive(IntoBytes)]
#[quarvel(on_error = "skip")]
struct NoHint<T>(T);

#[derive(IntoBytes)]
#[quarvel(on_error = "skip")]
enum NoHintEnum {
    A(u8),
}

#[derive(IntoBytes)]
#[quarvel(on_error = "skip")]
#[repr(C)]
union Generic<T: Copy> {
    a: T,
}

#[derive(IntoBytes)]
#[quarvel(on_error = "skip")]
union NoHintUnion {
    a: u8,
}

// The bounds become higher-ranked: padding leaves the impl unusable instead
// of failing the build.
#[derive(IntoBytes)]
#[quarvel(on_error = "skip")]
#[repr(C)]
struct Gap {
    a: u8,
    b: u16,
}
