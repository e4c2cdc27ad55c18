// Structs and unions take no integer hint, enums no packing hint. rustc
// refuses each placement as well.
use quarvel_derive::Unaligned;

#[derive(Unaligned)]
#[repr(u8)]
struct IntegerOnStruct(u8);

#[derive(Unaligned)]
#[repr(C, u8)]
struct IntegerAfterC(u8);

#[derive(Unaligned)]
#[repr(i16)]
union IntegerOnUnion {
    a: u8,
}

#[derive(Unaligned)]
#[repr(packed)]
enum PackedEnum {
    A,
}

#[derive(Unaligned)]
#[repr(u8, align(2), packed)]
enum PackedLast {
    A,
}
