// The shipped translation tables against the manifest, complete.txt and
// fixed-texts.tsv; the rules themselves are in table_rules.cpp.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "core/config/i18n/language.h"
#include "table_rules.h"

namespace tw::i18n {
namespace {

using namespace table_rules;

TEST(TableFiles, ManifestHoldsEveryKeyOnce) {
  const Manifest m = load_manifest();
  EXPECT_EQ(m.placeholders.size() + m.plural_bases.size(), 1777u);
  EXPECT_EQ(m.plural_bases.size(), 29u);
  EXPECT_EQ(allowed_keys(m, Language::kEnUs).size(), 1806u);
  EXPECT_EQ(allowed_keys(m, Language::kZhCn).size(), 1806u);
  EXPECT_EQ(allowed_keys(m, Language::kJaJp).size(), 1777u);
  EXPECT_EQ(allowed_keys(m, Language::kRuRu).size(), 1864u);
  EXPECT_EQ(m.placeholders.at("error.read_file"), (Names{"path", "err"}));
  EXPECT_EQ(m.plural_bases.at("toast.apps_disabled"), (Names{"count"}));
}

FixedTable shipped_fixed_texts() {
  return parse_fixed_texts(read_file(kI18nDir / "fixed-texts.tsv"));
}

TEST(TableFiles, EveryShippedTablePassesTheChecks) {
  const Manifest m = load_manifest();
  const Names complete = complete_codes();
  const FixedTable fixed = shipped_fixed_texts();
  for (std::size_t i = 0; i < kLanguageCount; ++i) {
    const auto lang = static_cast<Language>(i);
    const std::string file = table_file_name(lang);
    SCOPED_TRACE(file);
    const auto path = kI18nDir / "tables" / file;
    ASSERT_TRUE(std::filesystem::exists(path));
    const auto texts = fixed.by_language.find(language_code(lang));
    const AllowedKeys allowed = allowed_keys(m, lang);
    Rules rules(allowed);
    rules.complete = complete.contains(language_code(lang));
    if (texts != fixed.by_language.end()) rules.fixed = &texts->second;
    for (const std::string& f : check_table(file, read_file(path), rules)) ADD_FAILURE() << f;
  }
  for (const std::string& code : complete) {
    EXPECT_TRUE(language_from_code(code)) << "complete.txt names an unknown table " << code;
  }
}

TEST(TableFiles, FixedTextsNameKeysOfKnownLanguages) {
  const Manifest m = load_manifest();
  const FixedTable fixed = shipped_fixed_texts();
  EXPECT_EQ(fixed.faults, std::vector<std::string>{});
  for (const auto& [code, texts] : fixed.by_language) {
    const auto lang = language_from_code(code);
    ASSERT_TRUE(lang) << "fixed-texts.tsv names an unknown language " << code;
    const AllowedKeys allowed = allowed_keys(m, *lang);
    for (const auto& [key, text] : texts) {
      EXPECT_TRUE(allowed.contains(key)) << "fixed-texts.tsv: " << code << " `" << key << "`";
    }
  }
}

// Chinese never chooses "_one", so it must read like "_other" wherever a
// caller asks for it by name.
TEST(TableFiles, ChineseOneFormsRepeatTheOtherForms) {
  const auto table = json::parse(read_file(kI18nDir / "tables" / table_file_name(Language::kZhCn)));
  ASSERT_TRUE(table);
  const auto text = [&](const std::string& key) -> std::string {
    for (const json::Member& m : table->as_object()) {
      if (m.key == key && m.value.is_string()) return m.value.as_string();
    }
    return {};
  };
  for (const auto& [base, names] : load_manifest().plural_bases) {
    EXPECT_EQ(text(base + "_one"), text(base + "_other")) << base;
  }
}

TEST(TableFiles, FixedTextLinesThatDoNotReadAreNamed) {
  const FixedTable t = parse_fixed_texts(
      "# comment\n"
      "a.b\ten-US\tTwo\\nlines \\\\ kept\n"
      "a.c\ten-US\n"
      "a.d\ten-US\tx\ty\n"
      "a.e\ten-US\tbad \\t escape\n"
      "a.b\ten-US\tagain\n");
  EXPECT_EQ(t.by_language.at("en-US"), (FixedTexts{{"a.b", "Two\nlines \\ kept"}}));
  EXPECT_EQ(t.faults, (std::vector<std::string>{
                          "fixed-texts.tsv:3: not three tab-separated columns",
                          "fixed-texts.tsv:4: not three tab-separated columns",
                          "fixed-texts.tsv:5: a backslash that is neither \\n nor \\\\",
                          "fixed-texts.tsv:6: repeats `a.b` for en-US",
                      }));
}

TEST(TableFiles, ChecksNameTheFileAndKeyOfEachFault) {
  const AllowedKeys allowed = {{"a.ok", {"path"}}, {"b.ok", {}}, {"c.ok", {}}};
  const FixedTexts fixed = {{"c.ok", "Fixed"}};
  struct Case {
    std::string_view text;
    bool complete;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {R"({"a.ok": "Read {path} {ESC} {Shift} **bold**", "b.ok": "x", "c.ok": "Fixed"})", true, {}},
      {R"({"a.ok": "{err}"})", false, {"t.json: `a.ok`: placeholder {err} is not allowed"}},
      {R"({"a.ok": "**half"})", false, {"t.json: `a.ok`: unpaired ** run"}},
      {R"({"zz.unknown": "x"})",
       false,
       {"t.json: `zz.unknown`: not in the key manifest for this language"}},
      {R"({"b.ok": 1})", false, {"t.json: `b.ok`: not a string"}},
      {R"({"b.ok": "x", "a.ok": "y"})", false, {"t.json: `a.ok`: out of byte order or repeated"}},
      {R"({"a.ok": "x"})",
       true,
       {"t.json: `b.ok`: missing from a complete table",
        "t.json: `c.ok`: missing from a complete table"}},
      {R"(["a.ok"])", false, {"t.json: not one JSON object"}},
      {R"({"a.ok": "x",})", false, {"t.json: trailing comma at line 1 column 14"}},
      {R"({"a.ok": "", "b.ok": " \n "})",
       false,
       {"t.json: `a.ok`: empty text", "t.json: `b.ok`: empty text"}},
      {R"({"b.ok": "b.ok"})", false, {"t.json: `b.ok`: the text is its own key"}},
      {R"({"a.ok": "TODO: say {path}", "b.ok": "Open: TBD", "c.ok": "FIXME"})",
       false,
       {"t.json: `a.ok`: filler text \"TODO\"", "t.json: `b.ok`: filler text \"TBD\"",
        "t.json: `c.ok`: filler text \"FIXME\"", "t.json: `c.ok`: differs from fixed-texts.tsv"}},
      {R"({"a.ok": "Lorem ipsum", "b.ok": "Todos los gestos", "c.ok": "Fixed"})",
       false,
       {"t.json: `a.ok`: filler text \"lorem\""}},
      {R"({"c.ok": "fixed"})", false, {"t.json: `c.ok`: differs from fixed-texts.tsv"}},
  };
  Rules rules(allowed);
  rules.fixed = &fixed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    rules.complete = c.complete;
    EXPECT_EQ(check_table("t.json", c.text, rules), c.want);
  }
}

}  // namespace
}  // namespace tw::i18n
