/*
 * Pins how indexes, codes, tags and settings resolve to a Language. Tag lookup is checked on the
 * codes themselves and then on tags with scripts, regions, spaces and unusable input. The last
 * test covers the choice between a saved setting and the UI list, which ends in English when
 * neither gives a language.
 */
#include "core/config/i18n/language.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tw::i18n {
namespace {

TEST(Language, CodesAndNameKeysFollowTheIndexOrder) {
  // Korean holds the last index, so a language added after it has to take its place here.
  EXPECT_EQ(index_of(Language::kKoKr) + 1, kLanguageCount);
  EXPECT_EQ(language_code(Language::kZhCn), "zh-CN");
  EXPECT_EQ(language_code(Language::kEnUs), "en-US");
  EXPECT_EQ(language_code(Language::kRuRu), "ru-RU");
  EXPECT_EQ(language_name_key(Language::kPtBr), "lang.name.pt_br");
  // The cast relies on enumerator values that run from 0 to kLanguageCount - 1 without gaps.
  for (std::size_t i = 0; i < kLanguageCount; ++i) {
    const auto lang = static_cast<Language>(i);
    SCOPED_TRACE(language_code(lang));
    // Every code maps back to its own language.
    EXPECT_EQ(language_from_tag(language_code(lang)), lang);
  }
}

TEST(Language, FromTagMapsPrimarySubtagsAndChineseScripts) {
  struct Case {
    std::string_view tag;
    std::optional<Language> want;
  };
  // For Chinese a later script overrides an earlier region: "zh-TW-Hans" is first marked
  // Traditional by TW and then turned Simplified by Hans. In "zh-x-hant" the singleton comes
  // before the script, so the default zh-CN stands.
  const Case cases[] = {
      {"zh_TW", std::nullopt},  // "_" is no separator
      {"zh-TW", Language::kZhTw},
      {"zh-Hans-TW", Language::kZhCn},
      {"zh-HK-x", Language::kZhTw},  // the mark stays when a singleton ends the walk
      {"zh-x-hant", Language::kZhCn},
      {"zh-TW-Hans", Language::kZhCn},
      {"zh-Hant", Language::kZhTw},
      {"zh-Hant-CN", Language::kZhTw},  // the script decides before the region
      {" ZH-hk ", Language::kZhTw},
      {"zh-MO", Language::kZhTw},
      {"zh-SG", Language::kZhCn},
      {"zh", Language::kZhCn},
      {"zh-", Language::kZhCn},
      {"zh-\u00E9-hant", Language::kZhCn},  // a one-character subtag of two bytes
      {"PT-br", Language::kPtBr},
      {"pt-PT", Language::kPtBr},
      {"en-GB", Language::kEnUs},
      {"  de-DE\u3000", Language::kDeDe},
      {"EN", Language::kEnUs},
      {"qps-ploc", std::nullopt},
      {"nl-NL", std::nullopt},
      {"eng", std::nullopt},
      {"english", std::nullopt},
      {"e", std::nullopt},
      {"en_US", std::nullopt},
      {"", std::nullopt},
      {"-en", std::nullopt},
      {"\u0130T", std::nullopt},  // İ lower-cases to two characters, not "it"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(language_from_tag(c.tag), c.want);
  }
}

TEST(Language, SelectPrefersARecognisedSettingThenTheUiList) {
  const std::vector<std::string> german_first = {"de-DE", "en-US"};
  const std::vector<std::string> none;
  // An unrecognised setting such as "zh_TW" behaves like "auto" and is no error.
  for (std::string_view setting : {"auto", "AUTO", "", "   ", "xx", "zh_TW", " Auto "}) {
    SCOPED_TRACE(setting);
    EXPECT_EQ(select_language(setting, german_first), Language::kDeDe);
    EXPECT_EQ(select_language(setting, none), Language::kEnUs);
  }
  // A recognised setting wins although the UI list starts with German.
  EXPECT_EQ(select_language("zh-TW", german_first), Language::kZhTw);
  EXPECT_EQ(select_language(" ja ", none), Language::kJaJp);
  // Unrecognised UI entries are passed over.
  EXPECT_EQ(select_language("auto", std::vector<std::string>{"qps-ploc", "nl", "ko-KR"}),
            Language::kKoKr);
  EXPECT_EQ(select_language("auto", std::vector<std::string>{"nl", "sv"}), Language::kEnUs);
}

}  // namespace
}  // namespace tw::i18n
