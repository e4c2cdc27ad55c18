// rustc-flags: --cfg quarvel_derive_union_into_bytes
// With the configuration set, unions whose fields all fill the union derive
// `IntoBytes`, whichever representation makes their layout fixed.
use quarvel::IntoBytes;
use quarvel_derive::IntoBytes;

#[derive(IntoBytes)]
#[repr(C)]
pub union Bits {
    pub int: u32,
    pub float: f32,
    pub bytes: [u8; 4],
}

#[derive(IntoBytes)]
#[repr(C, packed)]
pub union Packed {
    pub wide: u16,
    pub pair: [u8; 2],
}

pub fn bits_bytes(bits: &Bits) -> &[u8] {
    bits.as_bytes()
}

pub fn packed_bytes(packed: &Packed) -> &[u8] {
    packed.as_bytes()
}
