// Checks the shipped translation tables against the key manifest
// src/core/config/i18n/keys.txt (generated once by tools/i18n/gen_keys.py) and the
// list of tables that must be complete, src/core/config/i18n/complete.txt.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ranges>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/i18n/language.h"
#include "core/base/json/reader.h"

namespace tw::i18n {
namespace {

namespace fs = std::filesystem;

using Names = std::set<std::string, std::less<>>;
using AllowedKeys = std::map<std::string, Names, std::less<>>;

const fs::path kI18nDir = fs::path(TW_SOURCE_DIR) / "src/core/config/i18n";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> lines_of(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

struct Manifest {
  AllowedKeys placeholders;  // plain keys
  AllowedKeys plural_bases;
};

Manifest load_manifest() {
  Manifest m;
  for (const std::string& line : lines_of(kI18nDir / "keys.txt")) {
    const std::size_t tab = line.find('\t');
    std::string key = line.substr(0, tab);
    Names names;
    std::istringstream rest(tab == std::string::npos ? "" : line.substr(tab + 1));
    for (std::string name; rest >> name;) names.insert(name);
    if (key.ends_with('*')) {
      key.pop_back();
      m.plural_bases.emplace(std::move(key), std::move(names));
    } else {
      m.placeholders.emplace(std::move(key), std::move(names));
    }
  }
  return m;
}

// The plural forms each table carries: Chinese carries "_one" though never chosen.
std::vector<std::string_view> plural_forms(Language lang) {
  if (lang == Language::kJaJp || lang == Language::kKoKr) return {"other"};
  if (lang == Language::kRuRu) return {"one", "few", "many", "other"};
  return {"one", "other"};
}

// Every key a table of `lang` may hold, with its allowed placeholder names.
AllowedKeys allowed_keys(const Manifest& m, Language lang) {
  auto keys = m.placeholders;
  for (const auto& [base, names] : m.plural_bases) {
    for (std::string_view form : plural_forms(lang)) {
      keys.emplace(base + "_" + std::string(form), names);
    }
  }
  return keys;
}

bool is_placeholder_name(std::string_view s) {
  const auto lower_or_underscore = [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; };
  if (s.empty() || !lower_or_underscore(s[0])) return false;
  return std::ranges::all_of(
      s, [&](char c) { return lower_or_underscore(c) || (c >= '0' && c <= '9'); });
}

// The faults of one table text, each naming the file and key.
std::vector<std::string> check_table(std::string_view file, std::string_view text,
                                     const AllowedKeys& allowed, bool complete) {
  std::vector<std::string> faults;
  const auto fault = [&](std::string_view key, std::string_view what) {
    faults.push_back(std::string(file) + ": `" + std::string(key) + "`: " + std::string(what));
  };
  const auto root = json::parse(text);
  if (!root) {
    faults.push_back(std::string(file) + ": " + root.error().text());
    return faults;
  }
  if (!root->is_object()) {
    faults.push_back(std::string(file) + ": not one JSON object");
    return faults;
  }
  Names seen;
  std::string_view previous;
  for (const json::Member& member : root->as_object()) {
    const std::string& key = member.key;
    if (!previous.empty() && key <= previous) fault(key, "out of byte order or repeated");
    previous = key;
    seen.insert(key);
    if (!member.value.is_string()) {
      fault(key, "not a string");
      continue;
    }
    const auto entry = allowed.find(key);
    if (entry == allowed.end()) {
      fault(key, "not in the key manifest for this language");
      continue;
    }
    const std::string& message = member.value.as_string();
    for (std::size_t open = message.find('{'); open != std::string::npos;
         open = message.find('{', open + 1)) {
      const std::size_t close = message.find('}', open + 1);
      if (close == std::string::npos) break;
      const std::string_view name = std::string_view(message).substr(open + 1, close - open - 1);
      if (is_placeholder_name(name) && !entry->second.contains(name)) {
        fault(key, "placeholder {" + std::string(name) + "} is not allowed");
      }
    }
    std::size_t stars = 0;
    for (std::size_t at = message.find("**"); at != std::string::npos;
         at = message.find("**", at + 2)) {
      ++stars;
    }
    if (stars % 2 != 0) fault(key, "unpaired ** run");
  }
  if (complete) {
    for (const auto& [key, names] : allowed) {
      if (!seen.contains(key)) fault(key, "missing from a complete table");
    }
  }
  return faults;
}

TEST(TableFiles, ManifestHoldsEveryKeyOnce) {
  const Manifest m = load_manifest();
  EXPECT_EQ(m.placeholders.size() + m.plural_bases.size(), 1776u);
  EXPECT_EQ(m.plural_bases.size(), 29u);
  EXPECT_EQ(allowed_keys(m, Language::kEnUs).size(), 1805u);
  EXPECT_EQ(allowed_keys(m, Language::kZhCn).size(), 1805u);
  EXPECT_EQ(allowed_keys(m, Language::kJaJp).size(), 1776u);
  EXPECT_EQ(allowed_keys(m, Language::kRuRu).size(), 1863u);
  EXPECT_EQ(m.placeholders.at("error.read_file"), (Names{"path", "err"}));
  EXPECT_EQ(m.plural_bases.at("toast.apps_disabled"), (Names{"count"}));
}

TEST(TableFiles, EveryShippedTablePassesTheChecks) {
  const Manifest m = load_manifest();
  Names complete;
  for (const std::string& code : lines_of(kI18nDir / "complete.txt")) complete.insert(code);
  for (std::size_t i = 0; i < kLanguageCount; ++i) {
    const auto lang = static_cast<Language>(i);
    const std::string file = std::string(language_code(lang)) + ".json";
    SCOPED_TRACE(file);
    const fs::path path = kI18nDir / "tables" / file;
    ASSERT_TRUE(fs::exists(path));
    for (const std::string& f : check_table(file, read_file(path), allowed_keys(m, lang),
                                            complete.contains(language_code(lang)))) {
      ADD_FAILURE() << f;
    }
  }
  for (const std::string& code : complete) {
    EXPECT_TRUE(std::ranges::any_of(
        std::views::iota(std::size_t{0}, kLanguageCount),
        [&](std::size_t i) { return language_code(static_cast<Language>(i)) == code; }))
        << "complete.txt names an unknown table " << code;
  }
}

TEST(TableFiles, ChecksNameTheFileAndKeyOfEachFault) {
  const AllowedKeys allowed = {{"a.ok", {"path"}}, {"b.ok", {}}, {"c.ok", {}}};
  struct Case {
    std::string_view text;
    bool complete;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {R"({"a.ok": "Read {path} {ESC} {Shift} **bold**", "b.ok": "x", "c.ok": "y"})", true, {}},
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(check_table("t.json", c.text, allowed, c.complete), c.want);
  }
}

}  // namespace
}  // namespace tw::i18n
