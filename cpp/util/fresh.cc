#include "util/fresh.h"

#include <cstdio>
#include <string>

#include "util/ctx.h"

namespace qv {

namespace {

constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
constexpr uint64_t kMultiplier = 0x517cc1b727220a95ULL;

constexpr u128 both_halves(uint64_t half) {
  return (static_cast<u128>(half) << 64) | half;
}

std::string hex32(u128 value) {
  char buf[33];
  std::snprintf(buf, sizeof buf, "%016llx%016llx",
                static_cast<unsigned long long>(value >> 64),
                static_cast<unsigned long long>(value));
  return buf;
}

// The name before lengthening: the base alone, or, when the item holds a `!`
// (whose macro calls may expand to any identifier), the base joined with the
// hash of the item's text by `joiner`.
std::string base_name(const TokenStream& item, const TokenScan& scan,
                      std::string_view base, bool hash_last) {
  if (!scan.has_bang) return std::string(base);
  // The item's text as `to_string` renders it: deterministic, span-free.
  std::string hash = hex32(hash_tokens_128(to_string(item)));
  return hash_last ? std::string(base) + "_" + hash
                   : std::string(base) + hash + "_";
}

// How many underscores follow `name` in `text`; nullopt when `text` does not
// begin with `name`, or when `whole` and something else follows them.
std::optional<size_t> underscores_after(const std::string& text,
                                        const std::string& name, bool whole) {
  if (!text.starts_with(name)) return std::nullopt;
  size_t n = 0;
  while (name.size() + n < text.size() && text[name.size() + n] == '_') ++n;
  if (whole && name.size() + n != text.size()) return std::nullopt;
  return n;
}

std::string lengthened(const TokenScan& scan, std::string name, bool whole) {
  std::optional<size_t> longest;
  for (const Token& ident : scan.found_idents) {
    std::optional<size_t> n = underscores_after(ident.text, name, whole);
    if (n && (!longest || *n > *longest)) longest = n;
  }
  if (longest) name.append(*longest + 1, '_');
  return name;
}

}  // namespace

TokenScan scan_tokens(const TokenStream& tokens) {
  TokenScan scan;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.is_ident()) scan.found_idents.push_back(t);
    if (t.is_punct('!')) scan.has_bang = true;
  }
  return scan;
}

u128 hash_tokens_128(std::string_view bytes) {
  u128 h = both_halves(kOffsetBasis);
  const u128 multiplier = both_halves(kMultiplier);
  for (unsigned char b : bytes) {
    h = (h << 5) | (h >> 123);
    h ^= b;
    h *= multiplier;
  }
  return h;
}

Token Ctx::fresh_ident(std::string_view base) const {
  TokenScan scan = scan_tokens(ast.tokens);
  std::string name =
      lengthened(scan, base_name(ast.tokens, scan, base, true), true);
  Token t;
  t.kind = TokenKind::Ident;
  t.text = std::move(name);
  t.span = Span::mixed_site();
  return t;
}

std::string Ctx::fresh_prefix(std::string_view base) const {
  TokenScan scan = scan_tokens(ast.tokens);
  return lengthened(scan, base_name(ast.tokens, scan, base, false), false);
}

}  // namespace qv
