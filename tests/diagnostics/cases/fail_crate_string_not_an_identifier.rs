// A string holding a character that no identifier may contain is no path:
// it is blamed at the literal, never turned into an identifier.
use quarvel_derive::{most_traits, Immutable};

#[derive(Immutable)]
#[quarvel(crate = "€")]
struct Euro(u8);

#[derive(Immutable)]
#[quarvel(crate = "quarvel\u{200b}")]
struct ZeroWidthSpace(u8);

#[derive(Immutable)]
#[quarvel(crate = "\u{feff}quarvel")]
struct ByteOrderMark(u8);

#[derive(most_traits)]
#[quarvel(crate = "a::🦀")]
struct Emoji(u8);
