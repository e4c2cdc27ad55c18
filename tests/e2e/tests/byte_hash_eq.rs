//! `ByteHash` and `ByteEq` compare and hash a value as its bytes. The
//! `IntoBytes` and `Immutable` implementations that their where clause asks
//! for are written by hand here, each for a layout without padding.

use quarvel::{Immutable, IntoBytes};
use quarvel_derive::{ByteEq, ByteHash};
use std::collections::hash_map::DefaultHasher;
use std::hash::{Hash, Hasher};

/// Writes both hand implementations for a type without generic parameters.
macro_rules! bytes_by_hand {
    ($($ty:ty),+) => {
        $(
            unsafe impl IntoBytes for $ty {
                fn only_derive_is_allowed_to_implement_this_trait() {}
            }
            unsafe impl Immutable for $ty {
                fn only_derive_is_allowed_to_implement_this_trait() {}
            }
        )+
    };
}

#[derive(ByteHash, ByteEq, Clone, Copy, Debug)]
#[repr(C)]
struct Point {
    x: i32,
    y: i32,
}

#[derive(ByteHash, ByteEq, Clone, Copy, Debug)]
#[repr(u8)]
enum Opcode {
    Load = 1,
    Store = 7,
    Halt = 0xff,
}

#[derive(ByteHash, ByteEq, Clone, Copy)]
#[repr(C)]
union Word {
    value: u32,
    bytes: [u8; 4],
}

#[derive(ByteHash, ByteEq, Debug)]
struct Unit;

bytes_by_hand!(Point, Opcode, Word, Unit);

// A where clause, with its trailing comma, that the generated impls must
// carry over after their own `Self` bound.
#[derive(ByteHash, ByteEq, Clone, Copy, Debug)]
#[repr(C)]
struct Pair<T>
where
    T: Copy,
{
    first: T,
    second: T,
}

// Two fields of one type leave no gap between them.
unsafe impl<T: IntoBytes + Copy> IntoBytes for Pair<T> {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}
unsafe impl<T: Immutable + Copy> Immutable for Pair<T> {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}

// A default type parameter, which the impls must not repeat, and a const
// parameter.
#[derive(ByteHash, ByteEq, Debug)]
#[repr(transparent)]
struct Tagged<T = u16, const N: usize = 2>([T; N]);

unsafe impl<T: IntoBytes, const N: usize> IntoBytes for Tagged<T, N> {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}
unsafe impl<T: Immutable, const N: usize> Immutable for Tagged<T, N> {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}

// A lifetime parameter with an outlives bound in the where clause.
#[derive(ByteHash, ByteEq)]
#[repr(transparent)]
struct Borrowing<'a, T: 'a>(u64, core::marker::PhantomData<&'a T>)
where
    T: ?Sized;

unsafe impl<'a, T: ?Sized + 'a> IntoBytes for Borrowing<'a, T> {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}
unsafe impl<'a, T: ?Sized + 'a> Immutable for Borrowing<'a, T> {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}

fn hash_of<T: Hash + ?Sized>(value: &T) -> u64 {
    let mut hasher = DefaultHasher::new();
    value.hash(&mut hasher);
    hasher.finish()
}

fn hash_of_slice<T: Hash>(values: &[T]) -> u64 {
    let mut hasher = DefaultHasher::new();
    Hash::hash_slice(values, &mut hasher);
    hasher.finish()
}

/// What hashing `bytes` with one `write` call gives.
fn hash_of_bytes(bytes: &[u8]) -> u64 {
    let mut hasher = DefaultHasher::new();
    hasher.write(bytes);
    hasher.finish()
}

#[test]
fn hash_is_one_write_of_the_value_bytes() {
    let point = Point { x: 3, y: -1 };
    let pair = Pair {
        first: 0x0102u16,
        second: 0x0304,
    };
    let tagged: Tagged = Tagged([9, 10]);
    let borrowing: Borrowing<str> = Borrowing(u64::MAX - 5, core::marker::PhantomData);
    let cases: [(&str, u64, &[u8]); 8] = [
        ("struct", hash_of(&point), point.as_bytes()),
        ("enum", hash_of(&Opcode::Store), &[7]),
        ("enum", hash_of(&Opcode::Halt), &[0xff]),
        (
            "union",
            hash_of(&Word { value: 0xdead_beef }),
            &0xdead_beefu32.to_ne_bytes(),
        ),
        ("unit struct", hash_of(&Unit), &[]),
        ("where clause", hash_of(&pair), pair.as_bytes()),
        ("default parameters", hash_of(&tagged), tagged.as_bytes()),
        (
            "lifetime",
            hash_of(&borrowing),
            &(u64::MAX - 5).to_ne_bytes(),
        ),
    ];
    for (kind, hash, bytes) in cases {
        assert_eq!(hash, hash_of_bytes(bytes), "{kind}");
    }
    // The byte view itself must be the value's memory, not something else
    // that happens to hash the same way.
    let mut expected = Vec::new();
    expected.extend_from_slice(&3i32.to_ne_bytes());
    expected.extend_from_slice(&(-1i32).to_ne_bytes());
    assert_eq!(point.as_bytes(), &expected[..]);
}

/// A hasher that records every `write` call, to see how a value feeds it.
#[derive(Default)]
struct WriteLog(Vec<Vec<u8>>);

impl Hasher for WriteLog {
    fn write(&mut self, bytes: &[u8]) {
        self.0.push(bytes.to_vec());
    }

    fn finish(&self) -> u64 {
        0
    }
}

fn writes_of_hash<T: Hash>(value: &T) -> Vec<Vec<u8>> {
    let mut log = WriteLog::default();
    value.hash(&mut log);
    log.0
}

fn writes_of_hash_slice<T: Hash>(values: &[T]) -> Vec<Vec<u8>> {
    let mut log = WriteLog::default();
    Hash::hash_slice(values, &mut log);
    log.0
}

#[test]
fn hash_feeds_the_bytes_in_one_write() {
    let point = Point { x: 1, y: 2 };
    assert_eq!(writes_of_hash(&point), [point.as_bytes()]);
    assert_eq!(writes_of_hash(&Opcode::Halt), [[0xff]]);
    assert_eq!(writes_of_hash(&Unit), [[0u8; 0]]);
}

#[test]
fn hash_slice_feeds_all_elements_in_one_write() {
    let points = [Point { x: 1, y: 2 }, Point { x: 3, y: 4 }];
    let mut both = points[0].as_bytes().to_vec();
    both.extend_from_slice(points[1].as_bytes());
    assert_eq!(writes_of_hash_slice(&points), [both.clone()]);
    assert_eq!(hash_of_slice(&points), hash_of_bytes(&both));

    let opcodes = [Opcode::Load, Opcode::Halt, Opcode::Store];
    assert_eq!(writes_of_hash_slice(&opcodes), [[1, 0xff, 7]]);
    assert_eq!(writes_of_hash_slice::<Opcode>(&[]), [[0u8; 0]]);
}

#[test]
fn equality_compares_bytes() {
    let point = Point { x: 5, y: 6 };
    assert!(point == Point { x: 5, y: 6 });
    assert!(point != Point { x: 5, y: 7 });
    assert!(point != Point { x: 6, y: 5 });

    assert!(Opcode::Load == Opcode::Load);
    assert!(Opcode::Load != Opcode::Store);

    // Two union values written through different fields are equal exactly
    // when their bytes are.
    let word = Word { value: 0x0403_0201 };
    assert!(
        word == Word {
            bytes: 0x0403_0201u32.to_ne_bytes()
        }
    );
    assert!(
        word != Word {
            bytes: [1, 2, 3, 5]
        }
    );

    assert!(Unit == Unit);

    let pair = Pair {
        first: 1u8,
        second: 2,
    };
    assert!(
        pair == Pair {
            first: 1,
            second: 2
        }
    );
    assert!(
        pair != Pair {
            first: 2,
            second: 1
        }
    );

    assert!(Tagged::<u8, 3>([1, 2, 3]) == Tagged([1, 2, 3]));
    assert!(Tagged::<u8, 3>([1, 2, 3]) != Tagged([1, 2, 4]));
}

#[test]
fn floats_compare_by_bytes_not_by_value() {
    // Byte equality is what makes `Eq` sound for floats: NaN equals itself
    // and the two zeros differ.
    #[derive(ByteEq, ByteHash)]
    #[repr(transparent)]
    struct Celsius(f64);
    bytes_by_hand!(Celsius);

    assert!(Celsius(f64::NAN) == Celsius(f64::NAN));
    assert!(Celsius(0.0) != Celsius(-0.0));
    assert_ne!(hash_of(&Celsius(0.0)), hash_of(&Celsius(-0.0)));
}

#[test]
fn eq_is_implemented() {
    fn assert_eq_trait<T: Eq + ?Sized>() {}
    assert_eq_trait::<Point>();
    assert_eq_trait::<Opcode>();
    assert_eq_trait::<Word>();
    assert_eq_trait::<Pair<u32>>();
    assert_eq_trait::<Tagged>();
    assert_eq_trait::<Borrowing<'static, [u8]>>();
}
