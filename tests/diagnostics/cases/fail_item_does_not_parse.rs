// rustc parses default field values and gates them later, so the derive
// still runs on an item that its own parser refuses: the parser's error is
// the whole expansion. rustc's gate error comes with it.
use quarvel_derive::Immutable;

#[derive(Immutable)]
struct DefaultValue {
    a: u8 = 1,
}
