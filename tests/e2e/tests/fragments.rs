//! Items written by `macro_rules!`. The compiler hands a derive each
//! substituted fragment other than an identifier inside an invisible group,
//! which must read as the lifetime, literal, type, path, expression, meta
//! item or visibility it holds, on every derive. Most checks are made by the
//! compiler: a derive that misreads a fragment refuses the item, and this
//! file fails to build.

// The fixtures are only ever looked at through their traits.
#![allow(dead_code, deprecated)]

use core::marker::PhantomData;
use quarvel::{FromBytes, FromZeros, Immutable, IntoBytes, KnownLayout, TryFromBytes, Unaligned};
use quarvel_derive::{
    most_traits, AsBytes, ByteEq, ByteHash, FromBytes, FromZeroes, FromZeros, Immutable, IntoBytes,
    KnownLayout, Project, SplitAt, TryFromBytes, Unaligned,
};

/// What `most_traits` must implement on every sized item here: its list
/// but `SplitAt`.
fn assert_most<
    T: KnownLayout + Immutable + TryFromBytes + FromZeros + FromBytes + IntoBytes + Unaligned,
>() {
}

/// Expands `$item!($args; [derives] tail)` once for each group of derives
/// that can share an item, every item in a module of its own: `tail` is the
/// type of the item's last field, a slice where `SplitAt` needs one. Each
/// `$item!` also writes `Concrete`, the item with its parameters filled in.
macro_rules! on_every_derive {
    ($module:ident, $item:ident!($($args:tt)*)) => {
        mod $module {
            use super::*;
            mod each {
                use super::*;
                $item!($($args)*; [
                    KnownLayout, Immutable, FromBytes, IntoBytes, Unaligned, ByteHash, ByteEq,
                    Project
                ] u8);
            }
            mod try_from_bytes {
                use super::*;
                $item!($($args)*; [TryFromBytes] u8);
            }
            mod from_zeros {
                use super::*;
                $item!($($args)*; [FromZeros] u8);
            }
            mod renamed {
                use super::*;
                // These two take no helper attribute of their own.
                $item!($($args)*; [FromZeroes, AsBytes, Immutable] u8);
            }
            mod most {
                use super::*;
                $item!($($args)*; [most_traits] u8);
                const _: fn() = assert_most::<Concrete>;
            }
            mod split {
                use super::*;
                $item!($($args)*; [KnownLayout, SplitAt] [u8]);
            }
        }
    };
}

/// A lifetime as a parameter, in a parameter's and a type's bounds, on both
/// sides of where-clause predicates, in reference types, as a generic
/// argument and as a trait object's bound.
macro_rules! lifetime_item {
    ($lt:lifetime; [$($derive:ident),*] $tail:ty) => {
        #[derive($($derive),*)]
        #[repr(C)]
        pub struct Item<$lt, 'b: $lt, T: ?Sized + $lt>
        where
            'b: $lt,
            $lt: 'b,
            T: $lt,
            &$lt T: Sized,
        {
            a: PhantomData<&$lt T>,
            b: PhantomData<(&'b mut &$lt u8, Holder<$lt>, &$lt (dyn Fn(&u8) + $lt))>,
            tail: $tail,
        }
        pub type Concrete = Item<'static, 'static, u8>;
    };
}
pub struct Holder<'a>(&'a u8);
on_every_derive!(lifetimes, lifetime_item!('a));

/// Literals as a const parameter's default, an array length, the argument
/// of `align` and the helper attribute's `crate` value.
macro_rules! aligned_item {
    ($n:literal, $crate_path:literal; [$($derive:ident),*] $tail:ty) => {
        #[derive($($derive),*)]
        #[repr(C, align($n))]
        #[quarvel(crate = $crate_path)]
        pub struct Item<const N: usize = $n> {
            a: [u8; $n],
            b: [u8; N],
            tail: $tail,
        }
        pub type Concrete = Item;
    };
}
on_every_derive!(aligned, aligned_item!(1, "::quarvel"));

/// A literal as the argument of `packed`.
macro_rules! packed_item {
    ($n:literal; [$($derive:ident),*] $tail:ty) => {
        #[derive($($derive),*)]
        #[repr(C, packed($n))]
        pub struct Item {
            a: [u8; $n],
            tail: $tail,
        }
        pub type Concrete = Item;
    };
}
on_every_derive!(packed, packed_item!(1));

/// Types as a parameter's default, a const parameter's type, in bounds and
/// where clauses, and as field types.
macro_rules! type_item {
    ($t:ty, $len:ty; [$($derive:ident),*] $tail:ty) => {
        #[derive($($derive),*)]
        #[repr(C)]
        pub struct Item<T: ?Sized + From<$t> = $t, const N: $len = 2>
        where
            $t: Copy,
            PhantomData<T>: Into<PhantomData<T>>,
        {
            a: $t,
            b: [$t; N],
            c: PhantomData<T>,
            tail: $tail,
        }
        pub type Concrete = Item;
    };
}
on_every_derive!(types, type_item!(u8, usize));

/// Paths as bounds, a field type and an attribute's path.
macro_rules! path_item {
    ($bound:path, $field:path, $attr:path; [$($derive:ident),*] $tail:ty) => {
        #[derive($($derive),*)]
        #[$attr(C)]
        pub struct Item<T: $bound>
        where
            T: $bound,
        {
            a: $field,
            b: PhantomData<T>,
            tail: $tail,
        }
        pub type Concrete = Item<u8>;
    };
}
on_every_derive!(
    paths,
    path_item!(core::marker::Copy, core::primitive::u8, repr)
);

/// Expressions as an array length, a const parameter's default in braces
/// and the helper attribute's `crate` value.
macro_rules! expr_item {
    ($len:expr, $crate_path:expr; [$($derive:ident),*] $tail:ty) => {
        #[derive($($derive),*)]
        #[repr(C)]
        #[quarvel(crate = $crate_path)]
        pub struct Item<const N: usize = { $len }> {
            a: [u8; $len],
            b: [u8; N],
            tail: $tail,
        }
        pub type Concrete = Item;
    };
}
on_every_derive!(exprs, expr_item!(1 + 1, "::quarvel"));

/// Identifiers as the item's name, a parameter, a bound and field names.
macro_rules! ident_item {
    ($bound:ident, $param:ident, $field:ident; [$($derive:ident),*] $tail:ty) => {
        #[derive($($derive),*)]
        #[repr(C)]
        pub struct Item<$param: $bound> {
            $field: PhantomData<$param>,
            tail: $tail,
        }
        pub type Concrete = Item<u8>;
    };
}
on_every_derive!(idents, ident_item!(Copy, T, field));

/// Meta items as a whole attribute, as a `repr` hint and as a helper
/// attribute's argument.
macro_rules! meta_item {
    ($whole:meta, $hint:meta, $key:meta; [$($derive:ident),*] $tail:ty) => {
        #[derive($($derive),*)]
        #[$whole]
        #[repr($hint)]
        #[quarvel($key)]
        pub struct Item {
            a: u8,
            tail: $tail,
        }
        pub type Concrete = Item;
    };
}
on_every_derive!(metas, meta_item!(repr(C), align(1), crate = "::quarvel"));

/// Visibilities, given and empty, on the item and its fields.
macro_rules! vis_item {
    ($given:vis, $empty:vis,; [$($derive:ident),*] $tail:ty) => {
        #[derive($($derive),*)]
        #[repr(C)]
        $given struct Item {
            $given a: u8,
            $empty b: u8,
            $given tail: $tail,
        }
        pub type Concrete = Item;
    };
}
on_every_derive!(visibilities, vis_item!(pub(crate), ,));

/// Discriminants from fragments, next to a literal zero. A grouped
/// discriminant is not a literal, so `FromZeros` relies on `A = 0` alone.
macro_rules! fragment_enum {
    ($e:expr, $n:literal; [$($derive:ident),*]) => {
        #[derive($($derive),*)]
        #[repr(u8)]
        pub enum Tag {
            A = 0,
            B = $e,
            C = $n,
        }
    };
}
mod enum_each {
    use super::*;
    fragment_enum!(1 + 1, 3; [
        KnownLayout, Immutable, FromZeros, IntoBytes, Unaligned, ByteHash, ByteEq, Project
    ]);
}
mod enum_try_from_bytes {
    use super::*;
    fragment_enum!(1 + 1, 3; [TryFromBytes]);
}
mod enum_most {
    use super::*;
    fragment_enum!(1 + 1, 3; [most_traits]);
}

// The reported items, exactly as written.
mod reference_with_parameter {
    use super::*;
    macro_rules! mk { ($lt:lifetime) => { #[derive(KnownLayout)] #[repr(C)] struct R<$lt> { a: &$lt u8 } } }
    mk!('a);
}
mod reference_without_parameter {
    use super::*;
    macro_rules! mk { ($lt:lifetime) => { #[derive(KnownLayout)] #[repr(C)] struct R { a: &$lt u8 } } }
    mk!('static);
}
mod where_outlives {
    use super::*;
    macro_rules! mk { ($lt:lifetime) => { #[derive(KnownLayout)] #[repr(C)] struct R<'b> where 'b: $lt, { a: &'b u8 } } }
    mk!('static);
}
mod align_literal {
    use super::*;
    macro_rules! mk {
        ($n:literal) => {
            #[derive(KnownLayout)]
            #[repr(C, align($n))]
            struct A {
                a: [u8; 8],
            }
        };
    }
    mk!(8);
}
mod packed_literal {
    use super::*;
    macro_rules! mk {
        ($n:literal) => {
            #[derive(KnownLayout)]
            #[repr(C, packed($n))]
            struct A {
                a: [u8; 8],
            }
        };
    }
    mk!(8);
}
mod crate_literal {
    use super::*;
    macro_rules! mk {
        ($s:literal) => {
            #[derive(KnownLayout)]
            #[quarvel(crate = $s)]
            #[repr(C)]
            struct A {
                a: [u8; 8],
            }
        };
    }
    mk!("::quarvel");
}

#[test]
fn discriminants_from_fragments_are_the_tags() {
    let valid = |tag: u8| enum_try_from_bytes::Tag::try_read_from_bytes(&[tag]).is_some();
    assert_eq!(
        (0..5).map(valid).collect::<Vec<_>>(),
        [true, false, true, true, false]
    );
    assert!(matches!(enum_each::Tag::new_zeroed(), enum_each::Tag::A));
    assert_eq!(enum_most::Tag::C.as_bytes(), [3]);
}
