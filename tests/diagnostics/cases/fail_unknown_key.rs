// An unknown key is blamed on the derive that read it.
use quarvel_derive::Immutable;

#[derive(Immutable)]
#[quarvel(foo)]
struct Bare(u8);

#[derive(Immutable)]
#[quarvel(crate = "quarvel", foo = "x")]
struct AfterGoodKey(u8);

#[derive(Clone, Copy, Immutable)]
#[quarvel(invariant(x > 0))]
struct ItemInvariant {
    x: u8,
}
