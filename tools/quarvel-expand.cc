// quarvel-expand: runs one registered macro over Rust source text and prints
// its expansion, through the same entry as the compiler's calls.
//
//   quarvel-expand [--errors] DERIVE [FILE]
//
// FILE (standard input when absent) holds one item, outer attributes and doc
// comments allowed. The expansion's tokens are printed on one line. With
// `--errors`, each `compile_error!` invocation of the expansion is printed
// instead, one per line, as `LINE:COL: MESSAGE` (where its span starts in the
// input) or `call_site: MESSAGE` / `mixed_site: MESSAGE`.
//
// Exit status: 0 when the macro ran, compile errors in the expansion
// included; 2 for a usage error, an unknown DERIVE, an unreadable file or
// input that does not lex.

#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "abi/abi.h"
#include "entry.h"
#include "platform/error.h"
#include "platform/lexer.h"
#include "platform/token.h"

namespace {

constexpr int kFailure = 2;

constexpr char kUsage[] = "usage: quarvel-expand [--errors] DERIVE [FILE]\n";

struct Options {
  bool errors_only = false;
  std::string derive;
  std::optional<std::string> file;
};

std::optional<Options> parse_args(int argc, char** argv) {
  Options options;
  int i = 1;
  for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
    if (std::string_view(argv[i]) != "--errors") return std::nullopt;
    options.errors_only = true;
  }
  if (i == argc || argc - i > 2) return std::nullopt;
  options.derive = argv[i];
  if (i + 1 < argc) options.file = argv[i + 1];
  return options;
}

std::optional<std::string> read_all(std::istream& in) {
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

std::optional<std::string> read_input(const std::optional<std::string>& file) {
  if (!file) return read_all(std::cin);
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  return read_all(in);
}

std::string position_text(qv::Span span,
                          const std::vector<qv::SourcePos>& positions) {
  switch (span.kind) {
    case qv::Span::Kind::CallSite:
      return "call_site";
    case qv::Span::Kind::MixedSite:
      return "mixed_site";
    case qv::Span::Kind::Input:
      break;
  }
  if (span.lo >= positions.size()) return "input_" + std::to_string(span.lo);
  const qv::SourcePos& pos = positions[span.lo];
  return std::to_string(pos.line) + ":" + std::to_string(pos.column);
}

int run(const Options& options) {
  std::optional<qv::MacroId> id = qv::macro_by_name(options.derive);
  if (!id) {
    std::cerr << "quarvel-expand: unknown derive `" << options.derive << "`\n";
    return kFailure;
  }
  std::optional<std::string> text = read_input(options.file);
  if (!text) {
    std::cerr << "quarvel-expand: cannot read "
              << (options.file ? *options.file : "standard input") << "\n";
    return kFailure;
  }
  qv::Expected<qv::LexedSource, qv::LexError> lexed = qv::lex_source(*text);
  if (!lexed) {
    std::cerr << lexed.error().pos.line << ":" << lexed.error().pos.column
              << ": " << lexed.error().message << "\n";
    return kFailure;
  }
  qv::TokenStream expansion = qv::expand_guarded(*id, lexed->tokens);
  if (!options.errors_only) {
    qv::print_source(std::cout, expansion);
    std::cout << "\n";
    return 0;
  }
  for (const qv::FoundCompileError& error :
       qv::find_compile_errors(expansion)) {
    std::cout << position_text(error.span, lexed->positions) << ": "
              << error.message << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = parse_args(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return kFailure;
  }
  // The macro itself runs under `expand_guarded`; this catches what the
  // lexer or the printing might throw, such as running out of memory.
  try {
    return run(*options);
  } catch (const std::exception& e) {
    std::cerr << "quarvel-expand: internal error: " << e.what() << "\n";
    return kFailure;
  }
}
