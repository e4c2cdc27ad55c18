// An enum needs a one-byte integer representation.
use quarvel_derive::Unaligned;

#[derive(Unaligned)]
enum NoHint {
    A,
}

#[derive(Unaligned)]
#[repr(C)]
enum C {
    A,
}

#[derive(Unaligned)]
#[repr(u16)]
enum U16 {
    A,
}

#[derive(Unaligned)]
#[repr(i32)]
enum I32 {
    A,
}
