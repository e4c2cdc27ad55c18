// `crate` must be given a string literal; otherwise the key is blamed.
use quarvel_derive::Immutable;

#[derive(Immutable)]
#[quarvel(crate)]
struct WithoutValue(u8);

#[derive(Immutable)]
#[quarvel(crate =)]
struct WithoutExpression(u8);

#[derive(Immutable)]
#[quarvel(crate = quarvel)]
struct UnquotedPath(u8);

#[derive(Immutable)]
#[quarvel(crate = 5)]
struct NumberValue(u8);
