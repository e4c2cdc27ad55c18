// `on_error` is experimental: without the cfg every derive that builds an
// implementation also emits the gate's `compile_error!`. Its tokens carry
// the span of the `on_error` key, but its path begins with the runtime path,
// and rustc reports a macro call where the call's first token is: at the
// derive for the default `::quarvel`, which stands at the call site.
use quarvel_derive::{Immutable, SplitAt, Unaligned};

#[derive(Immutable)]
#[quarvel(on_error = "fail")]
struct Fail(u8);

#[derive(Immutable, Unaligned)]
#[quarvel(on_error = "skip")]
#[repr(C)]
struct SkipTwoDerives(u8);

// A refusal skipped leaves only the gate.
#[derive(SplitAt)]
#[quarvel(on_error = "skip")]
enum SkippedRefusal {
    A,
}

// A runtime path written by the user carries the literal's span, so the
// call now covers the source from the `on_error` key to the literal: the
// error is reported at the key.
#[derive(Immutable)]
#[quarvel(on_error = "fail", crate = "::quarvel")]
struct KeyBeforePath(u8);

// The last `on_error` wins, and the gate carries its span.
#[derive(Immutable)]
#[quarvel(on_error = "skip", crate = "::quarvel", on_error = "fail")]
struct Repeated(u8);
