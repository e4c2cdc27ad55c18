// A missing comma is the parser's error.
use quarvel_derive::Immutable;

#[derive(Immutable)]
#[quarvel(crate = "quarvel" on_error = "skip")]
struct MissingComma(u8);
