//! Pointers that carry their invariants in their type.
//!
//! [`PtrInner`] is a raw pointer into one live allocation; [`Ptr`] adds the
//! aliasing, alignment and validity of [`invariant`](crate::invariant) as a
//! type parameter `(A, Al, V)`, so that every operation states in its
//! signature what it needs and what it keeps. Field projection
//! ([`Ptr::project`]) and the validity check of `TryFromBytes`
//! ([`Ptr::try_into_safe`]) are built on them.
//!
//! Shared pointers are the only aliasing mode: they address bytes that do
//! not change while the pointer lives, so reading through one is always
//! sound, and copying one is as harmless as copying a shared reference.

use core::marker::PhantomData;
use core::ptr::NonNull;

use crate::invariant::{
    Aligned, Alignment, Initialized, InitializedBytes, Invariants, Safe, Shared, Unaligned, Uninit,
    Validity,
};
use crate::{FromBytes, HasField, HasTag, Immutable, ProjectField, TryFromBytes};

/// A pointer to a `T` inside one allocation that stays live for `'a`. Its
/// bytes may be unaligned, uninitialized or invalid for `T`.
pub struct PtrInner<'a, T: ?Sized> {
    ptr: NonNull<T>,
    _lifetime: PhantomData<&'a ()>,
}

impl<T: ?Sized> Clone for PtrInner<'_, T> {
    fn clone(&self) -> Self {
        *self
    }
}

impl<T: ?Sized> Copy for PtrInner<'_, T> {}

impl<'a, T: ?Sized> PtrInner<'a, T> {
    /// # Safety
    ///
    /// The `size_of_val` bytes that `ptr` addresses lie within one
    /// allocation that stays live for `'a`.
    pub(crate) unsafe fn new(ptr: NonNull<T>) -> Self {
        PtrInner {
            ptr,
            _lifetime: PhantomData,
        }
    }

    /// The raw pointer.
    pub fn as_ptr(self) -> *mut T {
        self.ptr.as_ptr()
    }

    /// A pointer to the part of the referent that the cast `C` selects.
    pub fn project<U: ?Sized, C: cast::Cast<T, U>>(self) -> PtrInner<'a, U> {
        let ptr = C::cast(self);
        // SAFETY: `Cast` promises that `ptr` addresses bytes within this
        // pointer's referent, which is not at address zero and lives for
        // `'a`.
        unsafe { PtrInner::new(NonNull::new_unchecked(ptr)) }
    }
}

pub mod cast {
    //! The ways of turning a pointer to one type into a pointer to a part of
    //! it.

    use core::marker::PhantomData;
    use core::mem::size_of;

    use super::PtrInner;
    use crate::HasField;

    /// A cast from a pointer to `Src` to a pointer to `Dst`.
    ///
    /// # Safety
    ///
    /// `cast` returns a pointer whose `size_of_val` bytes lie within the
    /// referent of `src`.
    pub unsafe trait Cast<Src: ?Sized, Dst: ?Sized> {
        fn cast(src: PtrInner<'_, Src>) -> *mut Dst;
    }

    /// Reads the start of a sized value as a type no larger than it.
    pub enum CastSized {}

    // SAFETY: `Dst` starts where `Src` does and is no larger.
    unsafe impl<Src, Dst> Cast<Src, Dst> for CastSized {
        fn cast(src: PtrInner<'_, Src>) -> *mut Dst {
            const {
                assert!(
                    size_of::<Dst>() <= size_of::<Src>(),
                    "a sized cast cannot grow its referent"
                )
            };
            src.as_ptr().cast::<Dst>()
        }
    }

    /// Views any value as the empty tuple at its address.
    pub enum CastToUnit {}

    // SAFETY: `()` has no bytes.
    unsafe impl<Src: ?Sized> Cast<Src, ()> for CastToUnit {
        fn cast(src: PtrInner<'_, Src>) -> *mut () {
            src.as_ptr().cast::<()>()
        }
    }

    /// Projects a value onto its field that `HasField` describes for the
    /// client `C`: the field with marker `F` and the given ids.
    pub struct Projection<C, F, const VARIANT_ID: i128, const FIELD_ID: i128>(PhantomData<(C, F)>);

    // SAFETY: `HasField::project` returns a pointer to a field of the value.
    unsafe impl<T, C, F, const VARIANT_ID: i128, const FIELD_ID: i128>
        Cast<T, <T as HasField<C, F, VARIANT_ID, FIELD_ID>>::Type>
        for Projection<C, F, VARIANT_ID, FIELD_ID>
    where
        T: ?Sized + HasField<C, F, VARIANT_ID, FIELD_ID>,
    {
        fn cast(src: PtrInner<'_, T>) -> *mut <T as HasField<C, F, VARIANT_ID, FIELD_ID>>::Type {
            T::project(src)
        }
    }
}

/// Proof that reading through a pointer of aliasing `A` is sound.
///
/// # Safety
///
/// No other pointer changes the referent while a pointer of aliasing `A`
/// reads it.
pub unsafe trait ReadReason<A> {}

/// The referent does not change while the pointer lives: what a shared
/// pointer guarantees.
pub enum BecauseImmutable {}

// SAFETY: a `Shared` pointer's referent does not change while it lives.
unsafe impl ReadReason<Shared> for BecauseImmutable {}

/// A cast pointer is only read, so nothing written through it can break the
/// validity of the value it was cast from.
pub enum BecauseRead {}

/// Every initialized byte pattern of the type is a valid value.
pub enum BecauseFromBytes {}

/// Proof that casting a pointer of aliasing `A` and validity `V` is sound;
/// `Validity` is what the cast pointer can still claim about its bytes.
///
/// # Safety
///
/// A cast pointer whose bytes lie within the original referent has the
/// validity `Validity`.
pub unsafe trait CastReason<A, V> {
    type Validity: Validity;
}

// SAFETY: bytes within initialized bytes are initialized, and a shared
// pointer writes nothing.
unsafe impl CastReason<Shared, Initialized> for (BecauseRead, Initialized) {
    type Validity = Initialized;
}

// SAFETY: claims nothing about the bytes.
unsafe impl CastReason<Shared, Uninit> for (BecauseRead, Uninit) {
    type Validity = Uninit;
}

// SAFETY: claims nothing about the bytes: a valid value may hold padding.
unsafe impl CastReason<Shared, Safe> for (BecauseRead, Uninit) {
    type Validity = Uninit;
}

/// Proof that the bytes of a `T` with validity `Src` have validity `Dst`.
///
/// # Safety
///
/// Every referent of type `T` with validity `Src` has validity `Dst`.
pub unsafe trait RecallReason<T: ?Sized, Src, Dst> {}

// SAFETY: initialized bytes of a `FromBytes` type are a valid value.
unsafe impl<T: ?Sized + FromBytes> RecallReason<T, Initialized, Safe>
    for (BecauseFromBytes, (Initialized, Safe))
{
}

/// A pointer to a `T` with the invariants `I`, a tuple
/// `(Aliasing, Alignment, Validity)`.
pub struct Ptr<'a, T: ?Sized, I> {
    inner: PtrInner<'a, T>,
    _invariants: PhantomData<I>,
}

/// A candidate value for a validity check: a shared pointer to initialized
/// bytes that may or may not form a valid `T`.
pub type Maybe<'a, T, Al> = Ptr<'a, T, (Shared, Al, Initialized)>;

impl<T: ?Sized, Al, V> Clone for Ptr<'_, T, (Shared, Al, V)> {
    fn clone(&self) -> Self {
        *self
    }
}

impl<T: ?Sized, Al, V> Copy for Ptr<'_, T, (Shared, Al, V)> {}

impl<'a, T: ?Sized, I: Invariants> Ptr<'a, T, I> {
    /// # Safety
    ///
    /// The referent of `inner` has the invariants `I`.
    pub(crate) unsafe fn new(inner: PtrInner<'a, T>) -> Self {
        Ptr {
            inner,
            _invariants: PhantomData,
        }
    }

    /// The raw pointer.
    pub fn as_ptr(&self) -> *mut T {
        self.inner.as_ptr()
    }

    /// The same pointer for a shorter lifetime.
    pub fn reborrow(&mut self) -> Ptr<'_, T, I> {
        Ptr {
            inner: self.inner,
            _invariants: PhantomData,
        }
    }

    /// The same pointer without any claim about its bytes.
    pub fn forget_validity(self) -> Ptr<'a, T, (I::Aliasing, I::Alignment, Uninit)> {
        // SAFETY: claims less than `I`.
        unsafe { Ptr::new(self.inner) }
    }

    /// Checks the referent's bytes with `T::is_safe` and returns the pointer
    /// as pointing to a valid `T` when they form one, or gives it back.
    /// `V` is the pointer's validity, which must promise initialized bytes;
    /// `R` proves that the bytes cannot change between the check and any
    /// later use.
    #[allow(clippy::type_complexity)]
    pub fn try_into_safe<V, R>(self) -> Result<Ptr<'a, T, (I::Aliasing, I::Alignment, Safe)>, Self>
    where
        T: TryFromBytes,
        I: Invariants<Aliasing = Shared, Validity = V>,
        V: InitializedBytes,
        R: ReadReason<I::Aliasing>,
    {
        // SAFETY: the bytes are initialized (`V`) and shared.
        let candidate: Maybe<'_, T, I::Alignment> = unsafe { Ptr::new(self.inner) };
        if T::is_safe(candidate) {
            // SAFETY: `TryFromBytes` promises that `is_safe` accepts only a
            // valid `T`, and a shared referent stays as it was checked.
            Ok(unsafe { Ptr::new(self.inner) })
        } else {
            Err(self)
        }
    }
}

impl<'a, T: ?Sized, Al: Alignment, V: Validity> Ptr<'a, T, (Shared, Al, V)> {
    /// Projects onto the field of `T` that the client `C` describes with the
    /// marker `F` and the ids `VARIANT_ID` and `FIELD_ID`. A valid enum
    /// projects only onto a field of the variant it holds: the field's
    /// `is_projectable` reads the tag and may refuse.
    #[allow(clippy::type_complexity)]
    pub fn project<C, F, const VARIANT_ID: i128, const FIELD_ID: i128>(
        &self,
    ) -> Result<
        Ptr<
            'a,
            <T as HasField<C, F, VARIANT_ID, FIELD_ID>>::Type,
            <T as ProjectField<C, F, (Shared, Al, V), VARIANT_ID, FIELD_ID>>::Invariants,
        >,
        <T as ProjectField<C, F, (Shared, Al, V), VARIANT_ID, FIELD_ID>>::Error,
    >
    where
        T: ProjectField<C, F, (Shared, Al, V), VARIANT_ID, FIELD_ID>,
    {
        if V::IS_SAFE {
            let tag = self
                .inner
                .project::<<T as HasTag<C>>::Tag, <T as HasTag<C>>::ProjectToTag>();
            // SAFETY: the tag of a valid value is valid; `HasTag` promises
            // that the tag pointer keeps this pointer's alignment.
            T::is_projectable(unsafe { Ptr::new(tag) })?;
        }
        let field = self
            .inner
            .project::<_, cast::Projection<C, F, VARIANT_ID, FIELD_ID>>();
        // SAFETY: `ProjectField` promises that the field has the invariants
        // `Invariants` whenever the projection is allowed.
        Ok(unsafe { Ptr::new(field) })
    }

    /// Views the start of the referent as a `U`, no larger than `T`. The
    /// cast pointer claims no alignment; `R` proves the cast sound and names
    /// the validity that it keeps.
    pub fn cast<U: ?Sized, C: cast::Cast<T, U>, R: CastReason<Shared, V>>(
        self,
    ) -> Ptr<'a, U, (Shared, Unaligned, R::Validity)> {
        // SAFETY: `CastReason` promises the validity of the cast bytes.
        unsafe { Ptr::new(self.inner.project::<U, C>()) }
    }

    /// The same pointer with the validity `W` that `R` proves from `V`.
    pub fn recall_validity<W: Validity, R: RecallReason<T, V, W>>(
        self,
    ) -> Ptr<'a, T, (Shared, Al, W)> {
        // SAFETY: `RecallReason` promises the validity `W`.
        unsafe { Ptr::new(self.inner) }
    }
}

impl<'a, T: ?Sized, A, Al> Ptr<'a, T, (A, Al, Safe)>
where
    (A, Al, Safe): Invariants,
{
    /// Reads the value; `R` proves the read sound for the aliasing `A`.
    pub fn read<R: ReadReason<A>>(self) -> T
    where
        T: Copy,
    {
        // SAFETY: the referent is a valid `T` that nobody changes while it is
        // read; copying a `Copy` value duplicates nothing that is owned.
        unsafe { self.as_ptr().read_unaligned() }
    }
}

impl<T: Copy, Al> Ptr<'_, T, (Shared, Al, Safe)>
where
    (Shared, Al, Safe): Invariants,
{
    /// A copy of the value.
    pub fn get(&self) -> T {
        self.read::<BecauseImmutable>()
    }
}

impl<'a, T: ?Sized + Immutable> Ptr<'a, T, (Shared, Aligned, Safe)> {
    /// A pointer to a referenced value. `Immutable` makes sure that nothing
    /// changes it while the pointer lives.
    pub fn from_ref(value: &'a T) -> Self {
        // SAFETY: a reference is aligned, valid and live for `'a`, and an
        // `Immutable` referent does not change while it is shared.
        unsafe { Ptr::new(PtrInner::new(NonNull::from(value))) }
    }

    /// The reference again.
    pub fn into_ref(self) -> &'a T {
        // SAFETY: the referent is aligned, valid, unchanging and lives for
        // `'a`.
        unsafe { &*self.as_ptr() }
    }
}

impl<'a, T> Maybe<'a, T, Unaligned> {
    /// The bytes as a candidate `T`, if there are exactly as many as a `T`
    /// has.
    pub fn from_bytes(bytes: &'a [u8]) -> Option<Self> {
        (bytes.len() == core::mem::size_of::<T>()).then(|| {
            let start = NonNull::from(bytes).cast::<T>();
            // SAFETY: the bytes of a shared slice are initialized, do not
            // change and live for `'a`.
            unsafe { Ptr::new(PtrInner::new(start)) }
        })
    }
}

impl<'a, T> Maybe<'a, T, Aligned> {
    /// The bytes as an aligned candidate `T`, if there are exactly as many
    /// as a `T` has and they start at an address aligned for `T`.
    pub fn from_aligned_bytes(bytes: &'a [u8]) -> Option<Self> {
        let unaligned = Maybe::<T, Unaligned>::from_bytes(bytes)?;
        let aligned = unaligned.as_ptr().is_aligned();
        // SAFETY: the pointer is aligned.
        aligned.then(|| unsafe { Ptr::new(unaligned.inner) })
    }
}

impl<'a, T, Al, V> Ptr<'a, [T], (Shared, Al, V)>
where
    (Shared, Al, V): Invariants,
{
    /// The number of elements.
    pub(crate) fn len(&self) -> usize {
        self.as_ptr().len()
    }

    /// A pointer to the element at `index`, which must be below the length.
    pub(crate) fn element(&self, index: usize) -> Ptr<'a, T, (Shared, Al, V)> {
        assert!(index < self.len(), "element {index} of {}", self.len());
        let start = self.inner.ptr.cast::<T>();
        // SAFETY: the element lies within the slice, at an offset that is a
        // multiple of its alignment; it has whatever the slice has.
        unsafe { Ptr::new(PtrInner::new(start.add(index))) }
    }
}

impl<'a, T, const N: usize, Al, V> Ptr<'a, [T; N], (Shared, Al, V)>
where
    (Shared, Al, V): Invariants,
{
    /// A pointer to the element at `index`, which must be below `N`.
    pub(crate) fn element(&self, index: usize) -> Ptr<'a, T, (Shared, Al, V)> {
        self.as_slice().element(index)
    }

    /// The same elements as a slice.
    fn as_slice(&self) -> Ptr<'a, [T], (Shared, Al, V)> {
        let slice = NonNull::slice_from_raw_parts(self.inner.ptr.cast::<T>(), N);
        // SAFETY: the slice has the array's bytes.
        unsafe { Ptr::new(PtrInner::new(slice)) }
    }
}
