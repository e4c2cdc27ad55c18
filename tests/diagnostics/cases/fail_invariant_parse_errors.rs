// A field attribute without an argument list, or an invariant that is not
// exactly one expression, is the parser's error.
use quarvel_derive::Immutable;

#[derive(Immutable)]
struct BareAttribute {
    #[quarvel]
    x: u8,
}

#[derive(Immutable)]
struct NameValueAttribute {
    #[quarvel = "x > 0"]
    x: u8,
}

#[derive(Immutable)]
struct EmptyInvariant {
    #[quarvel(invariant())]
    x: u8,
}

#[derive(Immutable)]
struct TwoExpressions {
    #[quarvel(invariant(x y))]
    x: u8,
}
