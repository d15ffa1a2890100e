/*
 * Sets the active language and checks what `translate` and `lookup_text` then return from the
 * built-in tables. `lookup_text` gives the stored text or nothing; `translate` also fills the
 * placeholders, picks a plural form by `count` and falls back to the key. The active language is
 * state shared by all threads, so a test that looks up a text sets its language first, and the
 * fixture puts Chinese back afterwards.
 */
#include "core/config/i18n/translate.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/action/presets/web_pages.h"
#include "core/config/i18n/active.h"

namespace tw::i18n {
namespace {

class Translate : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT as well, so a test that returns early does not hand its language on
  // to the next one.
  void TearDown() override { set_active_language(Language::kZhCn); }
};

TEST_F(Translate, ShippedEnglishTextsServeTheActiveLanguage) {
  set_active_language(Language::kEnUs);
  // The caller names the base key and `count` chooses among its suffixed forms: "3" gives "3 apps"
  // and "1" gives "1 app".
  EXPECT_EQ(translate("toast.apps_disabled", {{"count", "3"}}), "Gestures turned off in 3 apps");
  EXPECT_EQ(translate("toast.apps_disabled", {{"count", "1"}}), "Gestures turned off in 1 app");
  EXPECT_EQ(translate("error.read_file", {{"path", "config.json"}, {"err", "denied"}}),
            "Failed to read config.json: denied");
  EXPECT_EQ(lookup_text("ui.pattern.draw_shape"), "Draw a shape");
  EXPECT_EQ(translate("lang.auto", {{"lang", "English"}}), "System default (English)");
  EXPECT_EQ(lookup_text("no.such.key"), std::nullopt);
  EXPECT_EQ(translate("no.such.key"), "no.such.key");
}

TEST_F(Translate, EnglishTextsOtherPartsQuote) {
  set_active_language(Language::kEnUs);
  // Compared word for word, curly quotes included, so rewording one of these texts in the table
  // means changing it here too.
  EXPECT_EQ(lookup_text("config.unreadable_notice"),
            "The config file could not be read and was left untouched. Built-in defaults are in "
            "use. Open Settings to review and recover.");
  EXPECT_EQ(translate("error.not_a_program", {{"file", "notes.txt"}}),
            "“notes.txt” is not an app; only .exe files (or shortcuts to them) can be added");
  EXPECT_EQ(translate("ui.gestures.uses", {{"count", "1"}}), "1 place");
  EXPECT_EQ(translate("ui.gestures.uses", {{"count", "4"}}), "4 places");
}

TEST_F(Translate, ChineseAutoEntryNamesTheLanguage) {
  set_active_language(Language::kZhCn);
  // Only the inserted name is looked for, so the Chinese wording around it is free to change.
  EXPECT_NE(translate("lang.auto", {{"lang", "简体中文"}}).find("简体中文"), std::string::npos);
}

// The about page shows the addresses it opens: the home page in the
// language's folder, and the project and author pages.
TEST_F(Translate, AboutPageAddressesAreThePagesItOpens) {
  // The stem without its last character serves both folders. This relies on `kHomePage` ending in
  // a slash: the stem plus "/" is then the constant again.
  const std::string base(presets::kHomePage.substr(0, presets::kHomePage.size() - 1));
  struct Case {
    Language lang;
    std::string home;
  };
  for (const Case& c : {Case{Language::kZhCn, base + "/"}, Case{Language::kEnUs, base + "/en/"}}) {
    set_active_language(c.lang);
    SCOPED_TRACE(active_language_code());
    EXPECT_EQ(lookup_text("ui.about.homepage_address"), c.home);
    EXPECT_EQ(lookup_text("ui.about.source_address"), presets::kProjectPage);
    EXPECT_EQ(lookup_text("ui.about.author_x_address"), presets::kAuthorPage);
  }
}

TEST_F(Translate, EveryTableNamesEveryLanguage) {
  for (std::size_t i = 0; i < kLanguageCount; ++i) {
    // Casting the index needs the enum's values to run from 0 to `kLanguageCount` - 1 without a
    // gap.
    set_active_language(static_cast<Language>(i));
    SCOPED_TRACE(active_language_code());
    EXPECT_EQ(lookup_text("lang.name.ja_jp"), "日本語");
    EXPECT_EQ(lookup_text("lang.name.pt_br"), "Português (Brasil)");
  }
}

TEST_F(Translate, BuiltinTablesAreTheShippedFiles) {
  for (std::size_t i = 0; i < kLanguageCount; ++i) {
    const auto lang = static_cast<Language>(i);
    SCOPED_TRACE(language_code(lang));
    const std::filesystem::path file = std::filesystem::path(TW_SOURCE_DIR) /
                                       "src/core/config/i18n/tables" /
                                       (std::string(language_code(lang)) + ".json");
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t size = builtin_catalog().table(lang).size();
    // Without this check two empty tables would pass as equal, for instance when the file cannot
    // be opened and its text is therefore empty.
    EXPECT_GT(size, 0u);
    EXPECT_EQ(size, Table::parse(text).size());
  }
}

TEST_F(Translate, PseudoLocaleLooksUpEnglish) {
  // The pseudo-locale is set by index instead of a `Language` value; the lookup below gets the
  // unaltered English singular.
  set_active_language_index(kPseudoLocaleIndex);
  EXPECT_EQ(translate("ui.gestures.uses", {{"count", "1"}}), "1 place");
}

TEST_F(Translate, LookupsRacingALanguageChangeSeeOneLanguage) {
  const std::string english = "Gestures turned off in 1 app";
  set_active_language(Language::kDeDe);
  const std::string german = translate("toast.apps_disabled", {{"count", "1"}});
  // Has to stand before the threads start: a failed ASSERT returns at once, and destroying a
  // thread that is still joinable ends the process.
  ASSERT_NE(german, english);
  std::atomic<bool> stop{false};
  std::atomic<int> mixed{0};
  std::thread flipper([&] {
    for (int n = 0; !stop.load(); ++n) {
      set_active_language(n % 2 == 0 ? Language::kEnUs : Language::kDeDe);
    }
  });
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      for (int n = 0; n < 2000; ++n) {
        const std::string text = translate("toast.apps_disabled", {{"count", "1"}});
        if (text != english && text != german) ++mixed;
      }
    });
  }
  for (std::thread& t : readers) t.join();
  // Set only after the readers are done, so the language keeps changing during their 8000 lookups,
  // and before the join, which would otherwise wait forever.
  stop = true;
  flipper.join();
  EXPECT_EQ(mixed.load(), 0);
}

// Each language picks its plural form by its own rule, and every form
// carries the number.
TEST_F(Translate, PluralFormsFollowEachLanguagesRule) {
  struct Case {
    Language lang;
    int count;
    std::string_view form;
  };
  // The counts sit where the rules part. Zero is "one" in French and Brazilian Portuguese but
  // "other" in German and Spanish; Russian takes "one" for 21 and "few" for 22, yet "many" for 11.
  const Case cases[] = {
      {Language::kDeDe, 1, "one"},   {Language::kDeDe, 2, "other"}, {Language::kDeDe, 0, "other"},
      {Language::kFrFr, 0, "one"},   {Language::kFrFr, 1, "one"},   {Language::kFrFr, 2, "other"},
      {Language::kEsEs, 1, "one"},   {Language::kEsEs, 0, "other"}, {Language::kPtBr, 0, "one"},
      {Language::kPtBr, 2, "other"}, {Language::kItIt, 1, "one"},   {Language::kItIt, 11, "other"},
      {Language::kRuRu, 1, "one"},   {Language::kRuRu, 3, "few"},   {Language::kRuRu, 5, "many"},
      {Language::kRuRu, 11, "many"}, {Language::kRuRu, 21, "one"},  {Language::kRuRu, 22, "few"},
      {Language::kJaJp, 1, "other"}, {Language::kKoKr, 1, "other"}, {Language::kZhTw, 1, "other"},
  };
  for (const Case& c : cases) {
    set_active_language(c.lang);
    const std::string count = std::to_string(c.count);
    SCOPED_TRACE(std::string(active_language_code()) + " " + count);
    const auto form = lookup_text("toast.apps_disabled_" + std::string(c.form));
    ASSERT_TRUE(form);
    std::string want(*form);
    // Fills the form by hand, 7 being the length of "{count}". A form without that placeholder
    // makes `find` return npos, and `replace` then throws std::out_of_range.
    want.replace(want.find("{count}"), 7, count);
    const std::string text = translate("toast.apps_disabled", {{"count", count}});
    EXPECT_EQ(text, want);
    EXPECT_NE(text.find(count), std::string::npos);
  }
}

}  // namespace
}  // namespace tw::i18n
