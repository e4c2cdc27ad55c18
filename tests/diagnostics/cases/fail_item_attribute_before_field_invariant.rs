// The item's attribute is read first: its error hides the misplaced
// invariant on the positional field.
use quarvel_derive::Immutable;

#[derive(Immutable)]
#[quarvel(foo)]
struct Both(#[quarvel(invariant(a > 0))] u8);
