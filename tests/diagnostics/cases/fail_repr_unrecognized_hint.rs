// Hints that are not representation hints at all. rustc reports each one as
// well, with its own error code.
use quarvel_derive::Unaligned;

#[derive(Unaligned)]
#[repr(c)]
struct Lowercase(u8);

#[derive(Unaligned)]
#[repr(Transparent)]
struct Capitalized(u8);

#[derive(Unaligned)]
#[repr(core::C)]
struct LongPath(u8);

#[derive(Unaligned)]
#[repr(::C)]
struct LeadingColons(u8);

#[derive(Unaligned)]
#[repr(align = 8)]
struct NameValue(u8);

#[derive(Unaligned)]
#[repr(C(1))]
struct ArgumentsOnC(u8);

#[derive(Unaligned)]
#[repr(align)]
struct AlignWithoutValue(u8);

#[derive(Unaligned)]
#[repr(u8())]
enum ArgumentsOnInteger {
    A,
}
