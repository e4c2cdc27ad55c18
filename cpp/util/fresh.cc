// Generated names that cannot collide with the user's identifiers.
#include "util/fresh.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "util/ctx.h"

namespace qv {

namespace {

constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
constexpr uint64_t kMultiplier = 0x517cc1b727220a95ULL;

std::string hex32(Uint128 value) {
  char buf[33];
  std::snprintf(buf, sizeof buf, "%016llx%016llx",
                static_cast<unsigned long long>(value.high()),
                static_cast<unsigned long long>(value.low()));
  return buf;
}

// The item's text as `to_string` renders it (deterministic, span-free),
// hashed: the part of a generated name that stands for whatever identifiers
// the item's macro calls (a `!`) may expand to.
std::string item_hash(const TokenStream& item) {
  return hex32(hash_tokens_128(to_string(item)));
}

// The most underscores that directly follow `name` at the start of an
// identifier, plus one; zero when no identifier begins with `name`.
size_t underscores_needed(const TokenScan& scan, const std::string& name) {
  std::optional<size_t> longest;
  for (const Token& ident : scan.found_idents) {
    std::string_view text = ident.text();
    if (!text.starts_with(name)) continue;
    size_t n = 0;
    while (name.size() + n < text.size() && text[name.size() + n] == '_') ++n;
    if (!longest || n > *longest) longest = n;
  }
  return longest ? *longest + 1 : 0;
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

Uint128 hash_tokens_128(std::string_view bytes) {
  Uint128 h = Uint128::from_halves(kOffsetBasis, kOffsetBasis);
  const Uint128 multiplier = Uint128::from_halves(kMultiplier, kMultiplier);
  for (unsigned char b : bytes) {
    h = (h << 5) | (h >> 123);
    h ^= b;
    h *= multiplier;
  }
  return h;
}

Token Ctx::fresh_ident(std::string_view base) const {
  return fresh_idents({std::string(base)})[0];
}

std::vector<Token> Ctx::fresh_idents(
    const std::vector<std::string>& bases) const {
  TokenScan scan = scan_tokens(ast.tokens);
  std::string hash;
  if (scan.has_bang) hash = '_' + item_hash(ast.tokens);
  // An identifier collides with a name when both are the same text followed
  // by underscores, the identifier by at least as many: keep, per text
  // without trailing underscores, the most underscores that follow it.
  auto split = [](std::string_view text) {
    size_t last = text.find_last_not_of('_');
    size_t stem = last == std::string_view::npos ? 0 : last + 1;
    return std::pair(text.substr(0, stem), text.size() - stem);
  };
  std::unordered_map<std::string_view, size_t> most_underscores;
  for (const Token& ident : scan.found_idents) {
    auto [stem, underscores] = split(ident.text());
    auto [it, added] = most_underscores.try_emplace(stem, underscores);
    if (!added && it->second < underscores) it->second = underscores;
  }
  std::vector<Token> out;
  out.reserve(bases.size());
  for (const std::string& base : bases) {
    std::string name = base + hash;
    auto [stem, underscores] = split(name);
    auto found = most_underscores.find(stem);
    if (found != most_underscores.end() && found->second >= underscores) {
      name.append(found->second - underscores + 1, '_');
    }
    out.push_back(Token::ident(name, Span::mixed_site()));
  }
  return out;
}

std::string Ctx::fresh_prefix(std::string_view base) const {
  TokenScan scan = scan_tokens(ast.tokens);
  std::string name(base);
  if (scan.has_bang) name += item_hash(ast.tokens) + "_";
  name.append(underscores_needed(scan, name), '_');
  return name;
}

}  // namespace qv
