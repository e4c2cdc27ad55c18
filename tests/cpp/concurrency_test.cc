// Expansions from several threads at once, the first ones racing to fill the
// cache of lexed templates, give the same output as one thread alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "entry.h"
#include "support.h"

namespace qv::test {
namespace {

constexpr const char* kItems[] = {
    ("#[repr(C)] struct S<'a, T: Copy, const N: usize> where T: 'a "
     "{ a: u8, b: [T; N], c: &'a u16 }"),
    "#[repr(u16)] enum E { A(u32, u16), B { x: u8, y: [u8; 3] }, C = 7 }",
    "#[repr(C)] union U { a: u32, b: [u8; 4] }",
    "#[repr(transparent)] struct W(u64);",
};

// Every token of every expansion, with its span, as one text.
std::string all_expansions() {
  std::string out;
  for (const char* item : kItems) {
    LexedSource source = lexed(item);
    for (uint32_t n = 1;; ++n) {
      std::optional<MacroId> id = macro_by_number(n);
      if (!id) break;
      TokenStream expansion = expand(*id, source.tokens);
      out += to_string(expansion);
      for (size_t i = 0; i < expansion.size(); ++i) {
        out += where(source, expansion[i].span());
      }
      out += '\n';
    }
  }
  return out;
}

TEST(Concurrency, ThreadsExpandAlikeWhileTheTemplateCacheFills) {
  constexpr int kThreads = 8;
  std::vector<std::string> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&results, t] { results[t] = all_expansions(); });
  }
  for (std::thread& thread : threads) thread.join();
  std::string alone = all_expansions();
  EXPECT_GT(alone.size(), 10000u);
  for (const std::string& result : results) EXPECT_EQ(result, alone);
}

}  // namespace
}  // namespace qv::test
