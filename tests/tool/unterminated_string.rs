struct S {
    a: "unterminated,
}
