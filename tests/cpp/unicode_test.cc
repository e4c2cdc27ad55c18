#include "platform/unicode.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

struct ClassCase {
  char32_t c;
  bool start;
  bool cont;
};

TEST(Unicode, IdentifierClassesFollowTheXidProperties) {
  const ClassCase cases[] = {
      // ASCII: letters start, digits and `_` only continue.
      {U'a', true, true},
      {U'Z', true, true},
      {U'_', false, true},
      {U'0', false, true},
      {U'$', false, false},
      {U'-', false, false},
      {U'\0', false, false},
      // Letters beyond ASCII, some at the edges of their ranges.
      {U'é', true, true},
      {U'名', true, true},
      {0xAA, true, true},     // FEMININE ORDINAL INDICATOR
      {0xAB, false, false},   // LEFT-POINTING DOUBLE ANGLE QUOTATION MARK
      {0xB5, true, true},     // MICRO SIGN
      {0x2118, true, true},   // SCRIPT CAPITAL P, a symbol that may start
      {0x2A6DF, true, true},  // the last ideograph of its block
      {0x2A6E0, false, false},
      // Marks, digits and joiners that may only continue.
      {0xB7, false, true},     // MIDDLE DOT
      {0x301, false, true},    // COMBINING ACUTE ACCENT
      {0x660, false, true},    // ARABIC-INDIC DIGIT ZERO
      {0xFF10, false, true},   // FULLWIDTH DIGIT ZERO
      {0xE33, false, true},    // THAI CHARACTER SARA AM: NFKC puts a mark first
      {0xE0100, false, true},  // VARIATION SELECTOR-17
      // Neither: symbols, spaces, invisible characters, emoji.
      {0x309B, false, false},  // KATAKANA-HIRAGANA VOICED SOUND MARK
      {0x2E2F, false, false},  // VERTICAL TILDE
      {U'€', false, false},
      {0xA0, false, false},     // NO-BREAK SPACE
      {0x3000, false, false},   // IDEOGRAPHIC SPACE
      {0x200B, false, false},   // ZERO WIDTH SPACE
      {0xFEFF, false, false},   // ZERO WIDTH NO-BREAK SPACE (byte-order mark)
      {0x1F600, false, false},  // GRINNING FACE
      {0x1F980, false, false},  // CRAB
      {0x10FFFF, false, false},
      {0xFFFFFFFF, false, false},
  };
  for (const ClassCase& c : cases) {
    EXPECT_EQ(is_xid_start(c.c), c.start) << std::hex << "U+" << +c.c;
    EXPECT_EQ(is_xid_continue(c.c), c.cont) << std::hex << "U+" << +c.c;
  }
}

}  // namespace
}  // namespace qv
