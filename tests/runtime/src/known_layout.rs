//! `KnownLayout`: layouts of possibly unsized types.

pub mod macro_util {}
