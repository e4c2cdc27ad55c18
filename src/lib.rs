//! The derive macros of the quarvel zero-copy conversion library.
//!
//! Every macro is decided by the C++ core; each entry below hands its input
//! to the core through `bridge` and returns the core's expansion.

#![cfg_attr(quarvel_span_join, feature(proc_macro_span))]

mod bridge;

use bridge::MacroId;
use proc_macro::TokenStream;

#[proc_macro_derive(KnownLayout, attributes(quarvel))]
pub fn derive_known_layout(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::KnownLayout, input)
}

#[proc_macro_derive(Immutable, attributes(quarvel))]
pub fn derive_immutable(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::Immutable, input)
}

#[proc_macro_derive(Project, attributes(quarvel))]
pub fn derive_project(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::Project, input)
}

#[proc_macro_derive(TryFromBytes, attributes(quarvel))]
pub fn derive_try_from_bytes(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::TryFromBytes, input)
}

#[proc_macro_derive(FromZeros, attributes(quarvel))]
pub fn derive_from_zeros(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::FromZeros, input)
}

#[proc_macro_derive(FromBytes, attributes(quarvel))]
pub fn derive_from_bytes(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::FromBytes, input)
}

#[proc_macro_derive(IntoBytes, attributes(quarvel))]
pub fn derive_into_bytes(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::IntoBytes, input)
}

#[proc_macro_derive(Unaligned, attributes(quarvel))]
pub fn derive_unaligned(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::Unaligned, input)
}

#[proc_macro_derive(ByteHash, attributes(quarvel))]
pub fn derive_hash(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::ByteHash, input)
}

#[proc_macro_derive(ByteEq, attributes(quarvel))]
pub fn derive_eq(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::ByteEq, input)
}

#[proc_macro_derive(SplitAt, attributes(quarvel))]
pub fn derive_split_at(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::SplitAt, input)
}

/// Constructs an invariant whose field declaration and reference have different
/// syntax contexts, while preserving all other caller tokens.
#[proc_macro]
pub fn __test_hygienically_mixed_invariant(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::TestHygienicallyMixedInvariant, input)
}

#[proc_macro_derive(most_traits, attributes(quarvel))]
pub fn most_traits(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::MostTraits, input)
}

/// Deprecated: prefer [`FromZeros`] instead.
#[deprecated(since = "0.8.0", note = "`FromZeroes` was renamed to `FromZeros`")]
#[proc_macro_derive(FromZeroes)]
pub fn derive_from_zeroes(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::FromZeroes, input)
}

/// Deprecated: prefer [`IntoBytes`] instead.
#[deprecated(since = "0.8.0", note = "`AsBytes` was renamed to `IntoBytes`")]
#[proc_macro_derive(AsBytes)]
pub fn derive_as_bytes(input: TokenStream) -> TokenStream {
    bridge::expand(MacroId::AsBytes, input)
}
