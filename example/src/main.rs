//! Derives the supported macros on the types of a small network protocol and
//! prints what they give.
//!
//! `ByteHash` and `ByteEq` compare and hash a value's bytes, which
//! `IntoBytes` lets them view; `KnownLayout` describes sized and slice-tailed
//! types alike.

use core::any::type_name;
use core::mem::{align_of, size_of};
use quarvel::{
    DstLayout, FromBytes, FromZeros, Immutable, IntoBytes, KnownLayout, SplitAt, TryFromBytes,
    Unalign, Unaligned,
};
use quarvel_derive::{
    most_traits, ByteEq, ByteHash, FromBytes, Immutable, IntoBytes, KnownLayout, SplitAt,
    TryFromBytes, Unaligned,
};
use std::collections::hash_map::DefaultHasher;
use std::hash::{Hash, Hasher};

/// The fixed part of every packet, as it stands on the wire.
#[derive(
    TryFromBytes, ByteHash, ByteEq, KnownLayout, Immutable, IntoBytes, Unaligned, Clone, Copy,
)]
#[repr(C, packed)]
struct PacketHeader {
    version: u8,
    kind: PacketKind,
    sequence: u32,
    length: u16,
}

/// What a packet carries.
#[derive(
    TryFromBytes, ByteHash, ByteEq, KnownLayout, Immutable, IntoBytes, Unaligned, Clone, Copy, Debug,
)]
#[repr(u8)]
enum PacketKind {
    Data = 1,
    Ack = 2,
    Reset = 3,
}

/// A value stored in little-endian byte order.
#[derive(ByteHash, ByteEq, KnownLayout, Immutable, IntoBytes, Unaligned, Clone, Copy)]
#[repr(transparent)]
struct Le<T>(T);

/// Traffic counters: every byte pattern is a value.
#[derive(FromBytes, IntoBytes, KnownLayout, Immutable, Debug)]
#[repr(C)]
struct Counters {
    sent: u32,
    received: u32,
}

/// Everything that `most_traits` can derive for it, at once.
#[derive(most_traits, Debug)]
#[repr(C)]
struct Sample {
    left: u16,
    right: u16,
}

/// A whole packet: the header followed by its payload.
#[derive(SplitAt, KnownLayout, Immutable, IntoBytes)]
#[repr(C)]
struct Packet {
    header: PacketHeader,
    payload: [u8],
}

/// A run of 16-bit samples after a count, packed so that it can start at any
/// byte: its elements are stored unaligned.
#[derive(SplitAt, Immutable)]
#[repr(C, packed(2))]
struct SampleBlock {
    count: u16,
    samples: [u16],
}

fn hash_of<T: Hash>(value: &T) -> u64 {
    let mut hasher = DefaultHasher::new();
    value.hash(&mut hasher);
    hasher.finish()
}

fn hash_of_bytes(bytes: &[u8]) -> u64 {
    let mut hasher = DefaultHasher::new();
    hasher.write(bytes);
    hasher.finish()
}

/// Compiles only for types that got both layout traits.
fn describe_unaligned<T: Immutable + Unaligned>() {
    println!(
        "  {}: Immutable + Unaligned (size {}, align {})",
        short_name::<T>(),
        size_of::<T>(),
        align_of::<T>()
    );
}

fn describe_layout<T: ?Sized + KnownLayout>() {
    let DstLayout { align, size_info } = T::LAYOUT;
    println!(
        "  {}: KnownLayout, align {align}, {size_info:?}",
        short_name::<T>()
    );
}

fn describe_split_at<T: ?Sized + Immutable + SplitAt>() {
    println!(
        "  {}: Immutable + SplitAt, Elem = {}",
        short_name::<T>(),
        short_name::<T::Elem>()
    );
}

/// A type name without the module paths in front of each segment.
fn short_name<T: ?Sized>() -> String {
    let mut name = String::new();
    for (i, part) in type_name::<T>().split('<').enumerate() {
        if i > 0 {
            name.push('<');
        }
        let segments: Vec<&str> = part
            .split(", ")
            .map(|p| p.rsplit("::").next().unwrap_or(p))
            .collect();
        name.push_str(&segments.join(", "));
    }
    name
}

fn main() {
    let header = PacketHeader {
        version: 1,
        kind: PacketKind::Data,
        sequence: 0x0a0b_0c0d_u32.to_le(),
        length: 512_u16.to_le(),
    };
    let retransmit = header;
    let ack = PacketHeader {
        kind: PacketKind::Ack,
        ..header
    };

    println!("Derived traits:");
    describe_unaligned::<PacketHeader>();
    describe_unaligned::<PacketKind>();
    describe_unaligned::<Le<[u8; 4]>>();
    describe_layout::<PacketHeader>();
    describe_layout::<Packet>();
    describe_split_at::<Packet>();
    describe_split_at::<SampleBlock>();
    println!(
        "  SampleBlock's elements are {} rather than {}",
        short_name::<Unalign<u16>>(),
        short_name::<u16>()
    );

    println!();
    println!("ByteEq and ByteHash compare and hash the bytes:");
    println!("  header bytes:             {:02x?}", header.as_bytes());
    println!("  header == retransmit:     {}", header == retransmit);
    println!("  header == ack:            {}", header == ack);
    println!("  hash(header):             {:016x}", hash_of(&header));
    println!(
        "  hash of the header bytes: {:016x}",
        hash_of_bytes(header.as_bytes())
    );
    println!("  hash(ack):                {:016x}", hash_of(&ack));
    let reset = PacketKind::Reset;
    let reset_read_back = PacketKind::try_read_from_bytes(reset.as_bytes());
    println!(
        "  {reset:?} == {reset_read_back:?}: {}, {:?} == {:?}: {}",
        reset_read_back == Some(reset),
        PacketKind::Ack,
        PacketKind::Data,
        PacketKind::Ack == PacketKind::Data
    );
    println!();
    println!("TryFromBytes checks bytes, FromBytes takes any:");
    for byte in [1_u8, 3, 7] {
        println!(
            "  byte {byte} as PacketKind: {:?}",
            PacketKind::try_read_from_bytes(&[byte])
        );
    }
    let mut wire = header.as_bytes().to_vec();
    println!(
        "  header read back from its bytes: {}",
        PacketHeader::try_read_from_bytes(&wire).is_some_and(|h| h == header)
    );
    wire[1] = 9;
    println!(
        "  with kind byte 9:               {}",
        PacketHeader::try_read_from_bytes(&wire).is_some()
    );
    let counters = Counters::read_from_bytes(&[1, 0, 0, 0, 2, 0, 0, 0]);
    println!("  counters from bytes: {counters:?}");
    println!("  zeroed counters:     {:?}", Counters::new_zeroed());
    println!(
        "  most_traits on Sample: zeroed {:?}, bytes of (1, 2) {:02x?}",
        Sample::new_zeroed(),
        Sample { left: 1, right: 2 }.as_bytes()
    );
    let a = Le(0x1234_u16.to_le());
    let b = Le(0x1234_u16.to_le());
    println!(
        "  Le(0x1234) bytes {:02x?}, equal to another Le(0x1234): {}",
        a.as_bytes(),
        a == b
    );
}
