// The shipped translation tables against the manifest, complete.txt and
// fixed-texts.tsv; the rules themselves are in table_rules.cpp.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/i18n/language.h"
#include "table_rules.h"

namespace tw::i18n {
namespace {

using namespace table_rules;

TEST(TableFiles, ManifestHoldsEveryKeyOnce) {
  const Manifest m = load_manifest();
  // The two maps hold 1748 plain keys and 29 plural bases. A base grows into one key per form, so
  // English and Chinese have 1748 + 29 * 2 = 1806 keys, Japanese 1748 + 29 = 1777 and Russian 1748
  // + 29 * 4 = 1864. Adding a key or a base means changing all of these totals.
  EXPECT_EQ(m.placeholders.size() + m.plural_bases.size(), 1777u);
  EXPECT_EQ(m.plural_bases.size(), 29u);
  EXPECT_EQ(allowed_keys(m, Language::kEnUs).size(), 1806u);
  EXPECT_EQ(allowed_keys(m, Language::kZhCn).size(), 1806u);
  EXPECT_EQ(allowed_keys(m, Language::kJaJp).size(), 1777u);
  EXPECT_EQ(allowed_keys(m, Language::kRuRu).size(), 1864u);
  // The extra parentheses keep the commas inside the braces from splitting the macro arguments.
  EXPECT_EQ(m.placeholders.at("error.read_file"), (Names{"path", "err"}));
  EXPECT_EQ(m.plural_bases.at("toast.apps_disabled"), (Names{"count"}));
}

FixedTable shipped_fixed_texts() {
  return parse_fixed_texts(read_file(kI18nDir / "fixed-texts.tsv"));
}

// Gives nothing when the file is missing or is not one JSON object, because a missing file reads
// as empty text. Callers assert on the result before they use it.
std::optional<FixedTexts> shipped_texts(Language lang) {
  return table_texts(read_file(kI18nDir / "tables" / table_file_name(lang)));
}

TEST(TableFiles, EveryShippedTablePassesTheChecks) {
  const Manifest m = load_manifest();
  const Names complete = complete_codes();
  const FixedTable fixed = shipped_fixed_texts();
  const auto english = shipped_texts(Language::kEnUs);
  ASSERT_TRUE(english);
  for (std::size_t i = 0; i < kLanguageCount; ++i) {
    const auto lang = static_cast<Language>(i);
    const std::string file = table_file_name(lang);
    SCOPED_TRACE(file);
    const auto path = kI18nDir / "tables" / file;
    // Without this a missing table would show up as a parse fault of empty text, since read_file
    // does not report a failed open.
    ASSERT_TRUE(std::filesystem::exists(path));
    const auto texts = fixed.by_language.find(language_code(lang));
    const AllowedKeys allowed = allowed_keys(m, lang);
    // The rules point at the fixed texts, the English texts and the allow-list, so those objects
    // have to live until check_table returns. A language without fixed texts leaves its pointer
    // unset, which turns that check off.
    Rules rules(allowed);
    rules.complete = complete.contains(language_code(lang));
    if (texts != fixed.by_language.end()) rules.fixed = &texts->second;
    // The own language names are the same in every table, English too.
    Names same = same_as_english_keys(lang);
    // Without these additions a complete table would be faulted for language names that equal the
    // English ones.
    for (const auto& [key, names] : allowed) {
      if (key.starts_with("lang.name.")) same.insert(key);
    }
    // An unfinished table is not compared, because the allow-list pass would fault the listed keys
    // it does not hold yet. English is left out because its texts would all equal themselves.
    if (rules.complete && lang != Language::kEnUs) {
      rules.english = &*english;
      rules.same_as_english = &same;
    }
    // ADD_FAILURE does not stop the test, so one run shows the faults of all tables.
    for (const std::string& f : check_table(file, read_file(path), rules)) ADD_FAILURE() << f;
  }
  // The loop above only asks whether known codes are listed, so a misspelt line in complete.txt
  // would pass unnoticed without this reverse check.
  for (const std::string& code : complete) {
    EXPECT_TRUE(language_from_code(code)) << "complete.txt names an unknown table " << code;
  }
}

TEST(TableFiles, FixedTextsNameKeysOfKnownLanguages) {
  const Manifest m = load_manifest();
  const FixedTable fixed = shipped_fixed_texts();
  // Comparing with an empty vector, not just testing for emptiness, makes a failure print the
  // faults.
  EXPECT_EQ(fixed.faults, std::vector<std::string>{});
  for (const auto& [code, texts] : fixed.by_language) {
    const auto lang = language_from_code(code);
    ASSERT_TRUE(lang) << "fixed-texts.tsv names an unknown language " << code;
    const AllowedKeys allowed = allowed_keys(m, *lang);
    // check_table looks up fixed texts only for keys a table holds, so a mistyped key in
    // fixed-texts.tsv would never be compared. This loop finds it.
    for (const auto& [key, text] : texts) {
      EXPECT_TRUE(allowed.contains(key)) << "fixed-texts.tsv: " << code << " `" << key << "`";
    }
  }
}

// Chinese never chooses "_one", so it must read like "_other" wherever a
// caller asks for it by name.
TEST(TableFiles, ChineseOneFormsRepeatTheOtherForms) {
  for (const Language lang : {Language::kZhCn, Language::kZhTw}) {
    SCOPED_TRACE(language_code(lang));
    const auto texts = shipped_texts(lang);
    ASSERT_TRUE(texts);
    // A missing key reads as empty text. A base with neither form therefore passes, while a base
    // with just one of them fails unless that text is empty.
    const auto text = [&](const std::string& key) {
      const auto found = texts->find(key);
      return found == texts->end() ? std::string() : found->second;
    };
    // The loop binds to a data member of the returned Manifest, which keeps the whole temporary
    // alive until the loop ends.
    for (const auto& [base, names] : load_manifest().plural_bases) {
      EXPECT_EQ(text(base + "_one"), text(base + "_other")) << base;
    }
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
  // One Rules object serves all cases; only the complete flag changes between them. With no
  // English texts set, the comparison with English is skipped.
  Rules rules(allowed);
  rules.fixed = &fixed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    rules.complete = c.complete;
    EXPECT_EQ(check_table("t.json", c.text, rules), c.want);
  }
}

TEST(TableFiles, TranslatedTextsAreCheckedAgainstEnglish) {
  // English has no "n_few", so that key is compared with "n_other".
  const AllowedKeys allowed = {{"a.ok", {"path"}},   {"b.ok", {}},         {"c.ok", {}},
                               {"n_few", {"count"}}, {"n_one", {"count"}}, {"n_other", {"count"}}};
  const FixedTexts english = {{"a.ok", "Read {path}"},
                              {"b.ok", "Google"},
                              {"c.ok", "Open"},
                              {"n_one", "{count} file"},
                              {"n_other", "{count} files"}};
  // Listing "n_one" lets a language write the number as a word, as in "один файл", without a fault
  // for the dropped {count}.
  const Names same = {"b.ok", "c.ok", "n_one"};
  struct Case {
    std::string_view text;
    std::vector<std::string> want;
  };
  // Faults about members come in table order, and the allow-list pass runs after them. That is why
  // `c.ok` is last in the second case although it stands before `n_few` in the table.
  const Case cases[] = {
      {R"({"a.ok": "Lire {path}", "b.ok": "Google", "c.ok": "Open", "n_few": "{count} файла",
           "n_one": "один файл", "n_other": "{count} fichiers"})",
       {}},
      {R"({"a.ok": "Read {path}", "b.ok": "Google", "c.ok": "Ouvrir", "n_few": "файла",
           "n_other": "{count} files"})",
       {"t.json: `a.ok`: equal to the en-US text and not allow-listed",
        "t.json: `n_few`: drops {count}, which the en-US text uses",
        "t.json: `n_other`: equal to the en-US text and not allow-listed",
        "t.json: `c.ok`: allow-listed but not equal to en-US"}},
      {R"({"a.ok": "Lire", "n_one": "un"})",
       {"t.json: `a.ok`: drops {path}, which the en-US text uses",
        "t.json: `b.ok`: allow-listed but not equal to en-US",
        "t.json: `c.ok`: allow-listed but not equal to en-US"}},
  };
  // The complete flag is not set here, so the absent `b.ok` of the last case is reported by the
  // allow-list pass alone.
  Rules rules(allowed);
  rules.english = &english;
  rules.same_as_english = &same;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(check_table("t.json", c.text, rules), c.want);
  }
}

// Texts every table shares with English: the language picker's own names and
// the addresses the about page opens.
TEST(TableFiles, SharedTextsAreTheSameInEveryTable) {
  const auto english = shipped_texts(Language::kEnUs);
  ASSERT_TRUE(english);
  for (std::size_t i = 0; i < kLanguageCount; ++i) {
    const auto lang = static_cast<Language>(i);
    SCOPED_TRACE(language_code(lang));
    const auto texts = shipped_texts(lang);
    ASSERT_TRUE(texts);
    for (const auto& [key, text] : *english) {
      const auto own = texts->find(key);
      // A language name has to be present in the table, while an address may be missing from it
      // and must match only when it is there.
      if (key.starts_with("lang.name.")) {
        EXPECT_TRUE(own != texts->end() && own->second == text) << key;
      } else if (key == "ui.about.source_address" || key == "ui.about.author_x_address") {
        EXPECT_TRUE(own == texts->end() || own->second == text) << key;
      }
    }
    const auto automatic = texts->find("lang.auto");
    // A table may lack this key, but a text that is there must keep {lang}. check_table reports a
    // dropped placeholder only when it is given the English texts, so unfinished tables depend on
    // this check.
    if (automatic != texts->end()) {
      EXPECT_NE(automatic->second.find("{lang}"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tw::i18n
