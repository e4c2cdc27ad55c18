// An accepted union compiles only where the user's crate opts in with
// `--cfg quarvel_derive_union_into_bytes`; the gate fails at the derive.
use quarvel_derive::IntoBytes;

#[derive(IntoBytes)]
#[repr(C)]
union Bits {
    int: u32,
    float: f32,
}
