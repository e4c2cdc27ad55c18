// A string whose content is no module path is blamed at the literal.
use quarvel_derive::Immutable;

#[derive(Immutable)]
#[quarvel(crate = "a<T>")]
struct GenericArguments(u8);

#[derive(Immutable)]
#[quarvel(crate = "")]
struct Empty(u8);

#[derive(Immutable)]
#[quarvel(crate = "a b")]
struct TwoWords(u8);

#[derive(Immutable)]
#[quarvel(crate = "a::")]
struct TrailingSeparator(u8);
