// rustc-flags: --cfg quarvel_unstable_ptr
// An invariant is checked right after its own field, so it sees that field
// and the ones before it, never a later one; a union field's invariant sees
// only its own field.
use quarvel_derive::TryFromBytes;

#[derive(TryFromBytes)]
#[repr(C)]
pub struct Forward {
    #[quarvel(invariant(lo.get() <= hi.get()))]
    lo: u8,
    hi: u8,
}

#[derive(TryFromBytes)]
#[repr(C)]
pub struct Backward {
    lo: u8,
    #[quarvel(invariant(lo.get() <= hi.get()))]
    hi: u8,
}

#[derive(TryFromBytes)]
#[repr(u8)]
pub enum Variants {
    A {
        #[quarvel(invariant(first.get() != second.get()))]
        first: u8,
        second: u8,
    },
    B {
        first: u8,
        #[quarvel(invariant(first.get() != second.get()))]
        second: u8,
    },
}

#[derive(TryFromBytes)]
#[repr(C)]
pub union Either {
    #[quarvel(invariant(byte.get() != 0))]
    byte: u8,
    #[quarvel(invariant(flag.get() || byte.get() == 1))]
    flag: bool,
}
