// The trailing field must implement `SplitAt` itself; the fields before it
// need not (`u16` does not).
use quarvel_derive::SplitAt;

#[derive(SplitAt)]
#[repr(C)]
struct AllSized {
    len: u16,
    value: u32,
}
