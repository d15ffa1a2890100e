// Seeded random mutations of key-sequence texts: each gives steps or an
// error that names a translated message and a place inside the text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"
#include "core/gesture/keyseq/key_sequence.h"
#include "support/mutations.h"

namespace tw::keyseq {
namespace {

TEST(KeySequenceFuzz, EveryTextGivesStepsOrAPlacedError) {
  testing::Mutator mutator(
      {"^c", "%#a", "+(a(b))c", "^(a+(b%(c))d)", "{ENTER 4}{SLEEP 250}{F24}{N5}", "^{a 3}{+}",
       "{MOUSE_WHEEL -120}{mouse_hwheel 0}^{mouse_left}{MOUSE_X2 2}", "Hi é中 x!@1 \t\n",
       "{enter \t 2\u3000}{Return}{pgdn}{media_play_pause}"},
      {"(", ")", "{", "}", "^", "+", "%", "#", "{SLEEP ", "{ENTER ", "{MOUSE_WHEEL ", " 1}",
       "-2147483649", "4294967296", "{FOO}", "\u3000", "\xc3"},
      20261231);
  std::size_t parsed = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string text = mutator.next();
    SCOPED_TRACE(text);
    const bool literal = i % 2 == 1;
    const auto steps = parse_key_sequence(text, literal);
    if (steps) {
      ++parsed;
      EXPECT_LE(steps->size(), 65536u);
    } else {
      EXPECT_LE(steps.error().pos, text.size());
      EXPECT_TRUE(i18n::lookup_text(steps.error().key).has_value()) << steps.error().key;
    }
    if (!literal) (void)parse_hotkey(text);
  }
  // Enough texts stay valid to reach the steps' side too.
  EXPECT_GT(parsed, 600u);
}

}  // namespace
}  // namespace tw::keyseq
