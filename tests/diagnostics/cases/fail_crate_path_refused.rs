// Module paths that cannot name a crate or module from here.
use quarvel_derive::Immutable;

#[derive(Immutable)]
#[quarvel(crate = "crate::super::a")]
struct SuperAfterCrate(u8);

#[derive(Immutable)]
#[quarvel(crate = "a::super")]
struct SuperAfterName(u8);

#[derive(Immutable)]
#[quarvel(crate = "a::self")]
struct SelfAfterName(u8);

#[derive(Immutable)]
#[quarvel(crate = "::crate")]
struct AbsoluteCrate(u8);

#[derive(Immutable)]
#[quarvel(crate = "::self::a")]
struct AbsoluteSelf(u8);

#[derive(Immutable)]
#[quarvel(crate = "Self")]
struct SelfType(u8);

#[derive(Immutable)]
#[quarvel(crate = "a::Self::b")]
struct SelfTypeInside(u8);
