// Turns the seeds of the source-text target into seeds of the wire target:
// each file's first byte (the macro choice) becomes the macro number, and its
// source text the input buffer the bridge would make of its tokens. Files
// that do not lex are left out.
//
//   wire-seeds TEXT_SEED_DIR OUT_DIR

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "abi/wire.h"
#include "fuzz_support.h"
#include "platform/lexer.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The wire seed for one text seed; empty when the text does not lex.
std::vector<uint8_t> wire_seed(const std::string& seed) {
  if (seed.empty()) return {};
  auto lexed = qv::lex_source(std::string_view(seed).substr(1));
  if (!lexed) return {};
  std::vector<uint8_t> out{static_cast<uint8_t>(
      static_cast<uint8_t>(seed[0]) % qv::fuzz::kMacroCount + 1)};
  std::vector<uint8_t> tokens = qv::wire::encode_input(lexed->tokens);
  out.insert(out.end(), tokens.begin(), tokens.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TEXT_SEED_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  std::error_code error;
  fs::create_directories(argv[2], error);
  int written = 0;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(argv[1], error)) {
    std::vector<uint8_t> seed = wire_seed(read_file(entry.path()));
    if (seed.empty()) continue;
    std::ofstream out(fs::path(argv[2]) / entry.path().filename(),
                      std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.data()),
              static_cast<std::streamsize>(seed.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write into %s\n", argv[2]);
      return 1;
    }
    ++written;
  }
  if (error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  std::printf("%d wire seeds written\n", written);
  return 0;
}
