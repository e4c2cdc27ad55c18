// Items without fields get no projection at all, whatever their
// representation: the derive expands to an empty constant block.
use quarvel_derive::Project;

#[derive(Project)]
struct Unit;

#[derive(Project)]
struct EmptyBraces {}

#[derive(Project)]
struct EmptyParens();

#[derive(Project)]
#[repr(C)]
struct WithHint;

#[derive(Project)]
enum NoVariants {}

#[derive(Project)]
enum UnitVariants {
    A,
    B,
}

#[derive(Project)]
enum EmptyFieldLists {
    A {},
    B(),
}

#[derive(Project)]
#[repr(u8)]
enum WithRepr {
    A = 1,
    B,
}
