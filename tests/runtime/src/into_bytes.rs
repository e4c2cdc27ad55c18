//! Support for the `IntoBytes` derive.

pub mod macro_util {
    /// Names its own type: a bound `E: Identity<Type = T>` holds exactly when
    /// `E` is `T`, which is how generated code requires every field of a
    /// struct to have the element type `T`.
    pub trait Identity {
        type Type: ?Sized;
    }

    impl<T: ?Sized> Identity for T {
        type Type = T;
    }
}
