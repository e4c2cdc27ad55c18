//! `IntoBytes` derived on layouts without padding: each derive must compile
//! (its padding check or its field bounds hold), and `as_bytes` must show
//! every byte of the value in memory order.

// Fields are only ever read through `as_bytes`.
#![allow(dead_code)]

use quarvel::IntoBytes;
use quarvel_derive::IntoBytes;

/// The bytes of several values, one after the other.
fn concat(parts: &[&[u8]]) -> Vec<u8> {
    parts.concat()
}

// No generic parameter: the struct padding check decides.
#[derive(IntoBytes)]
#[repr(C)]
struct Header {
    magic: u32,
    len: u16,
    flags: u8,
    kind: u8,
}

// Without representation hints the compiler's layout is checked as it is.
#[derive(IntoBytes)]
struct Pair(u32, u32);

// A `packed` hint without `C` is the case under test.
#[allow(clippy::repr_packed_without_abi)]
#[derive(IntoBytes)]
#[repr(packed(2))]
struct PackedTwo {
    tag: u16,
    value: u32,
}

#[derive(IntoBytes)]
#[repr(transparent)]
struct Meters(u32);

#[derive(IntoBytes)]
#[repr(transparent)]
struct Wrapper<T>(T);

#[derive(IntoBytes)]
#[repr(C, packed)]
struct Packed {
    tag: u8,
    value: u32,
}

#[derive(IntoBytes)]
#[repr(C)]
struct Single<T> {
    value: T,
}

// Every field has the element type `T`.
#[derive(IntoBytes)]
#[repr(C)]
struct Triple<T> {
    first: T,
    rest: [T; 2],
}

// Fields of different types: each must also be unaligned.
#[derive(IntoBytes)]
#[repr(C)]
struct Tagged<T> {
    tag: u8,
    value: T,
}

#[derive(IntoBytes)]
#[repr(C)]
struct Words {
    count: u16,
    words: [u16],
}

#[derive(IntoBytes)]
#[repr(C)]
struct Run<T> {
    first: T,
    rest: [T],
}

#[derive(IntoBytes)]
#[repr(u8)]
enum Opcode {
    Nop = 0,
    Load = 0x10,
    Store = 0x20,
}

#[derive(IntoBytes)]
#[repr(u16)]
enum Message {
    Ping(u16),
    Bytes([u8; 2]),
    Pair { hi: u8, lo: u8 },
}

#[derive(IntoBytes)]
#[repr(C)]
enum Value {
    Int(u32),
    Float(f32),
}

#[test]
fn structs_show_their_fields_in_order() {
    let header = Header {
        magic: 0x1234_5678,
        len: 0x0102,
        flags: 3,
        kind: 4,
    };
    assert_eq!(
        header.as_bytes(),
        concat(&[
            &0x1234_5678u32.to_ne_bytes(),
            &0x0102u16.to_ne_bytes(),
            &[3, 4]
        ])
    );
    assert_eq!(
        Pair(1, 2).as_bytes().len(),
        8,
        "both fields and nothing else"
    );
    let packed_two = PackedTwo {
        tag: 0x0a0b,
        value: 0x0c0d_0e0f,
    };
    assert_eq!(
        packed_two.as_bytes(),
        concat(&[&0x0a0bu16.to_ne_bytes(), &0x0c0d_0e0fu32.to_ne_bytes()])
    );
    let packed = Packed {
        tag: 9,
        value: 0xdead_beef,
    };
    assert_eq!(
        packed.as_bytes(),
        concat(&[&[9], &0xdead_beefu32.to_ne_bytes()])
    );
}

#[test]
fn wrappers_are_their_field() {
    assert_eq!(Meters(77).as_bytes(), 77u32.to_ne_bytes());
    assert_eq!(Wrapper([1u8, 2, 3]).as_bytes(), [1, 2, 3]);
    assert_eq!(Wrapper(Meters(5)).as_bytes(), 5u32.to_ne_bytes());
    assert_eq!(Single { value: -2i16 }.as_bytes(), (-2i16).to_ne_bytes());
}

#[test]
fn generic_structs_of_one_element_type() {
    let triple = Triple {
        first: 1u32,
        rest: [2, 3],
    };
    assert_eq!(
        triple.as_bytes(),
        concat(&[
            &1u32.to_ne_bytes(),
            &2u32.to_ne_bytes(),
            &3u32.to_ne_bytes()
        ])
    );
    let nested = Triple {
        first: [1u8, 2],
        rest: [[3, 4], [5, 6]],
    };
    assert_eq!(nested.as_bytes(), [1, 2, 3, 4, 5, 6]);
    let tagged = Tagged {
        tag: 7,
        value: [8u8, 9],
    };
    assert_eq!(tagged.as_bytes(), [7, 8, 9]);
}

fn words(raw: &[u16]) -> &Words {
    let tail = core::ptr::slice_from_raw_parts(raw.as_ptr(), raw.len() - 1);
    // SAFETY: `Words` is a `repr(C)` struct of one `u16` and a `[u16]`: it
    // has the layout of `raw`, with one element less in its tail.
    unsafe { &*(tail as *const Words) }
}

fn run(raw: &[u32]) -> &Run<u32> {
    let tail = core::ptr::slice_from_raw_parts(raw.as_ptr(), raw.len() - 1);
    // SAFETY: as for `words`, with `u32` elements.
    unsafe { &*(tail as *const Run<u32>) }
}

#[test]
fn slice_tails_cover_every_element() {
    let raw = [3u16, 10, 20, 30];
    let words = words(&raw);
    assert_eq!(words.count, 3);
    assert_eq!(words.words, [10, 20, 30]);
    let expected: Vec<u8> = raw.iter().flat_map(|w| w.to_ne_bytes()).collect();
    assert_eq!(words.as_bytes(), expected);

    let raw = [1u32, 2];
    let run = run(&raw);
    assert_eq!(run.first, 1);
    assert_eq!(run.rest, [2]);
    assert_eq!(
        run.as_bytes(),
        concat(&[&1u32.to_ne_bytes(), &2u32.to_ne_bytes()])
    );
}

#[test]
fn enums_show_their_tag_then_their_fields() {
    assert_eq!(Opcode::Nop.as_bytes(), [0]);
    assert_eq!(Opcode::Load.as_bytes(), [0x10]);
    assert_eq!(Opcode::Store.as_bytes(), [0x20]);
    assert_eq!(
        Message::Ping(0x0304).as_bytes(),
        concat(&[&0u16.to_ne_bytes(), &0x0304u16.to_ne_bytes()])
    );
    assert_eq!(
        Message::Bytes([5, 6]).as_bytes(),
        concat(&[&1u16.to_ne_bytes(), &[5, 6]])
    );
    assert_eq!(
        Message::Pair { hi: 7, lo: 8 }.as_bytes(),
        concat(&[&2u16.to_ne_bytes(), &[7, 8]])
    );
    let float = Value::Float(1.5);
    assert_eq!(float.as_bytes().len(), 8);
    assert_eq!(&float.as_bytes()[4..], 1.5f32.to_ne_bytes());
    assert_eq!(Value::Int(9).as_bytes()[4..], 9u32.to_ne_bytes());
}

#[test]
#[allow(deprecated)]
fn the_old_name_derives_the_same_trait() {
    #[derive(quarvel_derive::AsBytes)]
    #[repr(C)]
    struct Old {
        a: u16,
        b: [u8; 2],
    }
    assert_eq!(
        Old { a: 1, b: [2, 3] }.as_bytes(),
        concat(&[&1u16.to_ne_bytes(), &[2, 3]])
    );
}
