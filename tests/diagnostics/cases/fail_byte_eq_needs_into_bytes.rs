// The whole requirement of `ByteEq` and `ByteHash` is the bound on `Self`;
// a type without `IntoBytes` fails it, at each derive (rustc reports the
// equal errors of `PartialEq` and `Eq` once).
use quarvel_derive::{ByteEq, ByteHash};

#[derive(ByteEq, ByteHash)]
struct NotBytes(u8);

unsafe impl quarvel::Immutable for NotBytes {
    fn only_derive_is_allowed_to_implement_this_trait() {}
}
