// The representation is parsed as a struct's before the kind is looked at, so
// an integer hint on an enum is the representation's error.
use quarvel_derive::SplitAt;

#[derive(SplitAt)]
#[repr(u8)]
enum Tagged {
    A,
}
