// Every field of every variant must be `Immutable`.
use core::cell::Cell;
use quarvel_derive::Immutable;

#[derive(Immutable)]
struct Struct {
    a: u8,
    b: Cell<u8>,
}

#[derive(Immutable)]
enum Enum {
    A(u8),
    B { c: Cell<u16> },
}
