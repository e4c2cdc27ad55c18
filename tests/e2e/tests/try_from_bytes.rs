//! `TryFromBytes` derived on structs, enums and unions: the generated
//! validity check accepts exactly the byte patterns that are values.

// The fixtures are only ever built from bytes.
#![allow(dead_code, non_camel_case_types)]

use core::mem::size_of;
use quarvel::TryFromBytes;
use quarvel_derive::{Immutable, TryFromBytes};

/// Whether the bytes form a `T`.
fn valid<T: TryFromBytes>(bytes: &[u8]) -> bool {
    assert_eq!(bytes.len(), size_of::<T>(), "a fixture of the wrong size");
    T::try_read_from_bytes(bytes).is_some()
}

/// Asserts, for each row of bytes, whether they form a `T`.
fn check<T: TryFromBytes, const N: usize>(rows: &[([u8; N], bool)]) {
    for (bytes, want) in rows {
        assert_eq!(
            valid::<T>(bytes),
            *want,
            "{bytes:?} as {}",
            core::any::type_name::<T>()
        );
    }
}

#[derive(TryFromBytes, Immutable, Clone, Copy, Debug, PartialEq)]
#[repr(u8)]
enum Kind {
    Low = 1,
    High = 5,
}

#[derive(TryFromBytes, Immutable, Debug, PartialEq)]
#[repr(C)]
struct Record {
    flag: bool,
    byte: u8,
    kind: Kind,
}

#[test]
fn structs_are_valid_when_every_field_is() {
    check::<Record, 3>(&[
        ([0, 0, 1], true),
        ([1, 255, 5], true),
        ([2, 0, 1], false),
        ([1, 0, 0], false),
        ([1, 0, 2], false),
    ]);
    assert_eq!(
        Record::try_read_from_bytes(&[1, 7, 5]),
        Some(Record {
            flag: true,
            byte: 7,
            kind: Kind::High
        })
    );
}

#[derive(TryFromBytes)]
#[repr(C)]
struct Tuple(u8, bool, [bool; 2]);

// A field named like the check's parameter, a raw identifier, and a unit
// struct.
#[derive(TryFromBytes)]
#[repr(C)]
struct Awkward {
    candidate: bool,
    r#type: Kind,
}

#[derive(TryFromBytes)]
struct Unit;

#[derive(TryFromBytes)]
#[repr(C)]
struct Generic<T, const N: usize> {
    items: [T; N],
    last: bool,
}

#[test]
fn every_kind_of_field_list_is_checked() {
    check::<Tuple, 4>(&[
        ([9, 1, 0, 1], true),
        ([9, 2, 0, 1], false),
        ([9, 1, 0, 3], false),
    ]);
    check::<Awkward, 2>(&[([1, 1], true), ([3, 1], false), ([1, 3], false)]);
    check::<Unit, 0>(&[([], true)]);
    check::<Generic<Kind, 2>, 3>(&[([1, 5, 0], true), ([1, 4, 0], false), ([1, 5, 9], false)]);
    check::<Generic<bool, 0>, 1>(&[([1], true), ([2], false)]);
}

// Non-`repr(C)` structs and packed fields are checked where the compiler
// put them.
#[derive(TryFromBytes)]
struct Reordered {
    byte: u8,
    word: u32,
    flag: bool,
}

#[derive(TryFromBytes, Immutable)]
#[repr(C, packed)]
struct Packed {
    byte: u8,
    word: u32,
    flag: bool,
}

#[test]
fn fields_are_checked_at_their_offsets() {
    let mut bytes = [0u8; size_of::<Reordered>()];
    let flag_offset = {
        let probe = Reordered {
            byte: 0,
            word: 0,
            flag: false,
        };
        (&probe.flag as *const bool as usize) - (&probe as *const Reordered as usize)
    };
    assert!(valid::<Reordered>(&bytes));
    bytes[flag_offset] = 2;
    assert!(!valid::<Reordered>(&bytes));

    check::<Packed, 6>(&[([7, 1, 2, 3, 4, 1], true), ([7, 1, 2, 3, 4, 2], false)]);
    // A packed struct is aligned anywhere, so a reference can be had too.
    let bytes = [0u8, 7, 1, 2, 3, 4, 1];
    assert!(Packed::try_ref_from_bytes(&bytes[1..]).is_some());
}

#[test]
fn references_need_aligned_bytes() {
    #[derive(TryFromBytes, Immutable)]
    #[repr(C)]
    struct Words {
        a: u32,
        b: u32,
    }
    let storage = [0u64; 2];
    let bytes = quarvel::IntoBytes::as_bytes(&storage);
    assert!(Words::try_ref_from_bytes(&bytes[..8]).is_some());
    assert!(Words::try_ref_from_bytes(&bytes[4..12]).is_some());
    assert!(Words::try_ref_from_bytes(&bytes[1..9]).is_none());
    let words = Words::try_ref_from_bytes(&bytes[..8]).unwrap();
    assert_eq!(words as *const Words as *const u8, bytes.as_ptr());
}

#[derive(TryFromBytes, Debug, PartialEq)]
#[repr(i8)]
enum Signed {
    Minus = -1,
    Zero,
    Ten = 10,
    Eleven,
}

#[derive(TryFromBytes, Debug, PartialEq)]
#[repr(u16)]
enum Wide {
    A = 0x0102,
    B = 0xff00,
}

#[derive(TryFromBytes, Debug, PartialEq)]
#[repr(C)]
enum CTag {
    A = 3,
    B,
}

#[test]
fn fieldless_enums_match_their_tags() {
    let bytes_of = |tag: i8| [tag as u8];
    for (tag, want) in [
        (-1, Some(Signed::Minus)),
        (0, Some(Signed::Zero)),
        (10, Some(Signed::Ten)),
        (11, Some(Signed::Eleven)),
        (1, None),
        (-2, None),
        (12, None),
    ] {
        assert_eq!(Signed::try_read_from_bytes(&bytes_of(tag)), want, "{tag}");
    }
    for (tag, want) in [
        (0x0102_u16, Some(Wide::A)),
        (0xff00, Some(Wide::B)),
        (0x0201, None),
        (0x00ff, None),
    ] {
        assert_eq!(Wide::try_read_from_bytes(&tag.to_ne_bytes()), want);
    }
    let c_tag = |tag: i32| tag.to_ne_bytes();
    assert_eq!(CTag::try_read_from_bytes(&c_tag(4)), Some(CTag::B));
    assert_eq!(CTag::try_read_from_bytes(&c_tag(4 + 256)), None);
}

#[derive(TryFromBytes, Debug, PartialEq)]
#[repr(u8)]
enum Message {
    Ping,
    Flag(bool),
    Pair { x: u8, y: bool },
    Nested(Kind, Kind) = 9,
}

#[derive(TryFromBytes, Debug, PartialEq)]
#[repr(C)]
enum CMessage {
    Byte(u8),
    Flag(bool),
}

#[test]
fn enums_with_fields_check_the_held_variant() {
    check::<Message, 3>(&[
        // The bytes after a fieldless variant's tag are not read.
        ([0, 9, 9], true),
        ([1, 1, 9], true),
        ([1, 2, 0], false),
        ([2, 7, 1], true),
        ([2, 7, 2], false),
        ([9, 1, 5], true),
        ([9, 1, 4], false),
        ([3, 0, 0], false),
        ([10, 1, 1], false),
    ]);
    assert_eq!(
        Message::try_read_from_bytes(&[2, 7, 1]),
        Some(Message::Pair { x: 7, y: true })
    );

    // A `repr(C)` enum: a C-sized tag, then the variant's fields.
    let bytes = |tag: u32, payload: u8| {
        let mut bytes = [0u8; size_of::<CMessage>()];
        bytes[..4].copy_from_slice(&tag.to_ne_bytes());
        bytes[4] = payload;
        bytes
    };
    assert_eq!(
        CMessage::try_read_from_bytes(&bytes(0, 200)),
        Some(CMessage::Byte(200))
    );
    assert_eq!(
        CMessage::try_read_from_bytes(&bytes(1, 1)),
        Some(CMessage::Flag(true))
    );
    assert_eq!(CMessage::try_read_from_bytes(&bytes(1, 2)), None);
    assert_eq!(CMessage::try_read_from_bytes(&bytes(2, 0)), None);
}

#[derive(TryFromBytes)]
#[repr(u8)]
enum GenericMessage<T> {
    Empty,
    Value(T),
}

#[test]
fn generic_enums_check_their_parameters() {
    check::<GenericMessage<bool>, 2>(&[([0, 9], true), ([1, 1], true), ([1, 2], false)]);
    check::<GenericMessage<u8>, 2>(&[([1, 2], true), ([2, 0], false)]);
}

/// Writes an enum of fieldless variants named by the list, counting up from
/// `$first`.
macro_rules! full_enum {
    ($name:ident, $repr:ident, $first:literal, [$head:ident $($variant:ident)*]) => {
        #[derive(TryFromBytes)]
        #[repr($repr)]
        enum $name {
            $head = $first,
            $($variant,)*
        }
    };
}

quarvel_e2e::with_256_names!(full_enum!(FullU8, u8, 0,));
quarvel_e2e::with_256_names!(full_enum!(FullI8, i8, -128,));

#[test]
fn full_enums_accept_every_tag() {
    for byte in 0..=u8::MAX {
        assert!(valid::<FullU8>(&[byte]), "{byte}");
        assert!(valid::<FullI8>(&[byte]), "{byte}");
    }
}

#[derive(TryFromBytes)]
union Either {
    flag: bool,
    kind: Kind,
}

#[derive(TryFromBytes)]
#[repr(C)]
union CEither {
    flag: bool,
    pair: [Kind; 2],
}

#[test]
fn unions_are_valid_when_some_field_is() {
    check::<Either, 1>(&[
        ([0], true),
        ([1], true),
        ([5], true),
        ([2], false),
        ([6], false),
    ]);
    // `flag` reads only the first byte; `pair` needs both.
    check::<CEither, 2>(&[
        ([1, 9], true),
        ([5, 1], true),
        ([5, 9], false),
        ([9, 1], false),
    ]);
}

/// Field invariants need `--cfg quarvel_unstable_ptr`, which this crate is
/// not built with, so this test compiles a program with the flag against the
/// crates it was built with, runs it and expects it to succeed.
#[test]
fn field_invariants_reject_values_that_break_them() {
    let program = run_with_invariants(INVARIANT_PROGRAM);
    assert!(program.status.success(), "{}", program.report);
}

const INVARIANT_PROGRAM: &str = r#"
use quarvel::TryFromBytes;
use quarvel_derive::{most_traits, TryFromBytes};

#[derive(TryFromBytes)]
#[repr(C)]
struct Range {
    lo: u8,
    #[quarvel(invariant(lo.get() <= hi.get()))]
    hi: u8,
    flag: bool,
}

#[derive(TryFromBytes)]
#[repr(u8)]
enum Shape {
    Empty,
    Square {
        #[quarvel(invariant(side.get() > 0))]
        side: u8,
    },
    Segment {
        from: u8,
        #[quarvel(invariant(from.get() < to.get()), invariant(to.get() < 100))]
        to: u8,
    },
}

#[derive(TryFromBytes)]
#[repr(C)]
union Code {
    #[quarvel(invariant(digit.get() < 10))]
    digit: u8,
    flag: bool,
}

#[derive(most_traits)]
#[repr(C)]
struct Even {
    #[quarvel(invariant(value.get() % 2 == 0))]
    value: u8,
}

// Invariants written by a macro: a whole condition, and a literal inside
// one, each handed over in an invisible group.
macro_rules! bounded {
    ($whole:expr, $limit:literal) => {
        #[derive(TryFromBytes)]
        #[repr(C)]
        struct Bounded {
            #[quarvel(invariant($whole), invariant(value.get() < $limit))]
            value: u8,
        }
    };
}
bounded!(value.get() > 1, 5);

fn valid<T: TryFromBytes>(bytes: &[u8]) -> bool {
    T::try_read_from_bytes(bytes).is_some()
}

fn main() {
    let rows: &[(&str, bool, bool)] = &[
        ("range in order", valid::<Range>(&[1, 2, 0]), true),
        ("range of one", valid::<Range>(&[2, 2, 1]), true),
        ("range reversed", valid::<Range>(&[3, 2, 0]), false),
        ("field still checked", valid::<Range>(&[1, 2, 2]), false),
        ("empty", valid::<Shape>(&[0, 0, 0]), true),
        ("square", valid::<Shape>(&[1, 4, 0]), true),
        ("square of side 0", valid::<Shape>(&[1, 0, 0]), false),
        ("segment", valid::<Shape>(&[2, 3, 99]), true),
        ("segment backwards", valid::<Shape>(&[2, 3, 3]), false),
        ("segment too long", valid::<Shape>(&[2, 3, 100]), false),
        ("no such shape", valid::<Shape>(&[3, 1, 1]), false),
        ("digit", valid::<Code>(&[9]), true),
        ("flag", valid::<Code>(&[1]), true),
        ("neither", valid::<Code>(&[10]), false),
        ("even", valid::<Even>(&[4]), true),
        ("odd", valid::<Even>(&[5]), false),
        ("bounded below", valid::<Bounded>(&[1]), false),
        ("bounded", valid::<Bounded>(&[4]), true),
        ("bounded above", valid::<Bounded>(&[5]), false),
    ];
    let mut failed = false;
    for (name, got, want) in rows {
        if got != want {
            eprintln!("{name}: valid is {got}, expected {want}");
            failed = true;
        }
    }
    std::process::exit(if failed { 1 } else { 0 });
}
"#;

struct Ran {
    status: std::process::ExitStatus,
    report: String,
}

/// Compiles `source` as a binary with `--cfg quarvel_unstable_ptr` against
/// the derive and runtime libraries beside this test's executable, and runs
/// it.
fn run_with_invariants(source: &str) -> Ran {
    use std::process::Command;

    let exe = std::env::current_exe().expect("path of the test executable");
    let deps = exe.parent().expect("directory of the test executable");
    let derive = newest(
        deps,
        &format!("{}quarvel_derive-", std::env::consts::DLL_PREFIX),
        std::env::consts::DLL_SUFFIX,
    );
    let runtime = newest(deps, "libquarvel-", ".rlib");
    let dir = std::env::temp_dir().join(format!("quarvel-e2e-invariants-{}", std::process::id()));
    std::fs::create_dir_all(&dir).expect("create the build directory");
    let main = dir.join("main.rs");
    std::fs::write(&main, source).expect("write the program");
    let binary = dir.join("program");
    let rustc = std::env::var_os("RUSTC").unwrap_or_else(|| "rustc".into());
    let compiled = Command::new(rustc)
        .args([
            "--edition=2021",
            "--crate-type=bin",
            "--cfg",
            "quarvel_unstable_ptr",
        ])
        .arg("--extern")
        .arg(format!("quarvel_derive={}", derive.display()))
        .arg("--extern")
        .arg(format!("quarvel={}", runtime.display()))
        .arg("-L")
        .arg(deps)
        .arg("-o")
        .arg(&binary)
        .arg(&main)
        .output()
        .expect("run rustc");
    let ran = if compiled.status.success() {
        let output = Command::new(&binary).output().expect("run the program");
        Ran {
            status: output.status,
            report: String::from_utf8_lossy(&output.stderr).into_owned(),
        }
    } else {
        Ran {
            status: compiled.status,
            report: String::from_utf8_lossy(&compiled.stderr).into_owned(),
        }
    };
    let _ = std::fs::remove_dir_all(&dir);
    ran
}

/// The most recently built file of `dir` with this prefix and suffix.
fn newest(dir: &std::path::Path, prefix: &str, suffix: &str) -> std::path::PathBuf {
    std::fs::read_dir(dir)
        .expect("list the dependency directory")
        .filter_map(Result::ok)
        .filter(|entry| {
            let name = entry.file_name();
            let name = name.to_string_lossy();
            name.starts_with(prefix) && name.ends_with(suffix)
        })
        .max_by_key(|entry| entry.metadata().and_then(|m| m.modified()).ok())
        .map(|entry| entry.path())
        .unwrap_or_else(|| panic!("no {prefix}*{suffix} in {}", dir.display()))
}
