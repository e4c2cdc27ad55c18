//! `#[quarvel(crate = "...")]` moves every path of the generated code, the
//! core items included, to another runtime-library path.
//!
//! The strongest check uses `local_rt`, a runtime of its own whose traits are
//! not those of `::quarvel`: a type that implements only `local_rt`'s traits
//! gets `==` and `Hash` only if the generated where clauses and calls name
//! `local_rt`, and a derived `Immutable` satisfies `local_rt::Immutable` only
//! if the impl names it.

// The fixtures are only ever looked at through their traits.
#![allow(dead_code)]

// An alias in the extern prelude, reachable as `::runtime_alias`.
extern crate quarvel as runtime_alias;

use quarvel_derive::{ByteEq, ByteHash, Immutable, SplitAt, Unaligned};
use std::collections::hash_map::DefaultHasher;
use std::hash::{Hash, Hasher};

/// A second runtime with the items that the derives tested here name.
mod local_rt {
    /// # Safety
    ///
    /// Implementors have no uninitialized bytes.
    pub unsafe trait IntoBytes {
        fn only_derive_is_allowed_to_implement_this_trait()
        where
            Self: Sized;

        fn as_bytes(&self) -> &[u8] {
            let len = core::mem::size_of_val(self);
            // SAFETY: implementors have no uninitialized bytes.
            unsafe { core::slice::from_raw_parts((self as *const Self).cast::<u8>(), len) }
        }
    }

    unsafe impl<T: IntoBytes> IntoBytes for [T] {}

    /// # Safety
    ///
    /// Implementors have no interior mutability.
    pub unsafe trait Immutable {
        fn only_derive_is_allowed_to_implement_this_trait()
        where
            Self: Sized;
    }

    unsafe impl Immutable for u8 {
        fn only_derive_is_allowed_to_implement_this_trait() {}
    }

    pub mod util {
        pub mod macro_util {
            pub use ::core as core_reexport;
        }
    }
}

/// The whole runtime under another name.
mod reexported {
    pub use ::quarvel::*;
}

#[derive(ByteEq, ByteHash)]
#[quarvel(crate = "crate::local_rt")]
#[repr(C)]
struct Local {
    a: u8,
    b: u8,
}

unsafe impl local_rt::IntoBytes for Local {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}
unsafe impl local_rt::Immutable for Local {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}

#[derive(Immutable)]
#[quarvel(crate = "crate::local_rt")]
struct LocalFields {
    _a: u8,
    _b: u8,
}

mod nested {
    use quarvel_derive::{ByteEq, Immutable};

    // `self::` and `super::` paths are taken relative to the module that
    // holds the item, not to the constant blocks around the generated code.
    #[derive(ByteEq)]
    #[quarvel(crate = "super::local_rt")]
    pub struct FromSuper(pub u8);

    unsafe impl super::local_rt::IntoBytes for FromSuper {
        fn only_derive_is_allowed_to_implement_this_trait() {}
    }
    unsafe impl super::local_rt::Immutable for FromSuper {
        fn only_derive_is_allowed_to_implement_this_trait() {}
    }

    pub mod rt {
        pub use crate::local_rt::*;
    }

    #[derive(Immutable)]
    #[quarvel(crate = "self::rt")]
    pub struct FromSelf(pub u8);
}

#[derive(Immutable, Unaligned, SplitAt)]
#[quarvel(crate = "crate::reexported")]
#[repr(C, packed)]
struct Reexported {
    len: u8,
    tail: [u16],
}

// A plain crate name gets a leading `::`, which finds the alias in the
// extern prelude.
#[derive(Immutable, Unaligned)]
#[quarvel(crate = "runtime_alias")]
#[repr(transparent)]
struct Aliased(u8);

#[derive(Immutable)]
#[quarvel(crate = "::quarvel")]
struct Absolute(u8);

fn assert_local_immutable<T: local_rt::Immutable>() {}

fn hash_of<T: Hash>(value: &T) -> u64 {
    let mut hasher = DefaultHasher::new();
    value.hash(&mut hasher);
    hasher.finish()
}

#[test]
fn byte_traits_follow_the_local_runtime() {
    let value = Local { a: 1, b: 2 };
    assert!(value == Local { a: 1, b: 2 });
    assert!(value != Local { a: 2, b: 1 });
    let mut bytes = DefaultHasher::new();
    bytes.write(&[1, 2]);
    assert_eq!(hash_of(&value), bytes.finish());

    assert!(nested::FromSuper(4) == nested::FromSuper(4));
    assert!(nested::FromSuper(4) != nested::FromSuper(5));
}

#[test]
fn layout_traits_follow_the_override() {
    assert_local_immutable::<LocalFields>();
    assert_local_immutable::<nested::FromSelf>();

    fn assert_runtime<T: ?Sized + quarvel::Immutable + quarvel::Unaligned>() {}
    fn elem_is<T: ?Sized + quarvel::SplitAt<Elem = E>, E>() {}
    assert_runtime::<Reexported>();
    elem_is::<Reexported, quarvel::Unalign<u16>>();
    assert_runtime::<Aliased>();

    fn assert_immutable<T: quarvel::Immutable>() {}
    assert_immutable::<Absolute>();
}
