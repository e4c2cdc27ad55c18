//! The invariants that a [`Ptr`](crate::pointer::Ptr) carries as type
//! parameters, written as a tuple `(Aliasing, Alignment, Validity)`: how the
//! pointer may alias other pointers, whether it is aligned, and what its
//! bytes are known to hold.
//!
//! Every trait of this module is sealed: the sets of aliasing modes,
//! alignments and validities are closed, since the pointer code reasons
//! about each of them.

mod sealed {
    pub trait Sealed {}
}

/// How a pointer may alias other pointers.
pub trait Aliasing: sealed::Sealed {}

/// The aliasing modes that references have.
pub trait Reference: Aliasing {}

/// Whether a pointer is known to be aligned for its referent.
pub trait Alignment: sealed::Sealed {}

/// What the bytes that a pointer addresses are known to hold.
pub trait Validity: sealed::Sealed {
    /// Whether the referent is known to be a valid value of its type.
    #[doc(hidden)]
    const IS_SAFE: bool;
}

/// Validities under which every byte of the referent is initialized, so that
/// the bytes can be read and checked for validity.
pub trait InitializedBytes: Validity {}

/// Read-only aliasing: the referent does not change while the pointer lives,
/// whether or not it lies in an `UnsafeCell`. Such pointers are made only
/// from shared references to types without interior mutability, or from
/// shared byte slices.
pub enum Shared {}

/// The pointer is aligned for its referent type.
pub enum Aligned {}

/// Nothing is known about the pointer's alignment.
pub enum Unaligned {}

/// The referent's bytes may be uninitialized.
pub enum Uninit {}

/// Every byte of the referent is initialized, but the bytes need not form a
/// valid value.
pub enum Initialized {}

/// The referent is a valid value of its type.
pub enum Safe {}

impl sealed::Sealed for Shared {}
impl Aliasing for Shared {}
impl Reference for Shared {}

impl sealed::Sealed for Aligned {}
impl Alignment for Aligned {}
impl sealed::Sealed for Unaligned {}
impl Alignment for Unaligned {}

impl sealed::Sealed for Uninit {}
impl Validity for Uninit {
    const IS_SAFE: bool = false;
}
impl sealed::Sealed for Initialized {}
impl Validity for Initialized {
    const IS_SAFE: bool = false;
}
impl InitializedBytes for Initialized {}
impl sealed::Sealed for Safe {}
impl Validity for Safe {
    const IS_SAFE: bool = true;
}

/// The three invariants of a pointer, named one by one.
pub trait Invariants {
    type Aliasing: Aliasing;
    type Alignment: Alignment;
    type Validity: Validity;
}

impl<A: Aliasing, Al: Alignment, V: Validity> Invariants for (A, Al, V) {
    type Aliasing = A;
    type Alignment = Al;
    type Validity = V;
}
