// Attributes without options change nothing, on the item, a field or a
// variant.
use quarvel_derive::Immutable;

#[derive(Immutable)]
#[quarvel()]
#[quarvel]
#[quarvel = "ignored"]
struct Item {
    #[quarvel()]
    field: u8,
}

#[derive(Immutable)]
enum Enum {
    #[quarvel()]
    Variant(#[quarvel()] u8),
}

fn assert_immutable<T: quarvel::Immutable>() {}

pub fn check() {
    assert_immutable::<Item>();
    assert_immutable::<Enum>();
}
