// The parser's own error, one per item, somewhere in the attribute.
use quarvel_derive::Immutable;

#[derive(Immutable)]
#[quarvel(on_error)]
struct WithoutValue(u8);

#[derive(Immutable)]
#[quarvel(on_error = skip)]
struct Unquoted(u8);

#[derive(Immutable)]
#[quarvel(on_error = 1)]
struct Number(u8);
