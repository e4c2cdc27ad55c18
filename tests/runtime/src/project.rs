//! Field projection: turning a pointer to a value into a pointer to one of
//! its fields, with the invariants that the field pointer keeps.
//!
//! A field is named by its type's implementations of [`HasField`] and
//! [`ProjectField`] for a client, the derive that wrote them: a marker type
//! and two ids, the variant's (one of the `*_VARIANT_ID` constants for a
//! struct or union, [`ident_id!`] of the variant's name for an enum) and the
//! field's ([`ident_id!`] of its name or position).

use core::mem::ManuallyDrop;

use crate::invariant::{Invariants, Safe, Shared};
use crate::pointer::cast::{Cast, CastToUnit};
use crate::pointer::{Ptr, PtrInner};

pub mod project_clients {
    //! The derives that write projection implementations.

    /// The `Project` derive.
    pub enum ProjectDerive {}

    /// The validity check of the `TryFromBytes` derive.
    pub enum TryFromBytesDerive {}
}

/// The variant id of every struct's fields.
pub const STRUCT_VARIANT_ID: i128 = -1;

/// The variant id of the fields of a union without `repr(C)`.
pub const UNION_VARIANT_ID: i128 = -2;

/// The variant id of the fields of a `repr(C)` union.
pub const REPR_C_UNION_VARIANT_ID: i128 = -3;

/// Where a value's tag lies, for the client `Client`.
///
/// # Safety
///
/// `ProjectToTag` yields a pointer to the value's tag (for a value without a
/// tag, to `()`), at an offset that keeps the alignment of an aligned value
/// pointer; the tag of a valid value is a valid `Tag`.
pub unsafe trait HasTag<Client> {
    #[doc(hidden)]
    fn only_derive_is_allowed_to_implement_this_trait()
    where
        Self: Sized;

    type Tag;

    type ProjectToTag: Cast<Self, Self::Tag>;
}

/// A field of the type, for the client `Client`: `Field` is the field's
/// marker type, `VARIANT_ID` and `FIELD_ID` the ids of its variant and of
/// the field itself.
///
/// # Safety
///
/// `project` returns a pointer to the field, of type `Type`, which lies
/// within the value.
pub unsafe trait HasField<Client, Field, const VARIANT_ID: i128, const FIELD_ID: i128>:
    HasTag<Client>
{
    #[doc(hidden)]
    fn only_derive_is_allowed_to_implement_this_trait()
    where
        Self: Sized;

    type Type: ?Sized;

    fn project(slf: PtrInner<'_, Self>) -> *mut Self::Type;
}

/// The invariants of a field pointer projected from a pointer with the
/// invariants `Src`.
///
/// # Safety
///
/// When `is_projectable` accepts the tag of a value whose pointer has the
/// invariants `Src` (it is only asked when the value is valid), the pointer
/// to the field has the invariants `Invariants`.
pub unsafe trait ProjectField<
    Client,
    Field,
    Src: Invariants,
    const VARIANT_ID: i128,
    const FIELD_ID: i128,
>: HasField<Client, Field, VARIANT_ID, FIELD_ID>
{
    #[doc(hidden)]
    fn only_derive_is_allowed_to_implement_this_trait()
    where
        Self: Sized;

    /// What a refused projection returns.
    type Error;

    type Invariants: Invariants;

    /// Whether a valid value with this tag holds the field; by default it
    /// always does.
    #[inline(always)]
    fn is_projectable(
        _tag: Ptr<'_, <Self as HasTag<Client>>::Tag, (Shared, Src::Alignment, Safe)>,
    ) -> Result<(), Self::Error> {
        Ok(())
    }
}

// The field `value` of a `ManuallyDrop<T>` is the `T` that it wraps: the
// projection of an enum's variant goes through one.

// SAFETY: `()` is the tag of a value without one.
unsafe impl<C, T> HasTag<C> for ManuallyDrop<T> {
    fn only_derive_is_allowed_to_implement_this_trait() {}

    type Tag = ();
    type ProjectToTag = CastToUnit;
}

// SAFETY: `ManuallyDrop<T>` has the layout of `T`.
unsafe impl<C, T> HasField<C, (), { STRUCT_VARIANT_ID }, { crate::ident_id!(value) }>
    for ManuallyDrop<T>
{
    fn only_derive_is_allowed_to_implement_this_trait() {}

    type Type = T;

    fn project(slf: PtrInner<'_, Self>) -> *mut T {
        slf.as_ptr().cast::<T>()
    }
}

/// The id of a field or variant name, or of a field position.
#[macro_export]
macro_rules! ident_id {
    ($name:tt) => {
        $crate::util::macro_util::ident_id($crate::util::macro_util::core_reexport::stringify!(
            $name
        ))
    };
}

/// The value of a projection that cannot fail.
#[macro_export]
macro_rules! into_inner {
    ($result:expr) => {
        $crate::util::macro_util::into_inner($result)
    };
}

pub mod macro_util {
    use core::convert::Infallible;

    /// A 127-bit hash of a name, a raw identifier hashing as the identifier
    /// without `r#`; the variant-id constants are negative, so they never
    /// equal an id. Two names with the same hash would give conflicting
    /// implementations, an error of the user's crate, never a wrong
    /// projection.
    pub const fn ident_id(name: &str) -> i128 {
        let bytes = name.as_bytes();
        let mut i = if bytes.len() > 2 && bytes[0] == b'r' && bytes[1] == b'#' {
            2
        } else {
            0
        };
        // 128-bit FNV-1a.
        let mut hash: u128 = 0x6c62272e07bb014262b821756295c58d;
        while i < bytes.len() {
            hash ^= bytes[i] as u128;
            hash = hash.wrapping_mul(0x0000000001000000000000000000013b);
            i += 1;
        }
        (hash >> 1) as i128
    }

    pub fn into_inner<T>(result: Result<T, Infallible>) -> T {
        match result {
            Ok(value) => value,
            Err(never) => match never {},
        }
    }
}

#[cfg(test)]
mod tests {
    use super::macro_util::ident_id;
    use super::{REPR_C_UNION_VARIANT_ID, STRUCT_VARIANT_ID, UNION_VARIANT_ID};

    #[test]
    fn ids_tell_names_apart() {
        assert_eq!(crate::ident_id!(r#type), crate::ident_id!(type));
        assert_eq!(crate::ident_id!(0), ident_id("0"));
        let ids = [
            ident_id("a"),
            ident_id("b"),
            ident_id("ab"),
            ident_id("ba"),
            ident_id("0"),
            ident_id("1"),
            ident_id("r"),
            STRUCT_VARIANT_ID,
            UNION_VARIANT_ID,
            REPR_C_UNION_VARIANT_ID,
        ];
        for (i, a) in ids.iter().enumerate() {
            for b in &ids[i + 1..] {
                assert_ne!(a, b);
            }
        }
    }
}
