#include "core/config/i18n/catalog.h"

#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tw::i18n {
namespace {

// Small tables that show each fallback step; Russian carries all four forms.
Catalog::Texts test_texts() {
  Catalog::Texts texts{};
  texts[index_of(Language::kZhCn)] = R"({
    "only.zh": "中文",
    "ui.gestures.uses_other": "{count} 处",
    "fallback.plural_one": "zh one {count}",
    "bare.only": "zh bare",
    "dup": "first", "dup": "last"
  })";
  texts[index_of(Language::kEnUs)] = R"({
    "toast.apps_disabled_one": "Gestures turned off in {count} app",
    "toast.apps_disabled_other": "Gestures turned off in {count} apps",
    "ui.gestures.uses_one": "{count} place",
    "ui.gestures.uses_other": "{count} places",
    "fallback.plural": "en bare",
    "read": "Failed to read {path}: {err}"
  })";
  texts[index_of(Language::kJaJp)] = R"({"ui.gestures.uses_other": "{count} か所"})";
  texts[index_of(Language::kRuRu)] = R"({
    "n_one": "one {count}", "n_few": "few {count}", "n_many": "many {count}", "n_other": "other"
  })";
  texts[index_of(Language::kDeDe)] = R"({"a": 1})";        // not all strings
  texts[index_of(Language::kFrFr)] = R"({"a": "x"} {})";   // trailing value
  texts[index_of(Language::kKoKr)] = R"(["a"])";           // not an object
  texts[index_of(Language::kItIt)] = "{\"a\": \"\xFF\"}";  // not UTF-8
  return texts;
}

TEST(Catalog, LookupFallsBackToSimplifiedChinese) {
  const Catalog catalog(test_texts());
  EXPECT_EQ(catalog.lookup_text(Language::kEnUs, "read"), "Failed to read {path}: {err}");
  EXPECT_EQ(catalog.lookup_text(Language::kEnUs, "only.zh"), "中文");
  EXPECT_EQ(catalog.lookup_text(Language::kEnUs, "READ"), std::nullopt);  // case-sensitive
  EXPECT_EQ(catalog.lookup_text(Language::kEnUs, "nowhere"), std::nullopt);
  EXPECT_EQ(catalog.lookup_text(Language::kZhCn, "dup"), "last");
}

TEST(Catalog, MalformedTablesAreEmpty) {
  const Catalog catalog(test_texts());
  for (Language lang :
       {Language::kDeDe, Language::kFrFr, Language::kKoKr, Language::kItIt, Language::kEsEs}) {
    SCOPED_TRACE(language_code(lang));
    EXPECT_EQ(catalog.table(lang).size(), 0u);
    EXPECT_EQ(catalog.lookup_text(lang, "a"), std::nullopt);
    EXPECT_EQ(catalog.lookup_text(lang, "only.zh"), "中文");
  }
}

TEST(Catalog, TranslatePicksThePluralForm) {
  const Catalog catalog(test_texts());
  struct Case {
    Language lang;
    std::string_view key;
    std::string_view count;
    std::string_view want;
  };
  const Case cases[] = {
      {Language::kEnUs, "toast.apps_disabled", "3", "Gestures turned off in 3 apps"},
      {Language::kEnUs, "toast.apps_disabled", "1", "Gestures turned off in 1 app"},
      {Language::kEnUs, "toast.apps_disabled", "+1", "Gestures turned off in +1 app"},
      {Language::kEnUs, "toast.apps_disabled", "-1", "Gestures turned off in -1 apps"},
      {Language::kEnUs, "ui.gestures.uses", "1", "1 place"},
      {Language::kJaJp, "ui.gestures.uses", "1", "1 か所"},  // no _one: _other serves
      {Language::kRuRu, "n", "21", "one 21"},
      {Language::kRuRu, "n", "3", "few 3"},
      {Language::kRuRu, "n", "11", "many 11"},
      // A plural form only in the fallback beats the active table's bare key.
      {Language::kEnUs, "fallback.plural", "1", "zh one 1"},
      {Language::kEnUs, "fallback.plural", "2", "en bare"},
      // No count: the bare key only, so the plural forms are not tried.
      {Language::kEnUs, "toast.apps_disabled", "1.0", "toast.apps_disabled"},
      {Language::kEnUs, "toast.apps_disabled", "1e0", "toast.apps_disabled"},
      {Language::kEnUs, "toast.apps_disabled", " ", "toast.apps_disabled"},
      {Language::kEnUs, "toast.apps_disabled", "-", "toast.apps_disabled"},
      {Language::kEnUs, "toast.apps_disabled", "9223372036854775808", "toast.apps_disabled"},
      {Language::kEnUs, "bare.only", "5", "zh bare"},
      {Language::kEnUs, "nowhere.{count}", "5", "nowhere.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << language_code(c.lang) << " " << c.key << " " << c.count);
    const TextArg args[] = {{"count", c.count}};
    EXPECT_EQ(catalog.translate(c.lang, c.key, args), c.want);
  }
}

TEST(Catalog, TranslateFillsArgumentsAndKeepsUnknownOnes) {
  const Catalog catalog(test_texts());
  const TextArg both[] = {{"path", "a.json"}, {"err", "{path}"}, {"unused", "x"}};
  EXPECT_EQ(catalog.translate(Language::kEnUs, "read", both), "Failed to read a.json: {path}");
  const TextArg only_err[] = {{"err", "denied"}};
  EXPECT_EQ(catalog.translate(Language::kEnUs, "read", only_err), "Failed to read {path}: denied");
  // Only the first "count" argument decides the plural form.
  const TextArg two_counts[] = {{"count", "x"}, {"count", "1"}};
  EXPECT_EQ(catalog.translate(Language::kEnUs, "toast.apps_disabled", two_counts),
            "toast.apps_disabled");
  EXPECT_EQ(catalog.translate(Language::kEnUs, "nowhere", {}), "nowhere");
}

TEST(Catalog, BuildsOnlyTheTablesItNeeds) {
  const Catalog catalog(test_texts());
  EXPECT_EQ(catalog.build_count(), 0u);
  (void)catalog.lookup_text(Language::kJaJp, "only.zh");
  EXPECT_EQ(catalog.build_count(), 2u);  // Japanese and the fallback
  (void)catalog.translate(Language::kJaJp, "ui.gestures.uses", {});
  (void)catalog.lookup_text(Language::kZhCn, "x");
  EXPECT_EQ(catalog.build_count(), 2u);
}

TEST(Catalog, ConcurrentFirstLookupsBuildOnce) {
  const Catalog catalog(test_texts());
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      if (catalog.lookup_text(Language::kRuRu, "n_few") != "few {count}") ++wrong;
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(catalog.build_count(), 1u);  // Russian once; the key needed no fallback
}

}  // namespace
}  // namespace tw::i18n
