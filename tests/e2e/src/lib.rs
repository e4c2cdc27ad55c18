//! End-to-end tests of the derives live in `tests/`: each test file derives
//! through the real compiler against the stand-in runtime library and checks
//! the result at compile time and at run time.
