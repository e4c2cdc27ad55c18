// An enum needs `C` or an integer representation.
use quarvel_derive::IntoBytes;

#[derive(IntoBytes)]
enum NoHint {
    A,
}

#[derive(IntoBytes)]
#[repr(Rust)]
enum ExplicitRust {
    A(u8),
}

#[derive(IntoBytes)]
#[repr(transparent)]
enum Transparent {
    A(u8),
}

#[derive(IntoBytes)]
#[repr(align(2))]
enum AlignOnly {
    A,
}
