#include "core/config/i18n/active.h"

#include <gtest/gtest.h>

namespace tw::i18n {
namespace {

class ActiveLanguage : public ::testing::Test {
 protected:
  void TearDown() override { set_active_language(Language::kZhCn); }
};

TEST_F(ActiveLanguage, StoresTheLanguage) {
  set_active_language(Language::kRuRu);
  EXPECT_EQ(active_language(), Language::kRuRu);
  EXPECT_EQ(active_language_index(), 8);
  EXPECT_EQ(active_language_code(), "ru-RU");
}

TEST_F(ActiveLanguage, PseudoLocaleServesEnglishTexts) {
  set_active_language_index(kPseudoLocaleIndex);
  EXPECT_EQ(active_language_index(), 11);
  EXPECT_EQ(active_language_code(), "qps-ploc");
  EXPECT_EQ(active_language(), Language::kEnUs);
}

TEST_F(ActiveLanguage, IndexAboveElevenCountsAsSimplifiedChinese) {
  for (std::uint8_t index : {12, 200, 255}) {
    SCOPED_TRACE(index);
    set_active_language_index(index);
    EXPECT_EQ(active_language_index(), 0);
    EXPECT_EQ(active_language(), Language::kZhCn);
    EXPECT_EQ(active_language_code(), "zh-CN");
  }
}

}  // namespace
}  // namespace tw::i18n
