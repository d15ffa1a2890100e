#include "core/action/presets/web_pages.h"

#include <gtest/gtest.h>

namespace tw::presets {
namespace {

TEST(WebPages, SearchTemplatesPutTheSelectionInTheQuery) {
  EXPECT_EQ(search_template("bing"), "https://www.bing.com/search?q=%TW_SELECTED_TEXT%");
  EXPECT_EQ(search_template("google"), "https://www.google.com/search?q=%TW_SELECTED_TEXT%");
  EXPECT_EQ(search_template("baidu"), "https://www.baidu.com/s?wd=%TW_SELECTED_TEXT%");
  EXPECT_EQ(search_template("duckduckgo"), "https://duckduckgo.com/?q=%TW_SELECTED_TEXT%");
  EXPECT_EQ(kGoogleSearchTemplate, *search_template("google"));
  for (std::string_view other : {"custom", "Google", "", "yahoo"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(search_template(other), std::nullopt);
  }
}

TEST(WebPages, TranslationTemplatesNameTheTargetAsEachServiceDoes) {
  using i18n::Language;
  EXPECT_EQ(translation_template("google", Language::kZhTw),
            "https://translate.google.com/?sl=auto&tl=zh-TW&text=%TW_SELECTED_TEXT%&op=translate");
  EXPECT_EQ(translation_template("bing", Language::kZhCn),
            "https://www.bing.com/translator?from=auto-detect&to=zh-Hans&text=%TW_SELECTED_TEXT%");
  EXPECT_EQ(translation_template("bing", Language::kDeDe),
            "https://www.bing.com/translator?from=auto-detect&to=de&text=%TW_SELECTED_TEXT%");
  EXPECT_EQ(translation_template("deepl", Language::kZhCn),
            "https://www.deepl.com/translator#auto/zh/%TW_SELECTED_TEXT%");
  EXPECT_EQ(translation_template("deepl", Language::kZhTw),
            "https://www.deepl.com/translator#auto/zh-Hant/%TW_SELECTED_TEXT%");
  EXPECT_EQ(translation_template("Google", Language::kEnUs), std::nullopt);
}

}  // namespace
}  // namespace tw::presets
