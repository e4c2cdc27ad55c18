/// Documented.
#[serde(rename = "s")]
#[quarvel(bogus)]
struct S {
    #[other(attribute)]
    a: u8,
}
