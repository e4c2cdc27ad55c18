// Everything in a field's `quarvel` attribute must be `invariant(...)`; the
// error covers the offending item.
use quarvel_derive::Immutable;

#[derive(Immutable)]
struct BarePath {
    #[quarvel(invariant)]
    x: u8,
}

#[derive(Immutable)]
struct NameValue {
    #[quarvel(invariant = x)]
    x: u8,
}

#[derive(Immutable)]
struct Brackets {
    #[quarvel(invariant[x > 0])]
    x: u8,
}

#[derive(Immutable)]
struct Braces {
    #[quarvel(invariant{x > 0})]
    x: u8,
}

#[derive(Immutable)]
struct ItemKeyOnField {
    #[quarvel(on_error = "skip")]
    x: u8,
}

#[derive(Immutable)]
struct AfterGoodInvariant {
    #[quarvel(invariant(x > 0), other)]
    x: u8,
}

#[derive(Immutable)]
enum InVariantField {
    A {
        #[quarvel(check(x))]
        x: u8,
    },
}
