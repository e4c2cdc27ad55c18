// Only "skip" and "fail" are values of `on_error`, compared exactly.
use quarvel_derive::Immutable;

#[derive(Immutable)]
#[quarvel(on_error = "Skip")]
struct Capitalized(u8);

#[derive(Immutable)]
#[quarvel(on_error = "skip ")]
struct TrailingSpace(u8);

#[derive(Immutable)]
#[quarvel(on_error = "")]
struct Empty(u8);
