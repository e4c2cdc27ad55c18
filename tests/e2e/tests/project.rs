//! `Project` derived on structs, unions and enums: a projected field pointer
//! addresses the field, carries the invariants the field can claim, and an
//! enum refuses to project onto a field of a variant it does not hold.

// Most fixtures are only looked at through their projections.
#![allow(dead_code, non_camel_case_types, non_snake_case)]

use quarvel::invariant::{Aligned, Initialized, Safe, Shared, Unaligned, Uninit};
use quarvel::pointer::Ptr;
use quarvel::project_clients::ProjectDerive;
use quarvel::{ident_id, into_inner, STRUCT_VARIANT_ID};
use quarvel_derive::{Immutable, Project};

/// Projects `$ptr` onto the field `$field` of the variant `$variant` (a
/// variant-id expression) through the `Project` derive's implementations.
macro_rules! project {
    ($ptr:expr, $variant:expr, $field:tt) => {
        $ptr.project::<ProjectDerive, _, { $variant }, { ident_id!($field) }>()
    };
}

/// The address of a field pointer, for comparison with a reference.
fn address<T: ?Sized, I>(ptr: &Ptr<'_, T, I>) -> *const u8
where
    I: quarvel::invariant::Invariants,
{
    ptr.as_ptr() as *const u8
}

fn address_of<T: ?Sized>(value: &T) -> *const u8 {
    value as *const T as *const u8
}

/// Compiles only when the pointer has exactly the invariants `I`.
fn has_invariants<T: ?Sized, I>(_: &Ptr<'_, T, I>) {}

mod structs {
    use super::*;

    #[derive(Project, Immutable)]
    pub struct Named {
        pub a: u8,
        pub(crate) len: u32,
        pub r#type: u16,
    }

    #[derive(Project, Immutable)]
    pub struct Tuple(pub u8, pub u64);

    #[derive(Project, Immutable)]
    #[repr(C, packed)]
    pub struct Packed {
        pub tag: u8,
        pub word: u32,
    }

    #[derive(Project, Immutable)]
    #[repr(C, align(8))]
    pub struct OverAligned {
        pub byte: u8,
    }

    // Parameters of every kind around the generated ones, and an unsized
    // trailing field.
    #[derive(Project, Immutable)]
    pub struct Generic<'a, T, const N: usize>
    where
        T: Copy,
    {
        pub first: &'a T,
        pub rest: [T; N],
    }

    #[derive(Project, Immutable)]
    #[repr(C)]
    pub struct Tail {
        pub len: u16,
        pub data: [u8],
    }

    // Field names that collide with the generated markers and parameters.
    #[derive(Project, Immutable)]
    pub struct Colliding {
        pub ___QvField_a: u8,
        pub a: u8,
        pub ___QvAliasing: u8,
    }

    // No field: nothing to project.
    #[derive(Project)]
    pub struct Unit;

    #[derive(Project)]
    pub struct Empty {}
}

#[test]
fn struct_fields_project_to_their_addresses() {
    use structs::*;

    let named = Named {
        a: 1,
        len: 2,
        r#type: 3,
    };
    let ptr = Ptr::from_ref(&named);
    let a = into_inner!(project!(ptr, STRUCT_VARIANT_ID, a));
    let len = into_inner!(project!(ptr, STRUCT_VARIANT_ID, len));
    let ty = into_inner!(project!(ptr, STRUCT_VARIANT_ID, r#type));
    has_invariants::<u8, (Shared, Aligned, Safe)>(&a);
    assert_eq!((a.into_ref(), len.into_ref(), ty.into_ref()), (&1, &2, &3));
    assert_eq!(address(&len), address_of(&named.len));
    assert_eq!(address(&ty), address_of(&named.r#type));

    let tuple = Tuple(4, 5);
    let ptr = Ptr::from_ref(&tuple);
    let second = into_inner!(project!(ptr, STRUCT_VARIANT_ID, 1));
    assert_eq!(address(&second), address_of(&tuple.1));
    assert_eq!(second.get(), 5);

    let generic = Generic {
        first: &7u16,
        rest: [8u16, 9],
    };
    let ptr = Ptr::from_ref(&generic);
    let rest = into_inner!(project!(ptr, STRUCT_VARIANT_ID, rest));
    assert_eq!(rest.into_ref(), &[8, 9]);
    assert_eq!(
        **into_inner!(project!(ptr, STRUCT_VARIANT_ID, first)).into_ref(),
        7
    );

    let colliding = Colliding {
        ___QvField_a: 10,
        a: 11,
        ___QvAliasing: 12,
    };
    let ptr = Ptr::from_ref(&colliding);
    assert_eq!(into_inner!(project!(ptr, STRUCT_VARIANT_ID, a)).get(), 11);
    assert_eq!(
        into_inner!(project!(ptr, STRUCT_VARIANT_ID, ___QvField_a)).get(),
        10
    );
}

#[test]
fn packed_fields_lose_their_alignment() {
    use structs::*;

    let packed = Packed {
        tag: 1,
        word: 0x0102_0304,
    };
    let ptr = Ptr::from_ref(&packed);
    let word = into_inner!(project!(ptr, STRUCT_VARIANT_ID, word));
    has_invariants::<u32, (Shared, Unaligned, Safe)>(&word);
    assert_eq!(address(&word), address_of(&packed).wrapping_add(1));
    assert_eq!(word.get(), 0x0102_0304);

    // An alignment hint keeps the alignment.
    let over = OverAligned { byte: 2 };
    let byte = into_inner!(project!(Ptr::from_ref(&over), STRUCT_VARIANT_ID, byte));
    has_invariants::<u8, (Shared, Aligned, Safe)>(&byte);
}

#[test]
fn unsized_tails_project_with_their_length() {
    use structs::*;

    #[repr(C)]
    struct Sized {
        len: u16,
        data: [u8; 3],
    }
    let sized = Sized {
        len: 3,
        data: [4, 5, 6],
    };
    let unsized_: &Tail = {
        let slice: &[u8] = &sized.data;
        let start = &sized as *const Sized as *const u8;
        // SAFETY: `Tail` with a tail of three bytes has the layout of `Sized`.
        unsafe { &*(core::ptr::slice_from_raw_parts(start, slice.len()) as *const Tail) }
    };
    let data = into_inner!(project!(Ptr::from_ref(unsized_), STRUCT_VARIANT_ID, data));
    assert_eq!(data.into_ref(), &[4, 5, 6]);
    assert_eq!(
        into_inner!(project!(Ptr::from_ref(unsized_), STRUCT_VARIANT_ID, len)).get(),
        3
    );
}

mod unions {
    use super::*;

    #[derive(Project, Immutable)]
    pub union Plain {
        pub byte: u8,
        pub word: u32,
    }

    #[derive(Project, Immutable)]
    #[repr(C)]
    pub union C {
        pub byte: u8,
        pub word: u32,
    }
}

#[test]
fn union_fields_project_without_validity() {
    use quarvel::{REPR_C_UNION_VARIANT_ID, UNION_VARIANT_ID};

    let plain = unions::Plain { word: 5 };
    let ptr = Ptr::from_ref(&plain).forget_validity();
    let word = into_inner!(project!(ptr, UNION_VARIANT_ID, word));
    has_invariants::<u32, (Shared, Aligned, Uninit)>(&word);
    assert_eq!(address(&word), address_of(&plain));

    let c = unions::C { word: 6 };
    let byte = into_inner!(project!(
        Ptr::from_ref(&c).forget_validity(),
        REPR_C_UNION_VARIANT_ID,
        byte
    ));
    assert_eq!(address(&byte), address_of(&c));
}

mod enums {
    use super::*;

    #[derive(Project, Immutable)]
    #[repr(u8)]
    pub enum Int {
        A(u16),
        B,
        C { x: u32, y: u8 },
        D {},
    }

    #[derive(Project, Immutable)]
    #[repr(C)]
    pub enum CRepr {
        A(u16),
        B,
        C { x: u32, y: u8 },
    }

    #[derive(Project, Immutable)]
    #[repr(i16)]
    pub enum Generic<'a, T: Copy = u8>
    where
        T: Sized,
    {
        Borrowed(&'a T),
        Owned { value: T } = -3,
        r#type(u8),
    }

    // Without fields there is nothing to project, whatever the hints.
    #[derive(Project)]
    pub enum Fieldless {
        A,
        B {},
        C(),
    }

    #[derive(Project)]
    pub enum Empty {}
}

/// `Some` of the expression when the value matches the pattern.
macro_rules! held {
    ($value:expr, $pattern:pat => $field:expr) => {
        match $value {
            $pattern => Some($field),
            #[allow(unreachable_patterns)]
            _ => None,
        }
    };
}

#[test]
fn enum_fields_project_only_within_the_held_variant() {
    use enums::*;

    let values = [Int::A(1), Int::B, Int::C { x: 2, y: 3 }, Int::D {}];
    for value in &values {
        let ptr = Ptr::from_ref(value);
        let a = project!(ptr, ident_id!(A), 0).map(|p| address(&p));
        let x = project!(ptr, ident_id!(C), x).map(|p| address(&p));
        let y = project!(ptr, ident_id!(C), y).map(|p| p.get());
        assert_eq!(a.ok(), held!(value, Int::A(v) => address_of(v)));
        assert_eq!(x.ok(), held!(value, Int::C { x, .. } => address_of(x)));
        assert_eq!(y.ok(), held!(value, Int::C { y, .. } => *y));
    }

    let values = [CRepr::A(1), CRepr::B, CRepr::C { x: 2, y: 3 }];
    for value in &values {
        let ptr = Ptr::from_ref(value);
        let a = project!(ptr, ident_id!(A), 0).map(|p| address(&p));
        let y = project!(ptr, ident_id!(C), y).map(|p| address(&p));
        assert_eq!(a.ok(), held!(value, CRepr::A(v) => address_of(v)));
        assert_eq!(y.ok(), held!(value, CRepr::C { y, .. } => address_of(y)));
    }
}

#[test]
fn generic_enum_fields_keep_their_types() {
    use enums::Generic;

    let target = 9u32;
    let values = [
        Generic::Borrowed(&target),
        Generic::Owned { value: 10 },
        Generic::r#type(11),
    ];
    let borrowed = project!(Ptr::from_ref(&values[0]), ident_id!(Borrowed), 0);
    assert_eq!(
        borrowed.map(|p| p.get() as *const u32),
        Ok(&target as *const u32)
    );
    let owned = project!(Ptr::from_ref(&values[1]), ident_id!(Owned), value);
    assert_eq!(owned.map(|p| p.get()), Ok(10));
    let raw = project!(Ptr::from_ref(&values[2]), ident_id!(r#type), 0);
    assert_eq!(raw.map(|p| p.get()), Ok(11));
    assert!(project!(Ptr::from_ref(&values[2]), ident_id!(Owned), value).is_err());
}

#[test]
fn enum_projections_of_unchecked_bytes_need_no_tag() {
    // Projections of pointers that are not known to be valid never read the
    // tag, so they cannot refuse; they keep what the pointer claims.
    let value = enums::Int::B;
    let ptr = Ptr::from_ref(&value).forget_validity();
    let x = into_inner!(project!(ptr, ident_id!(C), x));
    has_invariants::<u32, (Shared, Aligned, Uninit)>(&x);

    // A tag naming no variant at all.
    let bytes = [0xff_u8; core::mem::size_of::<enums::Int>()];
    let candidate = quarvel::Maybe::<enums::Int, Unaligned>::from_bytes(&bytes).unwrap();
    let x = into_inner!(project!(candidate, ident_id!(C), x));
    has_invariants::<u32, (Shared, Unaligned, Initialized)>(&x);
    // `repr(u8)` lays out `C` as the tag, padding to the `u32`, then `x`.
    assert_eq!(address(&x), bytes.as_ptr().wrapping_add(4));
}
