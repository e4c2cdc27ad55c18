//! Builds the C++ core (every `.cc` file under `cpp/`) into a static library
//! and links it, with the C++ standard library, into the proc-macro crate.
//!
//! The tools are chosen the way Rust's C/C++ build tooling does it. Each
//! setting below is read from the first of these variables that is set:
//! `NAME_<target>` (the target triple as written, then with `_` for `-`),
//! `HOST_NAME` (`TARGET_NAME` when cross-compiling), then `NAME`.
//!
//! - `CXX`: the C++ compiler; by default `c++`, `clang++` on Apple and the
//!   BSDs, `cl` for MSVC targets. A compiler named `cl` or `clang-cl` gets
//!   MSVC-style options.
//! - `CXXFLAGS`: more compiler options, split on whitespace and passed after
//!   the build's own so that they override them (`CXXFLAGS=-O0`).
//! - `AR`: the archiver; by default `ar`, `lib.exe` for MSVC targets.
//! - `CXXSTDLIB`: the C++ standard library to link, empty for none; by
//!   default the one that a `-stdlib=` option selects, else `c++` on Apple
//!   and the BSDs, `stdc++` on other Unix targets and none for MSVC.
//!
//! The core is optimised at cargo's `OPT_LEVEL` but at least at level 2:
//! a proc-macro is a host build that cargo leaves unoptimised by default,
//! and an unoptimised core makes every expansion in every debug build
//! slower. Debug information follows `DEBUG`. At most `NUM_JOBS` compilers
//! run at once.
//!
//! The sources are compiled in a few bundles: files in `OUT_DIR` that
//! include several sources each, so that the standard headers and the
//! templates that every source uses are compiled a few times instead of
//! once per source.
//!
//! Before the real compiles, or beside them, a small C++20 file is compiled
//! with the same command, so that a missing, rejecting or too old compiler
//! gives one message that says what to change. Bundles, objects and the compiler's
//! dependency files stay in `OUT_DIR`: a change recompiles only the bundles
//! that it touches, and a change of compiler, options, standard library or
//! target recompiles all of them.

use std::env::{self, VarError};
use std::ffi::OsString;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Output};
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;
use std::thread;
use std::time::SystemTime;

const SOURCE_DIR: &str = "cpp";
const LIBRARY: &str = "quarvel_core";
/// Shown when no usable compiler is found.
const KNOWN_COMPILERS: &str = "Tested: g++ 12, and clang 14 with libstdc++ or libc++. \
Expected to work (untested): g++ 10 or newer, clang 12 or newer, Apple clang 13 or newer, \
MSVC 19.29 or newer.";
/// Compiled before the core: it uses the C++20 features that the core
/// relies on and that older compilers lack.
const PROBE_SOURCE: &str = r#"#include <compare>
#include <concepts>
#include <cstddef>
#include <span>
#include <string_view>

template <typename T>
concept Measurable = requires(const T& value) {
  { value.size() } -> std::convertible_to<std::size_t>;
};

struct Version {
  int major = 0;
  int minor = 0;
  auto operator<=>(const Version&) const = default;
  bool operator==(const Version&) const = default;
};

template <Measurable T>
constexpr bool is_short(const T& value) { return value.size() < 8; }

constexpr int first_or_zero(std::span<const int> values) {
  return values.empty() ? 0 : values[0];
}

constexpr int values[] = {3, 4};
static_assert(Version{.major = 1, .minor = 2} < Version{.major = 1, .minor = 3});
static_assert(Version{.major = 2} == Version{.major = 2, .minor = 0});
static_assert(std::string_view("quarvel").starts_with("qu"));
static_assert(is_short(std::string_view("core")));
static_assert(first_or_zero(values) == 3);
"#;

fn main() {
    println!("cargo:rerun-if-changed={SOURCE_DIR}");
    println!("cargo::rustc-check-cfg=cfg(quarvel_span_join)");
    if rustc_is_nightly() {
        println!("cargo:rustc-cfg=quarvel_span_join");
    }

    let out_dir = PathBuf::from(cargo_var("OUT_DIR"));
    let target = Target::from_cargo();
    let compiler = Compiler::for_target(&target);
    let stdlib = standard_library(&target, &compiler.flags);

    let sources = Sources::collect(Path::new(SOURCE_DIR));
    let obj_dir = out_dir.join("obj");
    forget_objects_if_build_changed(&obj_dir, &target, &compiler, stdlib.as_deref());
    let bundles = write_bundles(&sources.sources, &obj_dir);
    let objects = compile_all(&compiler, &bundles, &sources.headers, &out_dir);
    archive(&target, &objects, &out_dir);

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static={LIBRARY}");
    if let Some(stdlib) = stdlib {
        println!("cargo:rustc-link-lib=dylib={stdlib}");
    }
}

/// Nightly and locally built compilers have `Span::join`.
fn rustc_is_nightly() -> bool {
    let rustc = env::var_os("RUSTC").unwrap_or_else(|| "rustc".into());
    let Ok(output) = Command::new(rustc).arg("-vV").output() else {
        return false;
    };
    String::from_utf8_lossy(&output.stdout)
        .lines()
        .filter_map(|line| line.strip_prefix("release:"))
        .any(|release| release.contains("-nightly") || release.contains("-dev"))
}

/// The platform that the core is built for, as cargo describes it.
struct Target {
    triple: String,
    host: String,
    os: String,
    env: String,
    vendor: String,
    crt_static: bool,
}

impl Target {
    fn from_cargo() -> Target {
        Target {
            triple: cargo_var("TARGET"),
            host: cargo_var("HOST"),
            os: cargo_var("CARGO_CFG_TARGET_OS"),
            env: env_string("CARGO_CFG_TARGET_ENV").unwrap_or_default(),
            vendor: env_string("CARGO_CFG_TARGET_VENDOR").unwrap_or_default(),
            crt_static: env_string("CARGO_CFG_TARGET_FEATURE")
                .is_some_and(|features| features.split(',').any(|f| f == "crt-static")),
        }
    }

    fn is_msvc(&self) -> bool {
        self.env == "msvc"
    }

    fn is_windows(&self) -> bool {
        self.os == "windows"
    }

    /// Apple and the BSDs ship clang and libc++ as their system compiler.
    fn is_clang_platform(&self) -> bool {
        self.vendor == "apple"
            || matches!(
                self.os.as_str(),
                "freebsd" | "openbsd" | "netbsd" | "dragonfly"
            )
    }
}

/// A value read from the environment, or a default.
struct Setting {
    value: String,
    /// The variable that the value came from; `None` for the default.
    variable: Option<String>,
}

impl Setting {
    fn default(value: &str) -> Setting {
        Setting {
            value: value.to_string(),
            variable: None,
        }
    }

    /// Says where the value came from: `compiler from CXX`, or
    /// `default compiler`.
    fn origin(&self, what: &str) -> String {
        match &self.variable {
            Some(variable) => format!("{what} from {variable}"),
            None => format!("default {what}"),
        }
    }
}

/// Reads the first of `NAME_<target>`, `NAME_<target with underscores>`,
/// `HOST_NAME` (`TARGET_NAME` when cross-compiling) and `NAME` that is set.
/// Cargo reruns the build when any variable read here changes.
fn tool_setting(target: &Target, name: &str) -> Option<Setting> {
    let kind = if target.triple == target.host {
        "HOST"
    } else {
        "TARGET"
    };
    let variables = [
        format!("{name}_{}", target.triple),
        format!("{name}_{}", target.triple.replace('-', "_")),
        format!("{kind}_{name}"),
        name.to_string(),
    ];
    variables.into_iter().find_map(|variable| {
        println!("cargo:rerun-if-env-changed={variable}");
        let value = env_string(&variable)?;
        Some(Setting {
            value,
            variable: Some(variable),
        })
    })
}

/// A variable that cargo always sets for build scripts.
fn cargo_var(name: &str) -> String {
    env_string(name).unwrap_or_else(|| fail(&format!("cargo did not set {name}")))
}

fn env_string(name: &str) -> Option<String> {
    match env::var(name) {
        Ok(value) => Some(value),
        Err(VarError::NotPresent) => None,
        Err(VarError::NotUnicode(_)) => fail(&format!("{name} is not valid Unicode")),
    }
}

/// How a compiler or archiver takes its options.
#[derive(Clone, Copy, PartialEq, Eq)]
enum Style {
    /// g++, clang++ and compatible drivers.
    Gnu,
    /// `cl`, `clang-cl`; for archivers `lib` and `llvm-lib`.
    Msvc,
}

impl Style {
    /// Decided by the program's name, so `CXX=clang-cl` works on any target.
    fn of(program: &str, msvc_names: &[&str]) -> Style {
        let stem = Path::new(program)
            .file_stem()
            .map(|stem| stem.to_string_lossy().to_ascii_lowercase());
        match stem {
            Some(stem) if msvc_names.contains(&stem.as_str()) => Style::Msvc,
            _ => Style::Gnu,
        }
    }

    fn object_extension(self) -> &'static str {
        match self {
            Style::Gnu => "o",
            Style::Msvc => "obj",
        }
    }
}

/// The C++ compiler and every option it is run with.
struct Compiler {
    program: Setting,
    style: Style,
    /// The build's own options, then the user's.
    flags: Vec<String>,
    /// The same for the sources outside `HOT_SOURCES`, where they differ.
    cold_flags: Option<Vec<String>>,
    /// The user's options as read, for messages.
    user_flags: Option<Setting>,
}

/// The sources where expansion spends its time, under `SOURCE_DIR`. The
/// others are compiled at `-Og`, the optimisations that cost little compile
/// time: over the benchmark's items the core then runs about 5% more
/// instructions than with every source at `-O2`, and takes less than half
/// the CPU time to compile.
const HOT_SOURCES: &[&str] = &[
    "abi/wire.cc",
    "platform/parser.cc",
    "platform/quote.cc",
    "platform/token.cc",
    "platform/unicode_xid.cc",
];

fn is_hot(source: &Path) -> bool {
    HOT_SOURCES
        .iter()
        .any(|hot| Path::new(SOURCE_DIR).join(hot) == source)
}

impl Compiler {
    fn for_target(target: &Target) -> Compiler {
        let program = tool_setting(target, "CXX")
            .unwrap_or_else(|| Setting::default(default_compiler(target)));
        let style = Style::of(&program.value, &["cl", "clang-cl"]);
        let mut flags = own_flags(style, target);
        let mut cold_flags = cold_optimisation(style).map(|(hot, cold)| {
            let swap = |flag: &String| {
                if flag == hot {
                    cold.into()
                } else {
                    flag.clone()
                }
            };
            flags.iter().map(swap).collect::<Vec<String>>()
        });
        let user_flags = tool_setting(target, "CXXFLAGS");
        if let Some(user_flags) = &user_flags {
            let user = user_flags.value.split_whitespace().map(String::from);
            flags.extend(user.clone());
            if let Some(cold_flags) = &mut cold_flags {
                cold_flags.extend(user);
            }
        }
        Compiler {
            program,
            style,
            flags,
            cold_flags,
            user_flags,
        }
    }

    fn command(&self) -> Command {
        let mut command = Command::new(&self.program.value);
        command.args(&self.flags);
        command
    }

    /// The command that compiles `bundle`, without the files to work on.
    fn command_for(&self, bundle: &Bundle) -> Command {
        match &self.cold_flags {
            Some(cold_flags) if !bundle.hot => {
                let mut command = Command::new(&self.program.value);
                command.args(cold_flags);
                command
            }
            _ => self.command(),
        }
    }

    /// The command line as shown in messages.
    fn describe(&self) -> String {
        format!("{} {}", self.program.value, self.flags.join(" "))
    }
}

fn default_compiler(target: &Target) -> &'static str {
    if target.is_msvc() {
        "cl"
    } else if target.is_clang_platform() {
        "clang++"
    } else {
        "c++"
    }
}

/// Language standard, warnings, optimisation, debug information, position
/// independent code and the include directory.
fn own_flags(style: Style, target: &Target) -> Vec<String> {
    let requested_opt_level = cargo_var("OPT_LEVEL");
    let opt_level = optimisation_level(&requested_opt_level);
    let debug = env_string("DEBUG").unwrap_or_default();
    let mut flags: Vec<&str> = Vec::new();
    match style {
        Style::Gnu => {
            flags.extend(["-std=c++20", "-Wall", "-Wextra", "-Wpedantic"]);
            flags.push(gnu_optimisation(opt_level));
            flags.extend(gnu_debug_info(&debug));
            if !target.is_windows() {
                flags.push("-fPIC");
            }
            flags.push("-Icpp");
        }
        Style::Msvc => {
            flags.extend(["/nologo", "/std:c++20", "/EHsc", "/W4"]);
            flags.push(msvc_optimisation(opt_level));
            flags.extend(msvc_debug_info(&debug));
            // The C runtime that rustc links: static only with crt-static.
            flags.push(if target.crt_static { "/MT" } else { "/MD" });
            flags.push("/Icpp");
        }
    }
    flags.into_iter().map(String::from).collect()
}

/// Cargo's `OPT_LEVEL`, with levels 0 and 1 raised to 2: an unoptimised
/// core expands derives about four times slower.
fn optimisation_level(requested: &str) -> &str {
    match requested {
        "0" | "1" => "2",
        level => level,
    }
}

/// The optimisation option that the build gives the hot sources, and the
/// one for the others, where the two differ: `-Og` where the level is 2
/// or 3. MSVC keeps one level.
fn cold_optimisation(style: Style) -> Option<(&'static str, &'static str)> {
    match (style, optimisation_level(&cargo_var("OPT_LEVEL"))) {
        (Style::Gnu, level @ ("2" | "3")) => Some((gnu_optimisation(level), "-Og")),
        _ => None,
    }
}

fn gnu_optimisation(level: &str) -> &'static str {
    match level {
        "0" => "-O0",
        "1" => "-O1",
        "3" => "-O3",
        // `-Oz` is missing before g++ 12.
        "s" | "z" => "-Os",
        _ => "-O2",
    }
}

fn msvc_optimisation(level: &str) -> &'static str {
    match level {
        "0" => "/Od",
        "1" | "s" | "z" => "/O1",
        _ => "/O2",
    }
}

/// Cargo's `DEBUG` is `true`/`false`, or a debuginfo level: `0`, `1`, `2`,
/// `none`, `line-directives-only`, `line-tables-only`, `limited`, `full`.
fn gnu_debug_info(debug: &str) -> Option<&'static str> {
    match debug {
        "" | "false" | "0" | "none" => None,
        "1" | "limited" | "line-tables-only" | "line-directives-only" => Some("-g1"),
        _ => Some("-g"),
    }
}

/// `/Z7` keeps the debug information in each object, so parallel compiles
/// share no PDB file.
fn msvc_debug_info(debug: &str) -> Option<&'static str> {
    gnu_debug_info(debug).map(|_| "/Z7")
}

/// The library to link for the C++ runtime, or `None` for none.
fn standard_library(target: &Target, flags: &[String]) -> Option<String> {
    if let Some(setting) = tool_setting(target, "CXXSTDLIB") {
        return Some(setting.value).filter(|name| !name.is_empty());
    }
    if target.is_msvc() {
        return None;
    }
    let selected = flags.iter().rev().find_map(|flag| match flag.as_str() {
        "-stdlib=libc++" => Some("c++"),
        "-stdlib=libstdc++" => Some("stdc++"),
        _ => None,
    });
    let default = if target.is_clang_platform() {
        "c++"
    } else {
        "stdc++"
    };
    Some(selected.unwrap_or(default).to_string())
}

/// Compiles a small C++20 file with the core's command; on failure,
/// returns what went wrong.
fn probe(compiler: &Compiler, out_dir: &Path) -> Result<(), String> {
    let source = out_dir.join("probe.cc");
    let object = out_dir
        .join("probe")
        .with_extension(compiler.style.object_extension());
    fs::write(&source, PROBE_SOURCE)
        .unwrap_or_else(|e| fail(&format!("{}: {e}", source.display())));
    let mut command = compiler.command();
    add_compile_args(&mut command, compiler.style, &source, &object);
    match command.output() {
        Ok(output) if output.status.success() => Ok(()),
        Ok(output) => Err(first_lines(&command_output(&output), 12)),
        Err(e) => Err(format!("cannot run {}: {e}", compiler.program.value)),
    }
}

fn unusable_compiler_message(compiler: &Compiler, problem: &str) -> String {
    let flags_origin = match &compiler.user_flags {
        Some(flags) => flags.origin("extra options"),
        None => "no extra options".to_string(),
    };
    format!(
        "error: quarvel-derive cannot build its C++ core: no usable C++20 compiler.\n\
         A test compile of a small C++20 file failed. Command ({}, {flags_origin}):\n\
         {}\nOutput:\n{}\n\
         Set CXX to a C++20 compiler and CXXFLAGS to the options it needs \
         (CXX_<target> and CXXFLAGS_<target> work too).\n{KNOWN_COMPILERS}",
        compiler.program.origin("compiler"),
        indent(&compiler.describe()),
        indent(problem),
    )
}

fn first_lines(text: &str, count: usize) -> String {
    text.lines().take(count).collect::<Vec<_>>().join("\n")
}

fn indent(text: &str) -> String {
    text.lines()
        .map(|line| format!("    {line}"))
        .collect::<Vec<_>>()
        .join("\n")
}

/// The sources to compile and the headers that they may include.
struct Sources {
    sources: Vec<PathBuf>,
    headers: Vec<PathBuf>,
}

impl Sources {
    fn collect(dir: &Path) -> Sources {
        let mut found = Sources {
            sources: Vec::new(),
            headers: Vec::new(),
        };
        found.walk(dir);
        found.sources.sort();
        found
    }

    fn walk(&mut self, dir: &Path) {
        let entries =
            fs::read_dir(dir).unwrap_or_else(|e| fail(&format!("{}: {e}", dir.display())));
        for entry in entries {
            let path = entry.unwrap_or_else(|e| fail(&e.to_string())).path();
            if path.is_dir() {
                self.walk(&path);
            } else if path.extension().is_some_and(|ext| ext == "cc") {
                self.sources.push(path);
            } else if path.extension().is_some_and(|ext| ext == "h") {
                self.headers.push(path);
            }
        }
    }
}

/// Objects built for another target, by another compiler, with other
/// options or for another standard library are stale whatever their dates
/// say.
fn forget_objects_if_build_changed(
    obj_dir: &Path,
    target: &Target,
    compiler: &Compiler,
    stdlib: Option<&str>,
) {
    let build = format!(
        "target {}\ncompiler {}\ncold {:?} except {:?}\nstdlib {}\nbundles\n",
        target.triple,
        compiler.describe(),
        compiler.cold_flags,
        HOT_SOURCES,
        stdlib.unwrap_or("")
    );
    let stamp = obj_dir.join("build");
    if fs::read_to_string(&stamp).ok().as_deref() == Some(build.as_str()) {
        return;
    }
    let _ = fs::remove_dir_all(obj_dir);
    fs::create_dir_all(obj_dir).unwrap_or_else(|e| fail(&e.to_string()));
    fs::write(&stamp, build).unwrap_or_else(|e| fail(&e.to_string()));
}

/// Cargo's job limit; outside cargo, one compiler per core.
fn job_limit() -> usize {
    env_string("NUM_JOBS")
        .and_then(|jobs| jobs.parse().ok())
        .unwrap_or_else(|| thread::available_parallelism().map_or(1, |n| n.get()))
        .max(1)
}

/// Sources compiled as one translation unit, all at the hot or all at the
/// cold level.
struct Bundle {
    /// The generated file that includes the sources.
    file: PathBuf,
    sources: Vec<PathBuf>,
    hot: bool,
}

/// A bundle holds sources of about this many words (see `compile_weight`)
/// in all: then no bundle takes much longer to compile than the longest
/// source alone, while the headers are compiled a few times instead of once
/// per source. Code at the hot level takes longer to compile.
const COLD_BUNDLE_WORDS: usize = 3000;
const HOT_BUNDLE_WORDS: usize = 2500;

/// Splits the sources into bundles, hot and cold apart, and writes each
/// bundle's file where it differs from what is there, so that an unchanged
/// bundle keeps the date that its object is checked against.
fn write_bundles(sources: &[PathBuf], obj_dir: &Path) -> Vec<Bundle> {
    let (hot, cold): (Vec<PathBuf>, Vec<PathBuf>) =
        sources.iter().cloned().partition(|source| is_hot(source));
    let groups = [
        ("hot", true, hot, HOT_BUNDLE_WORDS),
        ("cold", false, cold, COLD_BUNDLE_WORDS),
    ];
    let mut bundles = Vec::new();
    for (name, is_hot, sources, budget) in groups {
        for (i, sources) in balanced_groups(sources, budget).into_iter().enumerate() {
            let file = obj_dir.join(format!("{name}-{}.cc", i + 1));
            write_if_changed(&file, &bundle_text(&sources));
            bundles.push(Bundle {
                file,
                sources,
                hot: is_hot,
            });
        }
    }
    bundles
}

/// Splits `sources` into as many groups as their words fill at `budget`
/// each, of nearly equal word counts: the largest source goes first, each
/// into the group with the fewest words so far. Each group keeps the
/// sources' order.
fn balanced_groups(sources: Vec<PathBuf>, budget: usize) -> Vec<Vec<PathBuf>> {
    let weights: Vec<usize> = sources.iter().map(|s| compile_weight(s)).collect();
    let total: usize = weights.iter().sum();
    let count = total.div_ceil(budget).clamp(1, sources.len().max(1));
    let mut order: Vec<usize> = (0..sources.len()).collect();
    order.sort_by_key(|&i| std::cmp::Reverse(weights[i]));
    let mut groups: Vec<(usize, Vec<usize>)> = vec![(0, Vec::new()); count];
    for i in order {
        let lightest = groups.iter_mut().min_by_key(|(weight, _)| *weight).unwrap();
        lightest.0 += weights[i];
        lightest.1.push(i);
    }
    groups
        .into_iter()
        .filter(|(_, members)| !members.is_empty())
        .map(|(_, mut members)| {
            members.sort_unstable();
            members.into_iter().map(|i| sources[i].clone()).collect()
        })
        .collect()
}

/// The compile time of a source follows the amount of its code: its words
/// (identifiers and keywords, also those of comments) count that, and leave
/// out tables of numbers.
fn compile_weight(source: &Path) -> usize {
    let text = fs::read(source).unwrap_or_else(|e| fail(&format!("{}: {e}", source.display())));
    let is_word_byte = |byte: u8| byte.is_ascii_alphanumeric() || byte == b'_';
    let starts_word = |(i, &byte): (usize, &u8)| {
        (byte.is_ascii_alphabetic() || byte == b'_') && (i == 0 || !is_word_byte(text[i - 1]))
    };
    text.iter()
        .enumerate()
        .filter(|&entry| starts_word(entry))
        .count()
}

/// Includes each source by its path under `SOURCE_DIR`, which is on the
/// include path, with `/` on every platform.
fn bundle_text(sources: &[PathBuf]) -> String {
    let mut text =
        String::from("// Generated by the build script: sources compiled as one unit.\n");
    for source in sources {
        let relative = source.strip_prefix(SOURCE_DIR).unwrap_or(source);
        let parts: Vec<_> = relative
            .components()
            .map(|part| part.as_os_str().to_string_lossy())
            .collect();
        text.push_str(&format!("#include \"{}\"\n", parts.join("/")));
    }
    text
}

fn write_if_changed(path: &Path, text: &str) {
    if fs::read_to_string(path).ok().as_deref() == Some(text) {
        return;
    }
    fs::write(path, text).unwrap_or_else(|e| fail(&format!("{}: {e}", path.display())));
}

/// Compiles the probe and the bundles on at most `NUM_JOBS` threads and
/// returns the objects in the bundles' order. The probe comes first, and
/// when it fails, the build stops with its message alone. The compiler's
/// warnings are passed on to cargo; every failing bundle is reported, then
/// the build fails.
fn compile_all(
    compiler: &Compiler,
    bundles: &[Bundle],
    headers: &[PathBuf],
    out_dir: &Path,
) -> Vec<PathBuf> {
    let count = bundles.len();
    let objects: Vec<PathBuf> = bundles
        .iter()
        .map(|bundle| {
            bundle
                .file
                .with_extension(compiler.style.object_extension())
        })
        .collect();
    // The hot bundles, the slowest to compile, start first, so that none of
    // them is left to compile alone at the end.
    let mut order: Vec<usize> = (0..count).collect();
    order.sort_by_key(|&i| !bundles[i].hot);
    // Job 0 is the probe, job `1 + k` the bundle `order[k]`.
    let next = AtomicUsize::new(0);
    let probe_problem = Mutex::new(None);
    let outcomes = Mutex::new(Vec::with_capacity(count));
    thread::scope(|scope| {
        for _ in 0..job_limit().min(count + 1) {
            scope.spawn(|| loop {
                let job = next.fetch_add(1, Ordering::Relaxed);
                if job == 0 {
                    *probe_problem.lock().unwrap() = probe(compiler, out_dir).err();
                    continue;
                }
                let Some(&i) = order.get(job - 1) else { break };
                if probe_problem.lock().unwrap().is_some() {
                    break;
                }
                let outcome = compile_if_stale(compiler, &bundles[i], &objects[i], headers);
                outcomes.lock().unwrap().push((i, outcome));
            });
        }
    });
    if let Some(problem) = probe_problem.into_inner().unwrap() {
        fail(&unusable_compiler_message(compiler, &problem));
    }
    let mut outcomes = outcomes.into_inner().unwrap();
    outcomes.sort_by_key(|(i, _)| *i);
    let outcomes = outcomes.into_iter().map(|(_, outcome)| outcome);
    report(compiler, bundles, outcomes);
    objects
}

/// Prints the warnings of every compile in the sources' order, then fails
/// with every error.
fn report(
    compiler: &Compiler,
    bundles: &[Bundle],
    outcomes: impl Iterator<Item = Result<String, String>>,
) {
    let mut failures = Vec::new();
    for (bundle, outcome) in bundles.iter().zip(outcomes) {
        match outcome {
            Ok(warnings) => pass_on_warnings(&bundle.file, &warnings),
            Err(failure) => failures.push(failure),
        }
    }
    if !failures.is_empty() {
        fail(&format!(
            "error: the C++ core failed to compile with\n    {}\n{}",
            compiler.describe(),
            failures.join("\n")
        ));
    }
}

fn pass_on_warnings(file: &Path, warnings: &str) {
    for line in warnings.lines().filter(|line| !line.trim().is_empty()) {
        println!("cargo:warning={}: {line}", file.display());
    }
}

/// Compiles `bundle` unless its object is up to date, and returns the
/// compiler's warnings, or the report of a failed compile.
fn compile_if_stale(
    compiler: &Compiler,
    bundle: &Bundle,
    object: &Path,
    headers: &[PathBuf],
) -> Result<String, String> {
    let depfile = object.with_extension("d");
    let inputs = match compiler.style {
        Style::Gnu => recorded_inputs(&depfile),
        // cl writes no dependency file: any header may be an input.
        Style::Msvc => Some(
            [bundle.file.clone()]
                .into_iter()
                .chain(bundle.sources.iter().cloned())
                .chain(headers.iter().cloned())
                .collect(),
        ),
    };
    if inputs.is_some_and(|inputs| is_up_to_date(object, &inputs)) {
        return Ok(String::new());
    }
    let mut command = compiler.command_for(bundle);
    if compiler.style == Style::Gnu {
        command.arg("-MMD").arg("-MF").arg(&depfile);
    }
    add_compile_args(&mut command, compiler.style, &bundle.file, object);
    let output = command
        .output()
        .map_err(|e| format!("cannot run {}: {e}", compiler.program.value))?;
    let diagnostics = compiler_diagnostics(compiler.style, &bundle.file, &output);
    if output.status.success() {
        return Ok(diagnostics);
    }
    let _ = fs::remove_file(object);
    let sources: Vec<String> = bundle
        .sources
        .iter()
        .map(|s| s.display().to_string())
        .collect();
    Err(format!(
        "failed to compile {} ({}):\n{diagnostics}",
        bundle.file.display(),
        sources.join(", ")
    ))
}

fn add_compile_args(command: &mut Command, style: Style, source: &Path, object: &Path) {
    match style {
        Style::Gnu => command.arg("-c").arg(source).arg("-o").arg(object),
        Style::Msvc => {
            let mut output_option = OsString::from("/Fo");
            output_option.push(object);
            command.arg("/c").arg(source).arg(output_option)
        }
    };
}

/// The compiler's messages; cl also names the file it compiles.
fn compiler_diagnostics(style: Style, source: &Path, output: &Output) -> String {
    let text = command_output(output);
    let name = source.file_name().unwrap_or_default().to_string_lossy();
    match style {
        Style::Gnu => text,
        Style::Msvc => text
            .lines()
            .filter(|line| line.trim() != name)
            .flat_map(|line| [line, "\n"])
            .collect(),
    }
}

/// The source and headers that a dependency file lists for its object.
fn recorded_inputs(depfile: &Path) -> Option<Vec<PathBuf>> {
    let deps = fs::read_to_string(depfile).ok()?;
    let inputs: Vec<PathBuf> = deps
        .split_whitespace()
        .skip(1)
        .filter(|word| *word != "\\")
        .map(PathBuf::from)
        .collect();
    Some(inputs).filter(|inputs| !inputs.is_empty())
}

/// True when the object is newer than every input.
fn is_up_to_date(object: &Path, inputs: &[PathBuf]) -> bool {
    let Some(built) = modified(object) else {
        return false;
    };
    inputs
        .iter()
        .all(|input| modified(input).is_some_and(|t| t <= built))
}

fn modified(path: &Path) -> Option<SystemTime> {
    fs::metadata(path).and_then(|m| m.modified()).ok()
}

/// Puts the objects into the static library that rustc links.
fn archive(target: &Target, objects: &[PathBuf], out_dir: &Path) {
    let default = if target.is_msvc() { "lib.exe" } else { "ar" };
    let archiver = tool_setting(target, "AR").unwrap_or_else(|| Setting::default(default));
    let library = if target.is_msvc() {
        out_dir.join(format!("{LIBRARY}.lib"))
    } else {
        out_dir.join(format!("lib{LIBRARY}.a"))
    };
    let _ = fs::remove_file(&library);
    let mut command = Command::new(&archiver.value);
    match Style::of(&archiver.value, &["lib", "llvm-lib"]) {
        Style::Gnu => command.arg("crs").arg(&library),
        Style::Msvc => {
            let mut output_option = OsString::from("/OUT:");
            output_option.push(&library);
            command.arg("/NOLOGO").arg(output_option)
        }
    };
    let output = command.args(objects).output().unwrap_or_else(|e| {
        fail(&format!(
            "error: cannot run {} ({}): {e}\nSet AR to an archiver.",
            archiver.value,
            archiver.origin("archiver")
        ))
    });
    if !output.status.success() {
        fail(&format!(
            "error: {} failed:\n{}",
            archiver.value,
            command_output(&output)
        ));
    }
}

fn command_output(output: &Output) -> String {
    format!(
        "{}{}",
        String::from_utf8_lossy(&output.stdout),
        String::from_utf8_lossy(&output.stderr)
    )
}

fn fail(message: &str) -> ! {
    eprintln!("{message}");
    std::process::exit(1);
}
