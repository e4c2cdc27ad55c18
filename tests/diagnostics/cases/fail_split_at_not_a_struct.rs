// Only structs end in a slice.
use quarvel_derive::SplitAt;

#[derive(SplitAt)]
enum Enum {
    A([u8; 2]),
}

#[derive(SplitAt)]
#[repr(C)]
union Union {
    a: u8,
}
