// An enum with fields needs a `C` or integer representation; the refusal
// covers the whole item and holds in skip-errors mode too. Representation
// hints that the kind of item cannot carry are refused at the hint.
use quarvel_derive::Project;

#[derive(Project)]
enum NoHint {
    A(u8),
}

#[derive(Project)]
#[repr(transparent)]
enum Transparent {
    A(u8),
}

#[derive(Project)]
#[repr(align(4))]
enum AlignOnly {
    A { x: u8 },
    B,
}

#[derive(Project)]
#[quarvel(on_error = "skip")]
enum Skipped {
    A(u8),
}

#[derive(Project)]
#[repr(u8, packed)]
enum Packed {
    A(u8),
}

#[derive(Project)]
#[repr(u16)]
struct IntegerStruct {
    a: u8,
}
