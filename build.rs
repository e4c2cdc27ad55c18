//! Builds the C++ core (every `.cc` file under `cpp/`) into the static
//! library `libquarvel_core.a` and links it into the proc-macro crate.
//!
//! Objects are kept in `OUT_DIR` between runs with the compiler's dependency
//! files, so a change recompiles only the sources that it touches.

use std::env;
use std::ffi::OsString;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Output};
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;
use std::thread;
use std::time::SystemTime;

const SOURCE_DIR: &str = "cpp";
/// `-Wno-restrict`: g++ 12 reports false `-Wrestrict` overlaps inside the
/// standard library's string concatenation when optimising.
const CXX_FLAGS: &[&str] = &[
    "-std=c++2b",
    "-O2",
    "-fPIC",
    "-Wall",
    "-Wextra",
    "-Wno-restrict",
    "-Icpp",
];
const LIBRARY: &str = "quarvel_core";

fn main() {
    println!("cargo:rerun-if-changed={SOURCE_DIR}");
    println!("cargo:rerun-if-env-changed=CXX");
    println!("cargo:rerun-if-env-changed=AR");
    println!("cargo::rustc-check-cfg=cfg(quarvel_span_join)");
    if rustc_is_nightly() {
        println!("cargo:rustc-cfg=quarvel_span_join");
    }

    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));
    let compiler = env::var_os("CXX").unwrap_or_else(|| "c++".into());
    let mut sources = Vec::new();
    collect_sources(Path::new(SOURCE_DIR), &mut sources);
    sources.sort();

    let obj_dir = out_dir.join("obj");
    forget_objects_if_command_changed(&obj_dir, &compiler);
    let objects = compile_all(&compiler, &sources, &obj_dir);
    archive(&objects, &out_dir.join(format!("lib{LIBRARY}.a")));

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static={LIBRARY}");
    println!("cargo:rustc-link-lib=dylib=stdc++");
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

fn collect_sources(dir: &Path, sources: &mut Vec<PathBuf>) {
    let entries = fs::read_dir(dir).unwrap_or_else(|e| fail(&format!("{}: {e}", dir.display())));
    for entry in entries {
        let path = entry.unwrap_or_else(|e| fail(&e.to_string())).path();
        if path.is_dir() {
            collect_sources(&path, sources);
        } else if path.extension().is_some_and(|ext| ext == "cc") {
            sources.push(path);
        }
    }
}

/// Objects built by another compiler or with other flags are stale whatever
/// their dates say.
fn forget_objects_if_command_changed(obj_dir: &Path, compiler: &OsString) {
    let command = format!("{} {}", compiler.to_string_lossy(), CXX_FLAGS.join(" "));
    let stamp = obj_dir.join("command");
    if fs::read_to_string(&stamp).ok().as_deref() == Some(command.as_str()) {
        return;
    }
    let _ = fs::remove_dir_all(obj_dir);
    fs::create_dir_all(obj_dir).unwrap_or_else(|e| fail(&e.to_string()));
    fs::write(&stamp, command).unwrap_or_else(|e| fail(&e.to_string()));
}

/// Compiles the sources on as many threads as there are cores and returns
/// the objects in the sources' order. Every failure is reported, then the
/// build fails.
fn compile_all(compiler: &OsString, sources: &[PathBuf], obj_dir: &Path) -> Vec<PathBuf> {
    let objects: Vec<PathBuf> = sources.iter().map(|s| object_path(obj_dir, s)).collect();
    let next = AtomicUsize::new(0);
    let failures = Mutex::new(Vec::new());
    let workers = thread::available_parallelism()
        .map_or(1, |n| n.get())
        .min(sources.len().max(1));
    thread::scope(|scope| {
        for _ in 0..workers {
            scope.spawn(|| loop {
                let i = next.fetch_add(1, Ordering::Relaxed);
                if i >= sources.len() {
                    break;
                }
                if let Err(report) = compile_if_stale(compiler, &sources[i], &objects[i]) {
                    failures.lock().unwrap().push(report);
                }
            });
        }
    });
    let failures = failures.into_inner().unwrap();
    if !failures.is_empty() {
        fail(&failures.join("\n"));
    }
    objects
}

/// `cpp/a/b.cc` becomes `OUT_DIR/obj/a/b.o`.
fn object_path(obj_dir: &Path, source: &Path) -> PathBuf {
    let relative = source.strip_prefix(SOURCE_DIR).unwrap_or(source);
    obj_dir.join(relative).with_extension("o")
}

fn compile_if_stale(compiler: &OsString, source: &Path, object: &Path) -> Result<(), String> {
    let depfile = object.with_extension("d");
    if is_up_to_date(object, &depfile) {
        return Ok(());
    }
    if let Some(parent) = object.parent() {
        fs::create_dir_all(parent).map_err(|e| e.to_string())?;
    }
    let output = Command::new(compiler)
        .args(CXX_FLAGS)
        .arg("-MMD")
        .arg("-MF")
        .arg(&depfile)
        .arg("-c")
        .arg(source)
        .arg("-o")
        .arg(object)
        .output()
        .map_err(|e| format!("cannot run {}: {e}", compiler.to_string_lossy()))?;
    if output.status.success() {
        return Ok(());
    }
    let _ = fs::remove_file(object);
    Err(format!(
        "failed to compile {}:\n{}",
        source.display(),
        command_output(&output)
    ))
}

/// True when the object is newer than its source and every header it
/// included, as the dependency file written with it lists them.
fn is_up_to_date(object: &Path, depfile: &Path) -> bool {
    let (Some(built), Ok(deps)) = (modified(object), fs::read_to_string(depfile)) else {
        return false;
    };
    let mut inputs = deps
        .split_whitespace()
        .skip(1)
        .filter(|word| *word != "\\")
        .peekable();
    inputs.peek().is_some()
        && inputs.all(|dep| modified(Path::new(dep)).is_some_and(|t| t <= built))
}

fn modified(path: &Path) -> Option<SystemTime> {
    fs::metadata(path).and_then(|m| m.modified()).ok()
}

fn archive(objects: &[PathBuf], library: &Path) {
    let ar = env::var_os("AR").unwrap_or_else(|| "ar".into());
    let _ = fs::remove_file(library);
    let output = Command::new(&ar)
        .arg("crs")
        .arg(library)
        .args(objects)
        .output()
        .unwrap_or_else(|e| fail(&format!("cannot run {}: {e}", ar.to_string_lossy())));
    if !output.status.success() {
        fail(&format!(
            "{} failed:\n{}",
            ar.to_string_lossy(),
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
