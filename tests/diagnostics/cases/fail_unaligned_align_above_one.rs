// An alignment above 1 is refused at the `align` hint, before anything else
// is looked at.
use quarvel_derive::Unaligned;

#[derive(Unaligned)]
#[repr(C, align(2))]
struct CAlign2(u8);

#[derive(Unaligned)]
#[repr(align(4))]
struct AlignOnly(u8);

#[derive(Unaligned)]
#[repr(C, align(2))]
union UnionAlign2 {
    a: u8,
}

#[derive(Unaligned)]
#[repr(u8, align(2))]
enum EnumAlign2 {
    A,
}

#[derive(Unaligned)]
#[repr(u16, align(4))]
enum WideEnumAlign4 {
    A,
}
