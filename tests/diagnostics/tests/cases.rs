//! Compiles every case of `cases/` with rustc against the derive and the
//! runtime library that cargo built for this test, and compares the errors
//! that rustc reports with the case's expectations.
//!
//! A case is `cases/NAME.rs`, compiled as a library crate of edition 2021
//! with `--error-format=json`. Its first line may be a comment
//! `// rustc-flags: FLAG...` whose flags are added to the command line (for
//! example `--cfg quarvel_unstable_linux`).
//!
//! - `fail_NAME` cases must produce errors; `cases/fail_NAME.expected` lists
//!   them.
//! - `pass_NAME` cases must produce none; they have no `.expected` file,
//!   unless they check warnings (below).
//!
//! An `.expected` file holds one line per diagnostic, `POSITION: TEXT`;
//! blank lines are skipped. POSITION is `LINE:COLUMN` of the diagnostic's
//! primary span (both 1-based, as rustc counts them), `LINE:*` for any column
//! of that line, or `*` for anywhere. TEXT is the message, preceded by the
//! error code or lint name in brackets when rustc gives one (`[E0277] the
//! trait bound ...`, `[deprecated] use of ...`; this is how rustc's own errors
//! differ from those of `compile_error!`, which have no code); a
//! TEXT ending in `*` matches every text that begins with what comes before
//! the `*`. The comparison ignores order: every diagnostic must match one
//! line and every line one diagnostic. Warnings are ignored, except in a
//! case whose `.expected` has lines `warning: POSITION: TEXT`: then its
//! warnings are compared in the same way. The summary lines ("aborting due
//! to ...", "N warnings emitted") are never compared.
//!
//! All mismatches of all cases are reported together.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;
use std::thread;
use std::time::SystemTime;

const FLAGS_PREFIX: &str = "// rustc-flags:";
const WARNING_PREFIX: &str = "warning: ";

#[test]
fn diagnostics_cases() {
    let toolchain = Toolchain::locate();
    let cases_dir = Path::new(env!("CARGO_MANIFEST_DIR")).join("cases");
    let (cases, mut problems) = collect_cases(&cases_dir);
    assert!(!cases.is_empty(), "no cases in {}", cases_dir.display());

    let out_dir = env::temp_dir().join(format!("quarvel-diagnostics-{}", std::process::id()));
    fs::create_dir_all(&out_dir).expect("create the output directory");
    problems.extend(run_all(&toolchain, &cases, &out_dir));
    let _ = fs::remove_dir_all(&out_dir);

    if !problems.is_empty() {
        panic!(
            "{} of {} cases failed:\n\n{}",
            problems.len(),
            cases.len(),
            problems.join("\n\n")
        );
    }
}

/// The compiler and the two crates that every case is compiled against.
struct Toolchain {
    rustc: PathBuf,
    derive_library: PathBuf,
    runtime_library: PathBuf,
    deps_dir: PathBuf,
}

impl Toolchain {
    /// Cargo puts this test's executable into the `deps` directory that also
    /// holds the crates it was built with.
    fn locate() -> Toolchain {
        let exe = env::current_exe().expect("path of the test executable");
        let deps_dir = exe
            .parent()
            .expect("directory of the test executable")
            .to_path_buf();
        let derive_prefix = format!("{}quarvel_derive-", env::consts::DLL_PREFIX);
        Toolchain {
            rustc: env::var_os("RUSTC").map_or_else(|| "rustc".into(), PathBuf::from),
            derive_library: newest_file(&deps_dir, &derive_prefix, env::consts::DLL_SUFFIX),
            runtime_library: newest_file(&deps_dir, "libquarvel-", ".rlib"),
            deps_dir,
        }
    }
}

fn newest_file(dir: &Path, prefix: &str, suffix: &str) -> PathBuf {
    let entries = fs::read_dir(dir).unwrap_or_else(|e| panic!("{}: {e}", dir.display()));
    entries
        .filter_map(Result::ok)
        .filter(|entry| {
            let name = entry.file_name();
            let name = name.to_string_lossy();
            name.starts_with(prefix) && name.ends_with(suffix)
        })
        .max_by_key(|entry| {
            entry
                .metadata()
                .and_then(|m| m.modified())
                .unwrap_or(SystemTime::UNIX_EPOCH)
        })
        .map(|entry| entry.path())
        .unwrap_or_else(|| panic!("no {prefix}*{suffix} in {}", dir.display()))
}

struct Case {
    name: String,
    source: PathBuf,
    expected: Option<PathBuf>,
}

impl Case {
    fn must_fail(&self) -> bool {
        self.name.starts_with("fail_")
    }
}

/// The cases of `dir` in name order, and the problems of the directory's
/// layout itself (a badly named case, an expectation without its case).
fn collect_cases(dir: &Path) -> (Vec<Case>, Vec<String>) {
    let mut cases = Vec::new();
    let mut problems = Vec::new();
    let entries = fs::read_dir(dir).unwrap_or_else(|e| panic!("{}: {e}", dir.display()));
    let mut paths: Vec<PathBuf> = entries.filter_map(|e| e.ok().map(|e| e.path())).collect();
    paths.sort();
    for path in paths {
        let Some(name) = path.file_stem().map(|s| s.to_string_lossy().into_owned()) else {
            continue;
        };
        match path.extension().and_then(|e| e.to_str()) {
            Some("rs") => {
                if !name.starts_with("fail_") && !name.starts_with("pass_") {
                    problems.push(format!(
                        "{name}: a case's name must begin with fail_ or pass_"
                    ));
                    continue;
                }
                let expected = path.with_extension("expected");
                cases.push(Case {
                    name,
                    expected: expected.exists().then_some(expected),
                    source: path,
                });
            }
            Some("expected") if !path.with_extension("rs").exists() => {
                problems.push(format!("{name}.expected has no case {name}.rs"));
            }
            _ => {}
        }
    }
    (cases, problems)
}

/// Runs the cases on all cores and returns one report per failed case, in
/// case order.
fn run_all(toolchain: &Toolchain, cases: &[Case], out_dir: &Path) -> Vec<String> {
    let next = AtomicUsize::new(0);
    let reports = Mutex::new(Vec::new());
    let workers = thread::available_parallelism().map_or(4, |n| n.get());
    thread::scope(|scope| {
        for _ in 0..workers {
            scope.spawn(|| loop {
                let index = next.fetch_add(1, Ordering::Relaxed);
                let Some(case) = cases.get(index) else { break };
                if let Err(report) = run_case(toolchain, case, out_dir) {
                    reports.lock().unwrap().push((index, report));
                }
            });
        }
    });
    let mut reports = reports.into_inner().unwrap();
    reports.sort_by_key(|(index, _)| *index);
    reports.into_iter().map(|(_, report)| report).collect()
}

fn run_case(toolchain: &Toolchain, case: &Case, out_dir: &Path) -> Result<(), String> {
    let source = fs::read_to_string(&case.source).map_err(|e| format!("{}: {e}", case.name))?;
    let expectation = match &case.expected {
        Some(path) => {
            let text = fs::read_to_string(path).map_err(|e| format!("{}: {e}", case.name))?;
            Expectation::parse(&text).map_err(|e| format!("{}.expected: {e}", case.name))?
        }
        None => Expectation::default(),
    };
    if case.must_fail() && expectation.errors.is_empty() {
        return Err(format!(
            "{}: a fail_ case needs expected errors in {}.expected",
            case.name, case.name
        ));
    }
    if !case.must_fail() && !expectation.errors.is_empty() {
        return Err(format!("{}: a pass_ case cannot expect errors", case.name));
    }

    let compiled = compile(toolchain, case, &flags_of(&source), out_dir)?;
    let mut mismatches = compare("error", &expectation.errors, &compiled.errors);
    if expectation.checks_warnings {
        mismatches.extend(compare(
            "warning",
            &expectation.warnings,
            &compiled.warnings,
        ));
    }
    if compiled.errors.is_empty() && !compiled.succeeded {
        mismatches.push(format!(
            "rustc failed without an error diagnostic:\n{}",
            compiled.stderr
        ));
    }
    if mismatches.is_empty() {
        return Ok(());
    }
    let mut report = format!("{}:", case.name);
    for line in mismatches {
        report.push_str("\n  ");
        report.push_str(&line);
    }
    report.push_str("\n  errors reported:");
    for diagnostic in &compiled.errors {
        report.push_str("\n    ");
        report.push_str(&diagnostic.render());
    }
    if expectation.checks_warnings {
        report.push_str("\n  warnings reported:");
        for diagnostic in &compiled.warnings {
            report.push_str("\n    ");
            report.push_str(&diagnostic.render());
        }
    }
    Err(report)
}

/// The extra rustc flags of a case's first line.
fn flags_of(source: &str) -> Vec<String> {
    let first_line = source.lines().next().unwrap_or("");
    match first_line.strip_prefix(FLAGS_PREFIX) {
        Some(flags) => flags.split_whitespace().map(str::to_owned).collect(),
        None => Vec::new(),
    }
}

/// One diagnostic as the cases see it.
#[derive(Clone, Debug)]
struct Diagnostic {
    /// `LINE:COLUMN` in the case file, `FILE:LINE:COLUMN` in another file,
    /// or `-` without a primary span.
    position: Position,
    code: Option<String>,
    message: String,
}

#[derive(Clone, Debug)]
enum Position {
    InCase { line: u64, column: u64 },
    Elsewhere(String),
    None,
}

impl Diagnostic {
    fn text(&self) -> String {
        match &self.code {
            Some(code) => format!("[{code}] {}", self.message),
            None => self.message.clone(),
        }
    }

    fn render(&self) -> String {
        let position = match &self.position {
            Position::InCase { line, column } => format!("{line}:{column}"),
            Position::Elsewhere(place) => place.clone(),
            Position::None => "-".to_owned(),
        };
        format!("{position}: {}", self.text())
    }
}

/// One line of an `.expected` file.
#[derive(Debug)]
struct Pattern {
    line: Option<u64>,
    column: Option<u64>,
    text: String,
}

impl Pattern {
    fn parse(line: &str) -> Result<Pattern, String> {
        let (position, text) = line
            .split_once(": ")
            .ok_or_else(|| format!("`{line}` is not `POSITION: TEXT`"))?;
        let bad = || format!("`{position}` is not LINE:COLUMN, LINE:* or *");
        let (line_number, column) = match position {
            "*" => (None, None),
            _ => {
                let (line_part, column_part) = position.split_once(':').ok_or_else(bad)?;
                let line_number = line_part.parse().map_err(|_| bad())?;
                let column = match column_part {
                    "*" => None,
                    _ => Some(column_part.parse().map_err(|_| bad())?),
                };
                (Some(line_number), column)
            }
        };
        Ok(Pattern {
            line: line_number,
            column,
            text: text.to_owned(),
        })
    }

    /// How little of a diagnostic the pattern pins down: a known position
    /// counts most, then a known line, then a whole text, then a longer text
    /// prefix.
    fn vagueness(&self) -> (u8, std::cmp::Reverse<usize>) {
        let text_is_open = u8::from(self.text.ends_with('*'));
        let position = match (self.line, self.column) {
            (Some(_), Some(_)) => 0,
            (Some(_), None) => 2,
            (None, _) => 4,
        };
        (position + text_is_open, std::cmp::Reverse(self.text.len()))
    }

    fn matches(&self, diagnostic: &Diagnostic) -> bool {
        let position_matches = match (&diagnostic.position, self.line) {
            (_, None) => true,
            (Position::InCase { line, column }, Some(expected_line)) => {
                *line == expected_line && self.column.is_none_or(|c| c == *column)
            }
            _ => false,
        };
        let text = diagnostic.text();
        let text_matches = match self.text.strip_suffix('*') {
            Some(prefix) => text.starts_with(prefix),
            None => text == self.text,
        };
        position_matches && text_matches
    }

    fn render(&self) -> String {
        let position = match (self.line, self.column) {
            (None, _) => "*".to_owned(),
            (Some(line), None) => format!("{line}:*"),
            (Some(line), Some(column)) => format!("{line}:{column}"),
        };
        format!("{position}: {}", self.text)
    }
}

#[derive(Default)]
struct Expectation {
    errors: Vec<Pattern>,
    warnings: Vec<Pattern>,
    checks_warnings: bool,
}

impl Expectation {
    fn parse(text: &str) -> Result<Expectation, String> {
        let mut expectation = Expectation::default();
        for line in text.lines().map(str::trim_end).filter(|l| !l.is_empty()) {
            match line.strip_prefix(WARNING_PREFIX) {
                Some(rest) => {
                    expectation.checks_warnings = true;
                    expectation.warnings.push(Pattern::parse(rest)?);
                }
                None => expectation.errors.push(Pattern::parse(line)?),
            }
        }
        Ok(expectation)
    }
}

/// Pairs patterns with diagnostics, the most precise patterns first so that
/// a vague one cannot take a diagnostic that a precise one needs, and
/// describes what is left over on either side.
fn compare(kind: &str, patterns: &[Pattern], diagnostics: &[Diagnostic]) -> Vec<String> {
    let mut unmatched: Vec<&Diagnostic> = diagnostics.iter().collect();
    let mut missing = Vec::new();
    let mut ordered: Vec<&Pattern> = patterns.iter().collect();
    ordered.sort_by_key(|p| p.vagueness());
    for pattern in ordered {
        match unmatched.iter().position(|d| pattern.matches(d)) {
            Some(index) => {
                unmatched.remove(index);
            }
            None => missing.push(format!("missing {kind}: {}", pattern.render())),
        }
    }
    missing.extend(
        unmatched
            .into_iter()
            .map(|d| format!("unexpected {kind}: {}", d.render())),
    );
    missing
}

struct Compiled {
    succeeded: bool,
    errors: Vec<Diagnostic>,
    warnings: Vec<Diagnostic>,
    stderr: String,
}

fn compile(
    toolchain: &Toolchain,
    case: &Case,
    flags: &[String],
    out_dir: &Path,
) -> Result<Compiled, String> {
    let mut derive_extern = std::ffi::OsString::from("quarvel_derive=");
    derive_extern.push(&toolchain.derive_library);
    let mut runtime_extern = std::ffi::OsString::from("quarvel=");
    runtime_extern.push(&toolchain.runtime_library);
    let mut dependency_dir = std::ffi::OsString::from("dependency=");
    dependency_dir.push(&toolchain.deps_dir);

    let output = Command::new(&toolchain.rustc)
        .args([
            "--edition",
            "2021",
            "--crate-type",
            "lib",
            "--error-format=json",
        ])
        .args(["--crate-name", &case.name, "--emit=metadata", "-o"])
        .arg(out_dir.join(format!("lib{}.rmeta", case.name)))
        .arg("--extern")
        .arg(derive_extern)
        .arg("--extern")
        .arg(runtime_extern)
        .arg("-L")
        .arg(dependency_dir)
        .args(flags)
        .arg(&case.source)
        .output()
        .map_err(|e| {
            format!(
                "{}: cannot run {}: {e}",
                case.name,
                toolchain.rustc.display()
            )
        })?;

    let stderr = String::from_utf8_lossy(&output.stderr).into_owned();
    let mut compiled = Compiled {
        succeeded: output.status.success(),
        errors: Vec::new(),
        warnings: Vec::new(),
        stderr: String::new(),
    };
    for line in stderr.lines().filter(|l| l.starts_with('{')) {
        let value = json::parse(line)
            .map_err(|e| format!("{}: bad rustc JSON ({e}): {line}", case.name))?;
        let Some(level) = value.get("level").and_then(json::Value::as_str) else {
            continue;
        };
        let Some(diagnostic) = diagnostic_of(&value, &case.source) else {
            continue;
        };
        if level.starts_with("error") {
            compiled.errors.push(diagnostic);
        } else if level == "warning" {
            compiled.warnings.push(diagnostic);
        }
    }
    compiled.stderr = stderr;
    Ok(compiled)
}

/// The diagnostic that a JSON message describes, or none for the summaries.
fn diagnostic_of(value: &json::Value, case_file: &Path) -> Option<Diagnostic> {
    let message = value.get("message")?.as_str()?.to_owned();
    let spans = value
        .get("spans")
        .and_then(json::Value::as_array)
        .unwrap_or(&[]);
    if spans.is_empty() && is_summary(&message) {
        return None;
    }
    let code = value
        .get("code")
        .and_then(|c| c.get("code"))
        .and_then(json::Value::as_str)
        .map(str::to_owned);
    let primary = spans
        .iter()
        .find(|s| s.get("is_primary").and_then(json::Value::as_bool) == Some(true));
    let position = match primary {
        None => Position::None,
        Some(span) => {
            let file = span
                .get("file_name")
                .and_then(json::Value::as_str)
                .unwrap_or("");
            let line = span
                .get("line_start")
                .and_then(json::Value::as_u64)
                .unwrap_or(0);
            let column = span
                .get("column_start")
                .and_then(json::Value::as_u64)
                .unwrap_or(0);
            if Path::new(file) == case_file {
                Position::InCase { line, column }
            } else {
                Position::Elsewhere(format!("{file}:{line}:{column}"))
            }
        }
    };
    Some(Diagnostic {
        position,
        code,
        message,
    })
}

fn is_summary(message: &str) -> bool {
    message.starts_with("aborting due to")
        || message.ends_with("warning emitted")
        || message.ends_with("warnings emitted")
}

/// Just enough JSON to read rustc's diagnostics.
mod json {
    #[derive(Debug)]
    pub enum Value {
        Null,
        Bool(bool),
        Number(f64),
        String(String),
        Array(Vec<Value>),
        Object(Vec<(String, Value)>),
    }

    impl Value {
        pub fn get(&self, key: &str) -> Option<&Value> {
            match self {
                Value::Object(members) => members.iter().find(|(k, _)| k == key).map(|(_, v)| v),
                _ => None,
            }
        }

        pub fn as_str(&self) -> Option<&str> {
            match self {
                Value::String(s) => Some(s),
                _ => None,
            }
        }

        pub fn as_bool(&self) -> Option<bool> {
            match self {
                Value::Bool(b) => Some(*b),
                _ => None,
            }
        }

        pub fn as_u64(&self) -> Option<u64> {
            match self {
                Value::Number(n) if *n >= 0.0 && n.fract() == 0.0 => Some(*n as u64),
                _ => None,
            }
        }

        pub fn as_array(&self) -> Option<&[Value]> {
            match self {
                Value::Array(items) => Some(items),
                _ => None,
            }
        }
    }

    pub fn parse(text: &str) -> Result<Value, String> {
        let mut parser = Parser {
            bytes: text.as_bytes(),
            pos: 0,
        };
        let value = parser.value()?;
        parser.skip_whitespace();
        if parser.pos != parser.bytes.len() {
            return Err(format!("trailing characters at {}", parser.pos));
        }
        Ok(value)
    }

    struct Parser<'a> {
        bytes: &'a [u8],
        pos: usize,
    }

    impl Parser<'_> {
        fn skip_whitespace(&mut self) {
            while matches!(self.bytes.get(self.pos), Some(b' ' | b'\t' | b'\n' | b'\r')) {
                self.pos += 1;
            }
        }

        fn peek(&mut self) -> Option<u8> {
            self.skip_whitespace();
            self.bytes.get(self.pos).copied()
        }

        fn expect(&mut self, byte: u8) -> Result<(), String> {
            if self.peek() == Some(byte) {
                self.pos += 1;
                Ok(())
            } else {
                Err(format!("expected `{}` at {}", byte as char, self.pos))
            }
        }

        fn literal(&mut self, word: &str, value: Value) -> Result<Value, String> {
            if self.bytes[self.pos..].starts_with(word.as_bytes()) {
                self.pos += word.len();
                Ok(value)
            } else {
                Err(format!("unexpected character at {}", self.pos))
            }
        }

        fn value(&mut self) -> Result<Value, String> {
            match self.peek() {
                Some(b'{') => self.object(),
                Some(b'[') => self.array(),
                Some(b'"') => self.string().map(Value::String),
                Some(b't') => self.literal("true", Value::Bool(true)),
                Some(b'f') => self.literal("false", Value::Bool(false)),
                Some(b'n') => self.literal("null", Value::Null),
                Some(b'-' | b'0'..=b'9') => self.number(),
                _ => Err(format!("unexpected character at {}", self.pos)),
            }
        }

        fn object(&mut self) -> Result<Value, String> {
            self.expect(b'{')?;
            let mut members = Vec::new();
            if self.peek() == Some(b'}') {
                self.pos += 1;
                return Ok(Value::Object(members));
            }
            loop {
                if self.peek() != Some(b'"') {
                    return Err(format!("expected a key at {}", self.pos));
                }
                let key = self.string()?;
                self.expect(b':')?;
                members.push((key, self.value()?));
                match self.peek() {
                    Some(b',') => self.pos += 1,
                    Some(b'}') => {
                        self.pos += 1;
                        return Ok(Value::Object(members));
                    }
                    _ => return Err(format!("expected `,` or `}}` at {}", self.pos)),
                }
            }
        }

        fn array(&mut self) -> Result<Value, String> {
            self.expect(b'[')?;
            let mut items = Vec::new();
            if self.peek() == Some(b']') {
                self.pos += 1;
                return Ok(Value::Array(items));
            }
            loop {
                items.push(self.value()?);
                match self.peek() {
                    Some(b',') => self.pos += 1,
                    Some(b']') => {
                        self.pos += 1;
                        return Ok(Value::Array(items));
                    }
                    _ => return Err(format!("expected `,` or `]` at {}", self.pos)),
                }
            }
        }

        fn number(&mut self) -> Result<Value, String> {
            let start = self.pos;
            while matches!(
                self.bytes.get(self.pos),
                Some(b'-' | b'+' | b'.' | b'e' | b'E' | b'0'..=b'9')
            ) {
                self.pos += 1;
            }
            let text = std::str::from_utf8(&self.bytes[start..self.pos]).unwrap_or("");
            text.parse()
                .map(Value::Number)
                .map_err(|_| format!("bad number at {start}"))
        }

        fn string(&mut self) -> Result<String, String> {
            self.expect(b'"')?;
            let mut out = String::new();
            loop {
                let start = self.pos;
                while !matches!(self.bytes.get(self.pos), None | Some(b'"' | b'\\')) {
                    self.pos += 1;
                }
                // The input is a `&str` and `"` and `\` are ASCII, so the run
                // ends on a character boundary.
                out.push_str(std::str::from_utf8(&self.bytes[start..self.pos]).unwrap_or(""));
                match self.bytes.get(self.pos) {
                    None => return Err("unterminated string".to_owned()),
                    Some(b'"') => {
                        self.pos += 1;
                        return Ok(out);
                    }
                    Some(_) => {
                        self.pos += 1;
                        self.escape(&mut out)?;
                    }
                }
            }
        }

        fn escape(&mut self, out: &mut String) -> Result<(), String> {
            let Some(&byte) = self.bytes.get(self.pos) else {
                return Err("unterminated escape".to_owned());
            };
            self.pos += 1;
            let simple = match byte {
                b'"' => '"',
                b'\\' => '\\',
                b'/' => '/',
                b'b' => '\u{8}',
                b'f' => '\u{c}',
                b'n' => '\n',
                b'r' => '\r',
                b't' => '\t',
                b'u' => {
                    let unit = self.hex4()?;
                    let code = if (0xd800..0xdc00).contains(&unit)
                        && self.bytes[self.pos..].starts_with(b"\\u")
                    {
                        self.pos += 2;
                        let low = self.hex4()?;
                        0x10000 + ((unit - 0xd800) << 10) + (low.wrapping_sub(0xdc00) & 0x3ff)
                    } else {
                        unit
                    };
                    char::from_u32(code).unwrap_or('\u{fffd}')
                }
                _ => return Err(format!("bad escape at {}", self.pos)),
            };
            out.push(simple);
            Ok(())
        }

        fn hex4(&mut self) -> Result<u32, String> {
            let digits = self
                .bytes
                .get(self.pos..self.pos + 4)
                .and_then(|d| std::str::from_utf8(d).ok())
                .and_then(|d| u32::from_str_radix(d, 16).ok())
                .ok_or_else(|| format!("bad \\u escape at {}", self.pos))?;
            self.pos += 4;
            Ok(digits)
        }
    }
}
