// A `repr` list that is no comma-separated list of hints is blamed as a
// whole, at its first token. rustc's own parse error comes with it.
use quarvel_derive::Unaligned;

#[derive(Unaligned)]
#[repr(,)]
struct LoneComma(u8);

#[derive(Unaligned)]
#[repr(C u8)]
struct MissingComma(u8);
