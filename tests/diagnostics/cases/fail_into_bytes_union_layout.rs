// rustc-flags: --cfg quarvel_derive_union_into_bytes
// A union must have no generic parameter, and be `C`, `transparent` or
// packed to 1. Refused unions get no cfg gate either: the flag above only
// keeps the gates of accepted unions quiet.
use quarvel_derive::IntoBytes;

#[derive(IntoBytes)]
#[repr(C)]
union Generic<T: Copy> {
    a: T,
}

#[derive(IntoBytes)]
#[repr(C)]
union WithLifetime<'a> {
    a: &'a u8,
}

// The generic parameter is refused before the hints are read.
#[derive(IntoBytes)]
#[repr(u8)]
union GenericBadHint<T: Copy> {
    a: T,
}

#[derive(IntoBytes)]
union NoHint {
    a: u8,
}

#[derive(IntoBytes)]
#[repr(packed(2))]
union PackedTwo {
    a: u16,
}
