//! The diagnostics runner lives in `tests/cases.rs`; its cases are the files
//! of `cases/`. This crate depends on the derive and the runtime library only
//! so that cargo builds both before the runner compiles the cases with them.
