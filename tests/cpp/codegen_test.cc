// The shared code generation: the data view, the implementation-block
// builder, the tag enum and the trait vocabulary.
#include <gtest/gtest.h>

#include "expansion.h"
#include "support.h"
#include "util/data.h"
#include "util/impl_block.h"
#include "util/tag_enum.h"

namespace qv::test {
namespace {

// Renders each field name to text. A name is a token stream rather than a string, since it may be
// an identifier or a tuple position.
std::vector<std::string> names(const std::vector<FieldEntry>& fields) {
  std::vector<std::string> out;
  for (const FieldEntry& f : fields) out.push_back(to_string(f.name));
  return out;
}

// The view numbers fields in two ways. Across the whole enum the position counts every earlier
// field, named ones too: `A` takes 0 and 1, `x` sits at 2 under its own name, and the field of `C`
// becomes 3. Within a variant the count starts again, so that same field is 0.
TEST(DataView, NumbersEnumFieldsAcrossAndWithinVariants) {
  Ctx ctx = ctx_for("enum E { A(u8, u16), B { x: u32 }, C(u64) }");
  ItemView view(ctx.ast.data);
  EXPECT_EQ(names(view.fields()),
            (std::vector<std::string>{"0", "1", "x", "3"}));
  std::vector<VariantEntry> variants = view.variants();
  ASSERT_EQ(variants.size(), 3u);
  EXPECT_EQ(names(variants[0].fields), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(names(variants[1].fields), (std::vector<std::string>{"x"}));
  EXPECT_EQ(names(variants[2].fields), (std::vector<std::string>{"0"}));
  EXPECT_EQ(variants[2].variant->ident.text(), "C");
  ASSERT_TRUE(view.tag());
  EXPECT_EQ(view.tag()->text(), "___QuarvelTag");
}

// A struct or union is presented as one variant holding all its fields, even when it has none, as
// `struct U;` does. An enum without variants gives an empty list instead, though it still has a
// tag.
TEST(DataView, StructsAndUnionsHaveOneUnnamedVariant) {
  for (const char* src : {"struct U;", "struct S { a: u8, r#type: u16 }",
                          "union U { a: u8 }", "enum E {}"}) {
    Ctx ctx = ctx_for(src);
    ItemView view(ctx.ast.data);
    std::vector<VariantEntry> variants = view.variants();
    bool is_enum = std::holds_alternative<EnumData>(ctx.ast.data);
    EXPECT_EQ(view.tag().has_value(), is_enum) << src;
    if (is_enum) {
      EXPECT_TRUE(variants.empty());
      continue;
    }
    ASSERT_EQ(variants.size(), 1u) << src;
    // The null pointer marks the variant that stands for a struct or union, so code walking
    // `variants()` must test it before reading an identifier.
    EXPECT_EQ(variants[0].variant, nullptr);
    EXPECT_EQ(names(variants[0].fields), names(view.fields()));
  }
  // A raw identifier keeps its `r#` prefix in the field name; without it `type` would be read as a
  // keyword.
  Ctx raw = ctx_for("struct S { a: u8, r#type: u16 }");
  std::vector<FieldEntry> fields = ItemView(raw.ast.data).fields();
  EXPECT_EQ(token_texts(fields[1].name), (std::vector<std::string>{"r#type"}));
}

TEST(DataView, NamesKeepTheirSpans) {
  LexedSource src = lexed("enum E { A, B(u8), C { x: u16 }, D }");
  Ctx ctx = *Ctx::try_from_derive_input(*parse_input_item(src.tokens));
  ItemView view(ctx.ast.data);
  std::vector<FieldEntry> fields = view.fields();
  ASSERT_EQ(names(fields), (std::vector<std::string>{"0", "x"}));
  EXPECT_EQ(fields[0].name[0].span(), Span::call_site());
  EXPECT_EQ(where(src, fields[1].name[0].span()), "1:24");
  EXPECT_EQ(to_string(fields[1].ty->tokens), "u16");
  std::vector<VariantEntry> variants = view.variants();
  ASSERT_EQ(variants.size(), 4u);
  EXPECT_EQ(variants[0].variant->ident.text(), "A");
  EXPECT_TRUE(variants[0].fields.empty());
  EXPECT_EQ(names(variants[2].fields), (std::vector<std::string>{"x"}));
  EXPECT_TRUE(variants[3].fields.empty());
  ASSERT_TRUE(view.tag());
  EXPECT_EQ(view.tag()->span(), Span::call_site());
}

// Rust wants lifetimes ahead of the other parameters, and the builder also puts types ahead of
// consts. The extras `A`, `M`, `B` arrive in two calls that add up, and are sorted into their
// kinds behind the item's own parameters: `'a`, `T`, `A`, `B`, `N`, `M`. The extras do not appear
// among the arguments of `W`.
TEST(ImplBlockBuilder, SortsExtraParametersByKind) {
  Ctx ctx = ctx_for(
      "struct W<'a, T: Copy = u8, const N: usize = 4> where T: 'a { a: &'a [T; "
      "N] }");
  ItemView view(ctx.ast.data);
  std::vector<GenericParamDecl> extras;
  extras.push_back(*parse_generic_param(lexed("A").tokens));
  std::vector<GenericParamDecl> more;
  more.push_back(*parse_generic_param(lexed("const M: u8 = 1").tokens));
  more.push_back(*parse_generic_param(lexed("B").tokens));
  TokenStream out =
      ImplBlockBuilder(ctx, view, Trait::Kind::Immutable, FieldBounds::none())
          .param_extras(std::move(extras))
          .param_extras(std::move(more))
          .build();
  // Only the item's own defaults are dropped; the extras are kept as given.
  EXPECT_EQ(token_texts(out),
            expected(block("unsafe impl<'a, T: Copy, A, B, const N: usize, "
                           "const M: u8 = 1> ::quarvel::Immutable for W<'a, T, "
                           "{ N }> where T: 'a, { " +
                           kMarker + " }")));
}

TEST(ImplBlockBuilder, BoundsSelfAndExtras) {
  Ctx ctx = ctx_for("struct D { len: usize, data: [u8] }");
  ItemView view(ctx.ast.data);
  // `SelfTrait` stands for the trait being implemented, so with `IntoBytes` this list reads
  // `IntoBytes + Unaligned`.
  static const TraitBound into_bytes_list[] = {SelfTrait{},
                                               Trait(Trait::Kind::Unaligned)};
  // The bounds fall on the last field alone: `[u8]` gets a predicate and `usize` gets none. The
  // inner extras land inside the implementation's braces, behind the marker, and the empty outer
  // extras add nothing.
  TokenStream out =
      ImplBlockBuilder(ctx, view, Trait::Kind::IntoBytes,
                       FieldBounds::trailing_field(into_bytes_list))
          .padding_check(PaddingCheck::struct_padding())
          .padding_check(std::nullopt)  // clears the check again
          .self_type_trait_bounds(SelfBounds::SIZED)
          .inner_extras(expected_stream("type X = u8;"))
          .outer_extras(TokenStream())
          .build();
  EXPECT_EQ(token_texts(out),
            expected(block("unsafe impl<> ::quarvel::IntoBytes for D<> where "
                           "[u8]: ::quarvel::IntoBytes + ::quarvel::Unaligned, "
                           "Self: " +
                           kCore + "::marker::Sized, { " + kMarker +
                           " type X = u8; }")));
}

// The `true` turns on skip mode. The bound the item wrote itself, `T: Copy`, stays plain, while
// the ones the builder adds for the field types `T` and `u8` get `for<'qv>`, and the
// implementation is preceded by `#[allow(trivial_bounds)]`. The outer extras follow the
// implementation but stay inside the surrounding block.
TEST(ImplBlockBuilder, SkipModeMakesAddedBoundsHigherRanked) {
  Ctx ctx = ctx_for("struct P<T>(T, u8) where T: Copy;", true);
  ItemView view(ctx.ast.data);
  TokenStream out =
      ImplBlockBuilder(ctx, view, Trait::Kind::Immutable, FieldBounds::ALL_SELF)
          .outer_extras(expected_stream("struct After;"))
          .build();
  EXPECT_EQ(token_texts(out),
            expected(block("#[allow(trivial_bounds)] unsafe impl<T> "
                           "::quarvel::Immutable for P<T> where T: Copy, "
                           "for<'qv> T: ::quarvel::Immutable, for<'qv> u8: "
                           "::quarvel::Immutable, { " +
                           kMarker + " } struct After;")));
}

// An invariant on a field puts the gate in front of the implementation for both traits tried here.
// The wrapper changes only when the trait is `TryFromBytes` as well: the first case has the bare
// `const _: () = { ... };`, the other two the usual block.
TEST(ImplBlockBuilder, TryFromBytesUsesTheBareBlockWithInvariants) {
  const char* with_invariant =
      "struct S { #[quarvel(invariant(a > 0))] a: u8 }";
  const std::string impl_of = "unsafe impl<> ::quarvel::";
  const std::string body = " for S<> where { " + kMarker + " }";
  struct Case {
    const char* src;
    Trait::Kind trait;
    std::string block;
  } cases[] = {
      {with_invariant, Trait::Kind::TryFromBytes,
       "const _: () = { " + kInvariantGate + " " + impl_of + "TryFromBytes" +
           body + " };"},
      {with_invariant, Trait::Kind::Immutable,
       block(kInvariantGate + " " + impl_of + "Immutable" + body)},
      {"struct S { a: u8 }", Trait::Kind::TryFromBytes,
       block(impl_of + "TryFromBytes" + body)},
  };
  for (const Case& c : cases) {
    Ctx ctx = ctx_for(c.src);
    ItemView view(ctx.ast.data);
    TokenStream out =
        ImplBlockBuilder(ctx, view, c.trait, FieldBounds::none()).build();
    EXPECT_EQ(token_texts(out), expected(c.block)) << c.src;
  }
}

TEST(ImplBlockBuilder, PaddingPredicates) {
  // What the padding macros receive in place of an alignment or packing the item does not write.
  // The type is spelled out in full.
  const std::string none = "(" + kCore + "::option::Option::None::<" + kCore +
                           "::num::NonZeroUsize>)";
  // Alignment and packing have separate places in the macro arguments, alignment first. `align(4)`
  // fills the first with `4u32` and leaves the second empty; `packed(2)` does the reverse. An enum
  // also passes its tag type and one field list per variant, so `A(u8), B` ends in `[(u8)], []`.
  struct Case {
    const char* src;
    PaddingCheck check;
    std::string pred;
  } cases[] = {
      {"#[repr(C, align(4))] struct S { a: u8, b: [u16; 3] }",
       PaddingCheck::struct_padding(),
       "(): ::quarvel::util::macro_util::PaddingFree<Self, { "
       "::quarvel::struct_padding!(Self, (" +
           kCore + "::num::NonZeroUsize::new(4u32 as usize)), " + none +
           ", [(u8), ([u16; 3])]) }>,"},
      {"#[repr(C, packed(2))] union U { a: u8, b: u16 }",
       PaddingCheck::union_padding(),
       "(): ::quarvel::util::macro_util::PaddingFree<Self, { "
       "::quarvel::union_padding!(Self, " +
           none + ", (" + kCore +
           "::num::NonZeroUsize::new(2u32 as usize)), [(u8), (u16)]) }>,"},
      {"#[repr(C)] struct S { a: u8 }", PaddingCheck::repr_c_struct_padding(),
       "(): ::quarvel::util::macro_util::DynamicPaddingFree<Self, { "
       "::quarvel::repr_c_struct_has_padding!(Self, " +
           none + ", " + none + ", [(u8)]) }>,"},
      {"#[repr(u8)] enum E { A(u8), B }",
       PaddingCheck::enum_padding(expected_stream("struct Ctx;")),
       "(): ::quarvel::util::macro_util::PaddingFree<Self, { struct Ctx; "
       "::quarvel::enum_padding!(Self, " +
           none + ", " + none + ", ___QuarvelTag, [(u8)], []) }>,"},
  };
  for (const Case& c : cases) {
    Ctx ctx = ctx_for(c.src);
    ItemView view(ctx.ast.data);
    TokenStream out =
        ImplBlockBuilder(ctx, view, Trait::Kind::IntoBytes, FieldBounds::none())
            .padding_check(c.check)
            .build();
    // The expected header keeps an empty `<>` after the type name, because the builder writes the
    // brackets for items without parameters too.
    std::string ty = std::holds_alternative<UnionData>(ctx.ast.data)  ? "U<>"
                     : std::holds_alternative<EnumData>(ctx.ast.data) ? "E<>"
                                                                      : "S<>";
    EXPECT_EQ(token_texts(out),
              expected(block("unsafe impl<> ::quarvel::IntoBytes for " + ty +
                             " where " + c.pred + " { " + kMarker + " }")))
        << c.src;
  }
}

// Spans decide where the compiler points in an error. The tokens that convert the alignment carry
// the place of the `align(4)` hint, column 11, while the number itself and the path up to
// `NonZeroUsize` stay at the call site.
TEST(ImplBlockBuilder, AlignTokensCarryTheHintSpan) {
  LexedSource src = lexed("#[repr(C, align(4))] struct S { a: u8 }");
  Ctx ctx = *Ctx::try_from_derive_input(*parse_input_item(src.tokens));
  ItemView view(ctx.ast.data);
  TokenStream out =
      ImplBlockBuilder(ctx, view, Trait::Kind::IntoBytes, FieldBounds::none())
          .padding_check(PaddingCheck::struct_padding())
          .build();
  // The texts and the tokens of `out` share their indices, so a position found by text can be used
  // to look up a span. `::` counts as two tokens, which is why `new` is at `lit - 2` and
  // `NonZeroUsize` at `lit - 5`.
  std::vector<std::string> texts = token_texts(out);
  size_t lit = 0;
  while (lit < texts.size() && texts[lit] != "4u32") ++lit;
  ASSERT_LT(lit, texts.size());
  EXPECT_EQ(out[lit].span(), Span::call_site());
  EXPECT_EQ(texts[lit - 2], "new");
  EXPECT_EQ(where(src, out[lit - 2].span()), "1:11");  // `new`
  EXPECT_EQ(where(src, out[lit + 1].span()), "1:11");  // `as`
  EXPECT_EQ(where(src, out[lit - 3].span()), "1:11");  // `::` before `new`
  EXPECT_EQ(where(src, out[lit - 4].span()), "1:11");
  EXPECT_EQ(out[lit - 5].span(), Span::call_site());  // `NonZeroUsize`
  ASSERT_EQ(texts[lit + 2], "usize");
  EXPECT_EQ(where(src, out[lit + 2].span()), "1:11");
  for (size_t paren : {lit - 1, lit + 3, lit + 4}) {  // `(4u32 as usize))`
    EXPECT_EQ(where(src, out[paren].span()), "1:11") << texts[paren];
  }
  // Walks back over the path, which has no parenthesis of its own, to the one that opens the
  // argument. The comma before it shows that this is the start of the argument and not an inner
  // call.
  size_t open = lit - 5;  // the `(` that opens the whole argument
  while (open > 0 && texts[open] != "(") --open;
  EXPECT_EQ(texts[open - 1], ",");
  EXPECT_EQ(where(src, out[open].span()), "1:11");
}

// The counterpart for `packed`: the same run of tokens, from the colon before `new` to the outer
// closing parenthesis, has no hint span at all.
TEST(ImplBlockBuilder, PackingTokensStayAtTheCallSite) {
  Ctx ctx = ctx_for("#[repr(C, packed(2))] struct S { a: u8 }");
  ItemView view(ctx.ast.data);
  TokenStream out =
      ImplBlockBuilder(ctx, view, Trait::Kind::IntoBytes, FieldBounds::none())
          .padding_check(PaddingCheck::struct_padding())
          .build();
  std::vector<std::string> texts = token_texts(out);
  size_t lit = 0;
  while (lit < texts.size() && texts[lit] != "2u32") ++lit;
  // Fails when the literal was not found, and also keeps the last index of the loop below within
  // the list.
  ASSERT_LT(lit + 4, texts.size());
  for (size_t i = lit - 3; i <= lit + 4; ++i) {
    EXPECT_EQ(out[i].span(), Span::call_site()) << texts[i];
  }
}

// The tag enum keeps the names and discriminants of the variants and drops their fields and
// attributes. From the repr it keeps the representation and leaves out the alignment, so `u8,
// align(4)` becomes `u8`; an enum without a repr gets an explicit `Rust`.
TEST(TagEnum, MirrorsVariantsAndRepr) {
  struct Case {
    const char* src;
    std::string repr;
    std::string variants;
  } cases[] = {
      {"#[repr(u8, align(4))] enum E { A = 1, B }", "#[repr(u8)]", "A = 1, B,"},
      {"#[repr(transparent)] enum E { A(u32) }", "#[repr(transparent)]", "A,"},
      {"enum E { #[doc = \"x\"] V(u8, u16) = 3, W = -1, X = 1 << 3 }",
       "#[repr(Rust)]", "V = 3, W = -1, X = 1 << 3,"},
      {"#[repr(C)] enum E {}", "#[repr(C)]", ""},
  };
  for (const Case& c : cases) {
    LexedSource src = lexed(c.src);
    Ctx ctx = *Ctx::try_from_derive_input(*parse_input_item(src.tokens));
    repr::EnumTypeRepr repr = *repr::EnumTypeRepr::from_attrs(ctx.ast.attrs);
    TokenStream out =
        generate_tag_enum(ctx, repr, std::get<EnumData>(ctx.ast.data));
    EXPECT_EQ(
        token_texts(out),
        expected(c.repr +
                 " #[allow(dead_code, clippy::derive_partial_eq_without_eq)] "
                 "#[derive(Copy, Clone, PartialEq)] pub enum "
                 "___QuarvelTag { " +
                 c.variants +
                 " } unsafe impl ::quarvel::Immutable for ___QuarvelTag "
                 "{ " +
                 kMarker + " }"))
        << c.src;
    // Every token of the attribute carries the hint's span (the call site
    // when implied), and the variants keep their own.
    bool written = std::string(c.src).starts_with("#[repr(");
    // The expected attribute is tokenized just to learn how many leading tokens of the output
    // belong to it. Column 8 is where the first hint starts, right after the seven characters of
    // `#[repr(`.
    size_t attr_len = token_texts(expected_stream(c.repr)).size();
    for (size_t i = 0; i < attr_len; ++i) {
      if (written) {
        EXPECT_EQ(where(src, out[i].span()), "1:8") << c.src << " " << i;
      } else {
        EXPECT_EQ(out[i].span(), Span::call_site()) << i;
      }
    }
    std::vector<std::string> texts = token_texts(out);
    // The attributes in front do not mention the tag name, so its first occurrence is the enum's
    // declaration. An opening brace follows it, which puts the first variant at `open + 2`. An
    // empty enum has its closing brace there, hence the check for variants.
    size_t open = 0;
    while (texts[open] != "___QuarvelTag") ++open;
    EXPECT_EQ(out[open].span(), Span::call_site());
    const EnumData& data = std::get<EnumData>(ctx.ast.data);
    if (!data.variants.empty()) {
      EXPECT_EQ(out[open + 2].span(), data.variants[0].ident.span()) << c.src;
    }
  }
}

TEST(TagEnum, EnumSize) {
  struct Case {
    const char* src;
    // Empty when the repr must be refused; only then is `error_at` read, so the accepted cases can
    // leave it null.
    std::optional<uint32_t> bits;
    const char* error_at;
  } cases[] = {
      {"#[repr(u8, align(4))] enum E { A }", 8, nullptr},
      {"#[repr(i16)] enum E { A }", 16, nullptr},
      {"#[repr(C)] enum E { A }", std::nullopt, "1:8"},
      {"#[repr(u32)] enum E { A }", std::nullopt, "1:8"},
      {"#[repr(i64)] enum E { A }", std::nullopt, "1:8"},
      {"#[repr(transparent)] enum E { A(u8) }", std::nullopt, "1:8"},
      {"enum E { A }", std::nullopt, "call_site"},
  };
  for (const Case& c : cases) {
    LexedSource src = lexed(c.src);
    InputItem it = *parse_input_item(src.tokens);
    repr::EnumTypeRepr repr = *repr::EnumTypeRepr::from_attrs(it.attrs);
    // Only the 8-bit and 16-bit integer reprs yield a size, in bits, and an `align` next to them
    // does no harm. The error points at the offending hint, or at the call site when the enum has
    // no repr to point at.
    Result<uint32_t> bits = enum_size_from_repr(repr);
    if (c.bits) {
      ASSERT_TRUE(bits) << c.src;
      EXPECT_EQ(*bits, *c.bits) << c.src;
      continue;
    }
    ASSERT_FALSE(bits) << c.src;
    EXPECT_EQ(bits.error().message(),
              "`FromBytes` only supported on enums with `#[repr(...)]` "
              "attributes `u8`, `i8`, `u16`, or `i16`");
    EXPECT_EQ(where(src, bits.error().start()), c.error_at) << c.src;
  }
}

TEST(Trait, PathsAndRenderings) {
  Ctx ctx = ctx_for("#[quarvel(crate = \"rt\")] struct S;");
  auto path = [&](const Trait& t) {
    return token_texts(t.crate_path(ctx).tokens);
  };
  EXPECT_EQ(path(Trait::Kind::Immutable), expected("::rt::Immutable"));
  // `Sized` belongs to the core library, so its path goes through the crate's re-export of core
  // instead of starting at the crate root.
  EXPECT_EQ(path(Trait::Kind::Sized),
            expected("::rt::util::macro_util::core_reexport::marker::Sized"));
  EXPECT_EQ(
      path(Trait::has_tag(Client::TryFromBytesDerive)),
      expected("::rt::HasTag<::rt::project_clients::TryFromBytesDerive>"));
  // Three distinct names make the argument order visible. The projection is given as `A`, `B`,
  // `C`, but the type `B` is rendered first, giving `B, A, C`; `project_field` puts its extra type
  // `I` straight after `B`.
  FieldProjection p{*parse_expr(lexed("A").tokens),
                    *parse_type(lexed("B").tokens),
                    *parse_expr(lexed("C").tokens)};
  Trait has_field = Trait::has_field(Client::TryFromBytesDerive, p);
  EXPECT_EQ(
      path(has_field),
      expected("::rt::HasField<::rt::project_clients::TryFromBytesDerive, "
               "B, A, C>"));
  TokenStream rendered;
  // Rendering takes no context, so neither the trait nor its client argument gets a crate prefix,
  // unlike in `crate_path`.
  has_field.render_tokens(rendered);
  EXPECT_EQ(token_texts(rendered),
            expected("HasField<project_clients::TryFromBytesDerive, B, A, C>"));
  Trait project_field = Trait::project_field(Client::ProjectDerive, p,
                                             *parse_type(lexed("I").tokens));
  // Overwriting the source after the copy shows that the copy keeps its own arguments.
  Trait copy = project_field;
  project_field = Trait(Trait::Kind::Unaligned);
  EXPECT_EQ(path(copy),
            expected("::rt::ProjectField<::rt::project_clients::ProjectDerive, "
                     "B, I, A, C>"));
}

TEST(Trait, NormalizeBounds) {
  const TraitBound list[] = {SelfTrait{}, Trait(Trait::Kind::Unaligned),
                             SelfTrait{}};
  // Each `SelfTrait` is replaced in place by the trait passed in. Order and duplicates are kept,
  // so `IntoBytes` comes out twice.
  std::vector<Trait> traits = normalize_bounds(Trait::Kind::IntoBytes, list);
  ASSERT_EQ(traits.size(), 3u);
  EXPECT_EQ(traits[0].kind(), Trait::Kind::IntoBytes);
  EXPECT_EQ(traits[1].kind(), Trait::Kind::Unaligned);
  EXPECT_EQ(traits[2].kind(), Trait::Kind::IntoBytes);
  // The implemented trait is not added by itself: an empty list stays empty.
  EXPECT_TRUE(normalize_bounds(Trait::Kind::IntoBytes, {}).empty());
}

}  // namespace
}  // namespace qv::test
