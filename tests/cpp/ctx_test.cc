/*
 * Checks how the item's `quarvel` attributes become a derive context: the crate root path, the
 * skip mode and the spans that later errors and gate items are placed at. Most tests write an item
 * as Rust source, lex and parse it, pass it to `Ctx::try_from_derive_input` and compare token
 * texts, so spacing in the expected text does not count. Refusals are read from the finished
 * expansion through `error_lines`, which gives each error with its position. The last tests call
 * the path and identifier helpers directly. Where spans are compared, the lexed source is kept in
 * a local, because `where` needs it to turn a span into a line and column.
 */
#include "util/ctx.h"

#include <gtest/gtest.h>

#include "expansion.h"
#include "platform/ident.h"
#include "support.h"

namespace qv::test {
namespace {

// One item and the full list of errors its expansion must report.
struct ErrorCase {
  const char* input;
  // Each entry is the position, then the message. The position is a line and column, both counted
  // from 1, or `call_site` for an error tied to no token of the item. In `#[quarvel(crate)]` ten
  // characters stand before `crate`, which gives `1:11`.
  std::vector<std::string> errors;
};

// The position tells how far the value was understood. A value that is not a single string literal
// is refused at the key, `1:11`, while a string with bad content is refused at the literal,
// `1:19`. A string that parses as a path but uses `crate`, `super` or `Self` where they cannot
// stand gets the second message, about a valid module path.
TEST(Ctx, ReportsBadItemAttributesAtTheirSpans) {
  const ErrorCase cases[] = {
      {"#[quarvel(crate)] struct S;",
       {"1:11: `crate` attribute requires a path as the value"}},
      {"#[quarvel(crate = a::b)] struct S;",
       {"1:11: `crate` attribute requires a path as the value"}},
      {"#[quarvel(crate = 1)] struct S;",
       {"1:11: `crate` attribute requires a path as the value"}},
      {"#[quarvel(crate = \"a<T>\")] struct S;",
       {"1:19: `crate` attribute requires a path as the value"}},
      {"#[quarvel(crate = \"\")] struct S;",
       {"1:19: `crate` attribute requires a path as the value"}},
      // Characters that no identifier holds, raw or through escapes.
      {"#[quarvel(crate = \"€\")] struct S;",
       {"1:19: `crate` attribute requires a path as the value"}},
      {"#[quarvel(crate = \"a::🦀\")] struct S;",
       {"1:19: `crate` attribute requires a path as the value"}},
      {"#[quarvel(crate = \"quarvel\\u{200b}\")] struct S;",
       {"1:19: `crate` attribute requires a path as the value"}},
      {"#[quarvel(crate = \"\\u{a0}quarvel\")] struct S;",
       {"1:19: `crate` attribute requires a path as the value"}},
      {"#[quarvel(crate = \"a::\\u{3000}b\")] struct S;",
       {"1:19: `crate` attribute requires a path as the value"}},
      {"#[quarvel(crate = \"\\u{feff}quarvel\")] struct S;",
       {"1:19: `crate` attribute requires a path as the value"}},
      {"#[quarvel(crate = \"crate::super::a\")] struct S;",
       {"1:19: `crate` attribute requires a valid module path"}},
      {"#[quarvel(crate = \"a::super\")] struct S;",
       {"1:19: `crate` attribute requires a valid module path"}},
      {"#[quarvel(crate = \"::crate\")] struct S;",
       {"1:19: `crate` attribute requires a valid module path"}},
      {"#[quarvel(crate = \"Self\")] struct S;",
       {"1:19: `crate` attribute requires a valid module path"}},
      {"#[quarvel(on_error = \"Skip\")] struct S;",
       {"1:22: unrecognized value for `on_error` attribute from `quarvel`; "
        "expected `skip` or `fail`"}},
      // A value in invisible groups reads as the literal it holds alone.
      {"#[quarvel(crate = @(a::b))] struct S;",
       {"1:11: `crate` attribute requires a path as the value"}},
      {"#[quarvel(crate = @(\"a\" \"b\"))] struct S;",
       {"1:11: `crate` attribute requires a path as the value"}},
      {"#[quarvel(crate = @(\"a<T>\"))] struct S;",
       {"1:21: `crate` attribute requires a path as the value"}},
      {"#[quarvel(on_error = @(\"Skip\"))] struct S;",
       {"1:24: unrecognized value for `on_error` attribute from `quarvel`; "
        "expected `skip` or `fail`"}},
      {"#[quarvel(on_error = @(skip))] struct S;",
       {"1:23: expected string literal"}},
      {"#[quarvel(invariant(a))] struct S;",
       {"call_site: unknown attribute encountered: invariant"}},
      // The first bad key wins; the misplaced invariant is not looked at.
      {"#[quarvel(foo)] struct S(#[quarvel(invariant(a))] u8);",
       {"call_site: unknown attribute encountered: foo"}},
  };
  for (const ErrorCase& c : cases) {
    // The whole list is compared, so a second error after the expected one fails the case as well.
    EXPECT_EQ(error_lines("Immutable", c.input), c.errors) << c.input;
  }
}

// The parser's own errors: one error, where the list goes wrong.
TEST(Ctx, MalformedListsAreParserErrors) {
  // Pairs of an item and the position of its one error. The position is that of the token where
  // reading stops: the second comma for `"a",, on_error`, and the `=` at column 20 when nothing
  // follows it before the closing parenthesis.
  const char* cases[][2] = {
      {"#[quarvel(on_error)] struct S;", "1:11"},
      {"#[quarvel(on_error = skip)] struct S;", "1:22"},
      {"#[quarvel(on_error = )] struct S;", "1:20"},
      {"#[quarvel(crate = \"a\" on_error)] struct S;", "1:23"},
      {"#[quarvel(crate = \"a\",, on_error)] struct S;", "1:23"},
  };
  for (const auto& [input, at] : cases) {
    std::vector<std::string> errors = error_lines("Immutable", input);
    // Must be an ASSERT, since the next line reads `errors[0]`.
    ASSERT_EQ(errors.size(), 1u) << input;
    // Only the position is pinned, the parser's wording is left free. The `: ` after it keeps a
    // longer column number from matching by its first digits.
    EXPECT_TRUE(errors[0].starts_with(std::string(at) + ": ")) << errors[0];
  }
}

// A `crate` override and the root path that generated code must then start from.
struct PathCase {
  // Null stands for an item without the attribute, which is different from an attribute with an
  // empty value.
  const char* crate_value;
  const char* root;
};

// A path that starts with an ordinary name gets a leading `::`, so `a::b` becomes `::a::b`, and
// one that already has it is not given a second. Paths that start with `crate`, `self` or `super`
// stay as written, because `::crate` and the like are not valid paths.
TEST(Ctx, CratePathsFollowTheOverride) {
  const PathCase cases[] = {
      {nullptr, "::quarvel"},
      {"a::b", "::a::b"},
      {"réglé::名", "::réglé::名"},
      {"::a::b", "::a::b"},
      {"crate::a", "crate::a"},
      {"self::a", "self::a"},
      {"super::super::a", "super::super::a"},
      {"self::super::a", "self::super::a"},
  };
  for (const PathCase& c : cases) {
    // The null check has to come before the concatenation, as appending a null `const char*` to a
    // `std::string` is undefined.
    std::string src = c.crate_value ? std::string("#[quarvel(crate = \"") +
                                          c.crate_value + "\")] struct S;"
                                    : "struct S;";
    Result<Ctx> ctx = Ctx::try_from_derive_input(item(src));
    ASSERT_TRUE(ctx) << src;
    EXPECT_EQ(token_texts(ctx->crate_root.tokens), expected(c.root)) << src;
    // The path to the re-exported `core` hangs off the same root, so an override moves it too:
    // `a::b` gives `::a::b::util::macro_util::core_reexport`.
    EXPECT_EQ(
        token_texts(ctx->core_path()),
        expected(std::string(c.root) + "::util::macro_util::core_reexport"));
  }
}

// As a macro passes a `$s:literal` or `$e:expr` on: in invisible groups.
TEST(Ctx, ValuesInInvisibleGroupsReadAsTheLiteralTheyHold) {
  // Attributes with `@( )` marking an invisible group, and the root and skip mode they must lead
  // to. The groups may be nested, and one may wrap a whole `key = value` pair as well as a value.
  struct Case {
    const char* attrs;
    const char* root;
    bool skip;
  } cases[] = {
      {"#[quarvel(crate = @(\"a::b\"))]", "::a::b", false},
      {"#[quarvel(crate = @(@(\"crate::a\")))]", "crate::a", false},
      {"#[quarvel(on_error = @(\"skip\"))]", "::quarvel", true},
      {"#[quarvel(@(on_error = \"skip\"), crate = @(\"b\"))]", "::b", true},
  };
  for (const Case& c : cases) {
    std::string src = std::string(c.attrs) + " struct S;";
    // Lexed with `lexed_with_groups`, since the `@( )` notation is the tests' own and has to
    // become real groups before parsing. The parse is checked apart from the context so that a
    // failure names the stage it came from.
    Result<InputItem> parsed = parse_input_item(lexed_with_groups(src).tokens);
    ASSERT_TRUE(parsed) << src << ": " << parsed.error().message();
    Result<Ctx> ctx = Ctx::try_from_derive_input(std::move(*parsed));
    ASSERT_TRUE(ctx) << src << ": " << ctx.error().message();
    EXPECT_EQ(token_texts(ctx->crate_root.tokens), expected(c.root)) << src;
    // Checked in each case, so the rows that set only `crate` also show that skip mode stays off
    // by default.
    EXPECT_EQ(ctx->skip_errors, c.skip) << src;
  }
}

// The path is written inside a string, so its tokens have no positions of their own. They take the
// span of the whole literal, which lets a compiler error about the path point at the attribute.
TEST(Ctx, CratePathTokensCarryTheLiteralSpan) {
  LexedSource src = lexed("#[quarvel(crate = \"a::b\")] struct S;");
  Result<Ctx> ctx = Ctx::try_from_derive_input(*parse_input_item(src.tokens));
  ASSERT_TRUE(ctx);
  const TokenStream& root = ctx->crate_root.tokens;
  // Each `::` counts as two `:` tokens, so `::a::b` is `:` `:` `a` `:` `:` `b`, six in all. The
  // fixed indexes below depend on this count.
  ASSERT_EQ(root.size(), 6u);
  EXPECT_EQ(root[0].span(), Span::call_site());  // the added leading `::`
  EXPECT_EQ(root[1].span(), Span::call_site());
  // From index 2 on, the tokens come from the literal's text, the inner `::` included.
  for (size_t i = 2; i < root.size(); ++i) {
    EXPECT_EQ(where(src, root[i].span()), "1:19");
  }
}

// The last `on_error` wins, within one attribute and across several, for both the mode and the
// recorded span. Writing `fail` turns skipping off again but still leaves a span, so the gate item
// is still due. Attributes with no key in a list, such as `#[quarvel]` and `#[quarvel = 1]`, are
// accepted and change nothing.
TEST(Ctx, OnErrorSetsAndClearsSkipMode) {
  struct Case {
    const char* attrs;
    bool skip;
    // Position of the `on_error` key that the gate item must point at, or null when no key is
    // written and no span may be recorded.
    const char* gate_at;
  } cases[] = {
      {"", false, nullptr},
      {"#[quarvel(on_error = \"skip\")]", true, "1:11"},
      {"#[quarvel(on_error = \"skip\", on_error = \"fail\")]", false, "1:30"},
      {"#[quarvel(on_error = \"fail\")] #[quarvel(on_error = \"skip\")]", true,
       "1:41"},
      {"#[quarvel()] #[quarvel] #[quarvel = 1]", false, nullptr},
  };
  for (const Case& c : cases) {
    std::string src = std::string(c.attrs) + " struct S;";
    LexedSource lex = lexed(src);
    Result<Ctx> ctx = Ctx::try_from_derive_input(*parse_input_item(lex.tokens));
    ASSERT_TRUE(ctx) << src;
    EXPECT_EQ(ctx->skip_errors, c.skip) << src;
    // Compares presence on both sides first, so that the span is dereferenced below only when
    // there is one.
    ASSERT_EQ(ctx->on_error_span.has_value(), c.gate_at != nullptr) << src;
    if (c.gate_at) {
      EXPECT_EQ(where(lex, *ctx->on_error_span), c.gate_at);
    }
  }
}

// Each experimental attribute in use adds an item that fails to compile unless its cfg is set. The
// `on_error` gate comes first and the `invariant` gate second, with each placed at the attribute
// that asked for it.
TEST(Ctx, GateItemsCarryTheRecordedSpan) {
  LexedSource src = lexed(
      "#[quarvel(on_error = \"skip\")] struct S { #[quarvel(invariant(a))] a: "
      "u8 }");
  Result<Ctx> ctx = Ctx::try_from_derive_input(*parse_input_item(src.tokens));
  ASSERT_TRUE(ctx);
  // Builds the expected text of one gate: an anonymous constant whose `compile_error!` is present
  // only while `cfg` is not set.
  auto gate = [](const char* cfg, const char* message) {
    return std::string(
               "#[allow(unused_attributes, unexpected_cfgs)] const _: () = { "
               "#[cfg(not(") +
           cfg + "))] " + kCore + "::compile_error!(\"" + message + "\"); };";
  };
  TokenStream gates = ctx->cfg_compile_error();
  EXPECT_EQ(token_texts(gates),
            expected(gate("quarvel_unstable_linux",
                          "`on_error` is experimental; pass '--cfg "
                          "quarvel_unstable_linux' to enable") +
                     gate("quarvel_unstable_ptr",
                          "`invariant` is experimental; pass '--cfg "
                          "quarvel_unstable_ptr' to enable")));
  // `#` of the first gate at the `on_error` key, the message at the call
  // site, the second gate at the invariant.
  EXPECT_EQ(where(src, gates[0].span()), "1:11");
  // The message literals are the only literals in the gates, and they keep the call site's span
  // while the tokens around them carry the attribute's.
  for (size_t i = 0; i < gates.size(); ++i) {
    if (gates[i].is_literal()) {
      EXPECT_EQ(gates[i].span(), Span::call_site());
    }
  }
  // The last token is the `;` that closes the second gate. Column 62 is the `a` inside
  // `invariant(a)`, so this gate points at the invariant's expression and not at its key, which
  // stands at column 52.
  EXPECT_EQ(where(src, gates[gates.size() - 1].span()), "1:62");
}

// Without skip mode a refusal comes back as the error. In skip mode it becomes a successful stream
// that holds no implementation.
TEST(Ctx, ErrorOrSkip) {
  ExpansionError error(Span::call_site(), "refused");
  Result<Ctx> plain = Ctx::try_from_derive_input(item("struct S;"));
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->error_or_skip(error));
  // `skip_on_error` is called on an rvalue, so `plain` is given up here and is not read again.
  Ctx skipping = std::move(*plain).skip_on_error();
  Result<TokenStream> skipped = skipping.error_or_skip(error);
  ASSERT_TRUE(skipped);
  // Empty because the mode was set by the call and not by an attribute: with no `on_error` span
  // there is no gate item to emit.
  EXPECT_TRUE(skipped->empty());

  // With `on_error` written, a skipped refusal leaves exactly its gate item.
  Ctx gated = ctx_for("#[quarvel(on_error = \"skip\")] struct S;");
  Result<TokenStream> gate_only = gated.error_or_skip(error);
  ASSERT_TRUE(gate_only);
  EXPECT_EQ(token_texts(*gate_only), expected(kOnErrorGate));
}

// An absent item adds nothing to a block, not even a separator, and the items present keep their
// order. The free `const_block` puts the lint attributes in front, while the context's own block
// for an item with an invariant is a bare `const _`.
TEST(Ctx, ConstBlocks) {
  std::vector<std::optional<TokenStream>> none;
  none.push_back(std::nullopt);
  // A list that holds only an absent item still gives a block, with an empty body.
  EXPECT_EQ(token_texts(const_block(std::move(none))),
            expected(kBlockAttrs + "const _: () = {};"));
  Result<Ctx> ctx = Ctx::try_from_derive_input(
      item("struct S { #[quarvel(invariant(a > 0))] a: u8 }"));
  ASSERT_TRUE(ctx);
  std::vector<std::optional<TokenStream>> items;
  items.push_back(expected_stream("struct A;"));
  items.push_back(std::nullopt);
  items.push_back(expected_stream("struct B;"));
  // The context has an invariant, yet the block holds just the two items: `const_block` does not
  // add the gate items by itself.
  EXPECT_EQ(token_texts(ctx->const_block(std::move(items))),
            expected("const _: () = { struct A; struct B; };"));
}

// The start of the path decides its kind. `crate` is crate-relative, a run of `self` and `super`
// is self-relative, and an ordinary name, with or without `::` before it, is external. A keyword
// after an ordinary name, after a leading `::` or after `crate` is refused.
TEST(ValidateCratePath, KindsAndRefusals) {
  struct Case {
    const char* path;
    // Empty when the path must be refused.
    std::optional<CratePath> kind;
  } cases[] = {
      {"a", CratePath::External},
      {"::a::b", CratePath::External},
      {"crate::a", CratePath::CrateRelative},
      {"super::super::a", CratePath::SelfRelative},
      {"self::super::a", CratePath::SelfRelative},
      {"crate::super::a", std::nullopt},
      {"a::super", std::nullopt},
      {"a::self", std::nullopt},
      {"::crate::a", std::nullopt},
      {"::self::a", std::nullopt},
      {"a::Self", std::nullopt},
      {"a::crate", std::nullopt},
  };
  for (const Case& c : cases) {
    Result<PathNode> path = parse_mod_path(lexed(c.path).tokens);
    // Each path has to parse, even those refused next, so a refusal below comes from
    // `validate_crate_path` and not from the parser.
    ASSERT_TRUE(path) << c.path;
    EXPECT_EQ(validate_crate_path(*path), c.kind) << c.path;
  }
}

// A raw `r#repr` counts as `repr`, since both name the same identifier. A leading `::`, a second
// segment or generic arguments rule the path out, and the name must match in full and in case, so
// neither `reprs` nor `Repr` passes.
TEST(PathIsIdent, OneUnprefixedSegmentOnly) {
  struct Case {
    const char* path;
    bool is_repr;
  } cases[] = {
      {"repr", true},     {"r#repr", true},   {"::repr", false},
      {"a::repr", false}, {"repr::a", false}, {"repr<T>", false},
      {"Repr", false},    {"reprs", false},
  };
  for (const Case& c : cases) {
    Result<PathNode> path = parse_path(lexed(c.path).tokens);
    ASSERT_TRUE(path) << c.path;
    EXPECT_EQ(path_is_ident(*path, "repr"), c.is_repr) << c.path;
  }
}

// Covers both overloads, for a single token and for a stream. Text without the prefix comes back
// unchanged, even when it is not an identifier, as with `0`.
TEST(ToIdentStr, DropsOneRawPrefix) {
  EXPECT_EQ(to_ident_str(lexed("r#type").tokens[0]), "type");
  EXPECT_EQ(to_ident_str(lexed("r#type").tokens), "type");
  EXPECT_EQ(to_ident_str(lexed("a").tokens), "a");
  EXPECT_EQ(to_ident_str(lexed("0").tokens), "0");
}

}  // namespace
}  // namespace qv::test
