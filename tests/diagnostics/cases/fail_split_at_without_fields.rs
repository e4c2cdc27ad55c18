// A struct without fields has no trailing field to split.
use quarvel_derive::SplitAt;

#[derive(SplitAt)]
#[repr(C)]
struct Unit;

#[derive(SplitAt)]
#[repr(C)]
struct EmptyBraces {}

#[derive(SplitAt)]
#[repr(C)]
struct EmptyParentheses();
