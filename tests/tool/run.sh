#!/usr/bin/env bash
# Runs quarvel-expand on malformed and hostile inputs. Each must get its
# documented answer: exit status 0 with a compile error in the expansion for
# an item, 2 with a message for an unknown derive, a missing file or input
# that does not lex; never a crash (status 128 and above) or a hang.
#
# usage: run.sh path/to/quarvel-expand
set -euo pipefail

tool=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

fail() {
  echo "FAIL $1"
  sed 's/^/    /' "$work/err" | head -5
  failed=$((failed + 1))
}

# run_tool NAME EXPECTED_STATUS ARGS...: runs the tool with output in
# $work/out and $work/err; false (after reporting) on a wrong status.
run_tool() {
  local name=$1 expected=$2 status=0
  shift 2
  timeout 120 "$tool" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
  if ((status == 124)); then
    fail "$name: timed out"
  elif ((status >= 128)); then
    fail "$name: crashed with status $status"
  elif ((status != expected)); then
    fail "$name: exit status $status, expected $expected"
  else
    return 0
  fi
  return 1
}

# An item input: the expansion holds a compile error.
expect_compile_error() {
  local name=$1
  shift
  run_tool "$name" 0 "$@" || return 0
  if grep -q 'compile_error' "$work/out"; then
    passed=$((passed + 1))
  else
    fail "$name: no compile_error in the expansion"
  fi
}

# An item input under --errors: LINE is among the printed errors.
expect_error_line() {
  local name=$1 line=$2
  shift 2
  run_tool "$name" 0 --errors "$@" || return 0
  if grep -qxF -- "$line" "$work/out"; then
    passed=$((passed + 1))
  else
    fail "$name: no line '$line' in: $(head -c 300 "$work/out")"
  fi
}

# A refused invocation: status 2 and a message on stderr matching PATTERN.
expect_refusal() {
  local name=$1 pattern=$2
  shift 2
  run_tool "$name" 2 "$@" || return 0
  if grep -qE -- "$pattern" "$work/err"; then
    passed=$((passed + 1))
  else
    fail "$name: stderr does not match /$pattern/"
  fi
}

repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }
repeat_word() { local i; for ((i = 0; i < $2; i++)); do printf '%s' "$1"; done; }

# Deeply nested types. The unknown helper key makes a compile error the
# answer whether or not the parser accepts this depth.
{
  echo '#[quarvel(bogus)]'
  printf 'struct S { a: %s u8 %s }\n' "$(repeat '[' 5000)" "$(repeat_word '; 1]' 5000)"
} >"$work/deep_array.rs"
{
  echo '#[quarvel(bogus)]'
  printf 'struct S { a: %s u8 %s }\n' "$(repeat_word 'Option<' 5000)" "$(repeat '>' 5000)"
} >"$work/deep_generics.rs"
# A byte-order mark opens a file, but stands nowhere else.
printf '\xEF\xBB\xBF#[quarvel(bogus)]\nstruct S;\n' >"$work/leading_bom.rs"
printf 'struct S;\n\xEF\xBB\xBFstruct T;\n' >"$work/inner_bom.rs"
# A discriminant far beyond 128 bits: no variant can be shown to be zero.
printf '#[repr(u8)]\nenum E {\n    A = 1%s,\n}\n' "$(repeat 0 99999)" >"$work/huge_discriminant.rs"

expect_compile_error truncated_generics Immutable "$here/truncated_generics.rs"
expect_compile_error stray_tokens Immutable "$here/stray_tokens.rs"
expect_compile_error empty_standard_input Immutable
expect_compile_error huge_discriminant FromZeros "$work/huge_discriminant.rs"
expect_error_line unknown_attributes 'call_site: unknown attribute encountered: bogus' \
  Immutable "$here/unknown_attributes.rs"
expect_error_line unknown_attributes_most_traits \
  'call_site: unknown attribute encountered: bogus' \
  most_traits "$here/unknown_attributes.rs"
expect_compile_error deep_array Unaligned "$work/deep_array.rs"
expect_compile_error deep_generics ByteEq "$work/deep_generics.rs"
expect_refusal unknown_derive 'NotADerive' NotADerive "$here/stray_tokens.rs"
expect_refusal missing_file 'no_such_file' Immutable "$work/no_such_file.rs"
expect_refusal does_not_lex '^[0-9]+:[0-9]+: ' Immutable "$here/unterminated_string.rs"
expect_refusal non_identifier_character '^1:8: unknown start of token: `\\u\{20ac\}`$' \
  Immutable "$here/non_identifier_character.rs"
expect_refusal inner_bom '^2:1: unknown start of token: `\\u\{feff\}`$' \
  Immutable "$work/inner_bom.rs"
expect_error_line leading_bom 'call_site: unknown attribute encountered: bogus' \
  Immutable "$work/leading_bom.rs"
expect_refusal no_arguments 'usage'

echo "$passed passed, $failed failed"
((failed == 0))
