// Without `C` or `transparent` the trailing slice's place is not fixed.
use quarvel_derive::SplitAt;

#[derive(SplitAt)]
struct NoHint {
    a: u8,
    tail: [u8],
}

#[derive(SplitAt)]
#[repr(Rust)]
struct ExplicitRust {
    a: u8,
    tail: [u8],
}

#[derive(SplitAt)]
#[repr(packed)]
struct PackedOnly {
    a: u8,
    tail: [u8],
}

#[derive(SplitAt)]
#[repr(packed(2))]
struct PackedNOnly {
    a: u8,
    tail: [u8],
}

#[derive(SplitAt)]
#[repr(align(8))]
struct AlignOnly {
    a: u8,
    tail: [u8],
}

// The representation is tested before the fields.
#[derive(SplitAt)]
struct NoHintNoFields;
