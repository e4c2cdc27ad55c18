//! Support for the `IntoBytes` derive.

pub mod macro_util {}
