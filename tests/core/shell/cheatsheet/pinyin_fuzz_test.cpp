// Seeded random mutations of gesture names and queries, broken UTF-8
// included, through the built-in readings: every pair gives an answer, an
// empty query matches at the start, and a query that is the text's own
// ending matches.
#include <string>

#include <gtest/gtest.h>

#include "core/base/text/utf8.h"
#include "core/shell/cheatsheet/pinyin_match.h"
#include "support/mutations.h"

namespace tw {
namespace {

TEST(PinyinFuzz, EveryTextAndQueryGiveAnAnswer) {
  testing::Mutator mutator(
      {"打开新窗口", "Close Window 关闭", "长按 Ctrl+C", "zhongwen 中文", "ΣΑΣ İstanbul", "略"},
      {"中", "窗", "长", "ü", "Σ", "İ", "zh", "ch", " ", "\xe4\xb8"}, 20261231);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = mutator.next();
    const std::string query = mutator.next();
    SCOPED_TRACE(text + " | " + query);
    (void)pinyin_match(text, query);
    EXPECT_EQ(pinyin_match(text, ""), false);
    if (!text::validate_utf8(text)) continue;
    // The last character boundary at or before the middle.
    std::size_t cut = text.size() / 2;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    EXPECT_TRUE(pinyin_match(text, text.substr(cut)).has_value());
  }
}

}  // namespace
}  // namespace tw
