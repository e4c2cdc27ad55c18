#!/usr/bin/env python3
"""Writes the seed corpus of the source-text fuzz target from the test inputs.

    make_corpus.py REPO_DIR OUT_DIR

A seed is one byte choosing the macro (its registration number minus one)
followed by one item's source text. The items come from

  - the Rust tests (`tests/**/*.rs`): every item under a `#[derive(...)]`
    that names one of the registered macros, without that attribute, once
    for each such macro;
  - the C++ tests (`tests/cpp/*.cc`): every string literal (adjacent ones
    joined) that holds `struct`, `enum` or `union`, for the macro named
    last before it in the file.

Each item is also given to one more macro, in turn, so that every macro sees
every kind of item. Files are named after a hash of their content.
"""

import hashlib
import pathlib
import re
import sys

ITEM_WORDS = re.compile(r"\b(struct|enum|union)\b")


def registered_macros(repo):
    """The macro names in registration order, read from the entry."""
    entry = (repo / "cpp" / "entry.cc").read_text(encoding="utf-8")
    names = re.findall(r'\{MacroId::\w+,\s*"(\w+)"', entry)
    if not names:
        sys.exit("make_corpus.py: no registrations found in cpp/entry.cc")
    return names


# --- Rust sources -----------------------------------------------------------


def skip_string(text, i):
    """The index after the string literal (plain or raw) starting at i."""
    raw = re.match(r'r(#*)"', text[i:])
    if raw:
        end = text.find('"' + raw.group(1), i + len(raw.group(0)))
        return len(text) if end < 0 else end + 1 + len(raw.group(1))
    i += 1
    while i < len(text) and text[i] != '"':
        i += 2 if text[i] == "\\" else 1
    return i + 1


def skip_quote(text, i):
    """The index after a character literal at i, or after the `'` of a
    lifetime."""
    char = re.match(r"'(\\(u\{[0-9a-fA-F]*\}|x..|.)|[^\\'])'", text[i:])
    return i + len(char.group(0)) if char else i + 1


def item_end(text, i):
    """The index after the item starting at i: its `;` or its body's `}`."""
    depth = 0
    while i < len(text):
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            if i < 0:
                return len(text)
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i)
            if end < 0:
                return len(text)
            i = end + 2
            continue
        if c == '"' or re.match(r'r#*"', text[i:i + 8]):
            i = skip_string(text, i)
            continue
        if c == "'":
            i = skip_quote(text, i)
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0 and c == "}":
                return i + 1
        elif c == ";" and depth == 0:
            return i + 1
        i += 1
    return len(text)


DERIVE = re.compile(r"^[ \t]*#\[derive\(([^)]*)\)\][ \t]*\n", re.M)


def rust_items(text, macros):
    """(macro names, item text) for each derived item of a Rust source."""
    for match in DERIVE.finditer(text):
        paths = [p.strip() for p in match.group(1).split(",")]
        names = [p.rsplit("::", 1)[-1] for p in paths if p]
        ours = [n for n in names if n in macros]
        if ours:
            yield ours, text[match.end():item_end(text, match.end())]


# --- C++ sources ------------------------------------------------------------

CPP_LITERAL = re.compile(r'R"([^(\s]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"',
                         re.S)
SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\",
                  '"': '"', "'": "'", "?": "?"}


def unescape(body):
    def replace(m):
        code = m.group(1)
        if code[0] == "x":
            # A byte beyond ASCII stays that byte (see `surrogateescape`).
            value = int(code[1:], 16)
            return chr(value if value < 0x80 else 0xDC00 + value)
        return SIMPLE_ESCAPES.get(code, "\\" + code)

    return re.sub(r"\\(x[0-9a-fA-F]{1,2}|.)", replace, body)


def cpp_literals(text):
    """(start offset, value) of each string literal, adjacent ones joined."""
    joined = []
    last_end = -1
    for m in CPP_LITERAL.finditer(text):
        value = m.group(2) if m.group(2) is not None else unescape(m.group(3))
        if joined and text[last_end:m.start()].strip() == "":
            joined[-1] = (joined[-1][0], joined[-1][1] + value)
        else:
            joined.append((m.start(), value))
        last_end = m.end()
    return joined


def cpp_items(text, macros):
    """(macro names, item text) for each item-like literal of a C++ test."""
    named = [(m.start(), m.group(1))
             for m in re.finditer(r'"(\w+)"', text) if m.group(1) in macros]
    for start, value in cpp_literals(text):
        if not ITEM_WORDS.search(value):
            continue
        before = [name for pos, name in named if pos < start]
        yield before[-1:], value


# --- Output -----------------------------------------------------------------


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_corpus.py REPO_DIR OUT_DIR")
    repo = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    macros = registered_macros(repo)
    items = []
    for path in sorted((repo / "tests").rglob("*.rs")):
        if "target" not in path.relative_to(repo).parts:
            items += rust_items(path.read_text(encoding="utf-8"), macros)
    for path in sorted((repo / "tests" / "cpp").glob("*.cc")):
        items += cpp_items(path.read_text(encoding="utf-8"), macros)

    seeds = set()
    for turn, (names, item) in enumerate(items):
        choices = {macros.index(n) for n in names} | {turn % len(macros)}
        data = item.encode("utf-8", "surrogateescape")
        seeds.update(bytes([choice]) + data for choice in choices)
    for seed in seeds:
        name = hashlib.sha1(seed).hexdigest()[:16]
        (out / name).write_bytes(seed)
    print(f"{len(seeds)} seeds from {len(items)} items written to {out}")


if __name__ == "__main__":
    main()
