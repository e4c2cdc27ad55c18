// Values that a macro passes on inside invisible groups are judged as what
// they hold, and blamed where the macro was given them.
use quarvel_derive::{Immutable, Unaligned};

macro_rules! with_crate {
    ($s:literal) => {
        #[derive(Immutable)]
        #[quarvel(crate = $s)]
        struct BadCrate(u8);
    };
}
with_crate!("a<T>");

macro_rules! aligned {
    ($n:literal) => {
        #[derive(Unaligned)]
        #[repr(C, align($n))]
        struct Aligned(u8);
    };
}
aligned!(2);
