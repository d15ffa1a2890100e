// The Simplified Chinese table in Chinese script: a text without a Han
// character may hold only proper names and tokens. Script data comes from ICU,
// which only the Linux build has (as a test dependency, never core's).
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <gtest/gtest.h>

#include "core/base/text/utf8.h"
#include "table_rules.h"

namespace tw::i18n {
namespace {

using namespace table_rules;

// Names and tokens that a Chinese text may show without any Chinese around
// them: languages in their own names, programs, services and key names.
constexpr std::string_view kLatinNames[] = {
    "3ds",       "4D",         "Alt",         "AnyDesk", "App",      "AutoCAD",    "Blender",
    "Brasil",    "ChatGPT",    "Cinema",      "Claude",  "Ctrl",     "DeepL",      "DeepSeek",
    "Desktop",   "Deutsch",    "DuckDuckGo",  "Editor",  "English",  "Esc",        "Français",
    "Fusion",    "GLM",        "Gemini",      "Google",  "Grok",     "Italiano",   "Kimi",
    "Llama",     "Lua",        "Max",         "Maya",    "Mistral",  "Parallels",  "Parsec",
    "Português", "Rhino",      "RustDesk",    "Shift",   "SketchUp", "SolidWorks", "TeamViewer",
    "ToDesk",    "Tracewhirl", "Unity",       "Unreal",  "VMware",   "VirtualBox", "WebDAV",
    "Win",       "Windows",    "Workstation", "español", "Русский",  "한국어",     "Qwen",
    "Enter",     "Tab",        "PNG",         "exe",     "Keyviz",   "ERNIE",      "Command",
    "Control",   "Option",
};

bool is_han(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  return uscript_getScript(static_cast<UChar32>(c), &status) == USCRIPT_HAN && U_SUCCESS(status);
}

// Why a Simplified Chinese text is not Chinese, or nothing: it has a Han
// character, or each of its words (runs of letters and digits outside
// {placeholders} and web addresses) that holds a letter is an allowed name.
std::optional<std::string> chinese_script(std::string_view text) {
  std::string word;
  bool has_letter = false;
  std::optional<std::string> stray;
  const auto end_word = [&] {
    if (has_letter && !stray && std::ranges::find(kLatinNames, word) == std::end(kLatinNames)) {
      stray = word;
    }
    word.clear();
    has_letter = false;
  };
  bool in_braces = false;
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at).starts_with("https://") || text.substr(at).starts_with("http://")) {
      end_word();
      at = std::min(text.find_first_of(" \n", at), text.size());
      continue;
    }
    const text::Utf8Char ch = text::decode_utf8(text, at);
    const std::string_view bytes = text.substr(at, ch.length);
    at += ch.length;
    const char32_t c = ch.code_point;
    if (is_han(c)) return std::nullopt;
    if (c == U'{') in_braces = true;
    if (in_braces) {
      if (c == U'}') in_braces = false;
      end_word();
      continue;
    }
    if (u_isalnum(static_cast<UChar32>(c))) {
      word += bytes;
      has_letter = has_letter || u_isalpha(static_cast<UChar32>(c));
    } else {
      end_word();
    }
  }
  end_word();
  if (!stray) return std::nullopt;
  return "no Chinese character, and \"" + *stray + "\" is no allowed name";
}

Rules chinese_rules(const AllowedKeys& allowed) {
  Rules rules(allowed);
  rules.script = chinese_script;
  return rules;
}

TEST(TableScripts, ChineseTextsNeedAHanCharacterOrOnlyAllowedNames) {
  struct Case {
    std::string_view text;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"打开 Google 搜索", std::nullopt},
      {"Google", std::nullopt},
      {"Português (Brasil)", std::nullopt},
      {"한국어", std::nullopt},
      {"Ctrl+Shift", std::nullopt},
      {"{count} / {total}", std::nullopt},
      {", ", std::nullopt},
      {"{ESC} Esc", std::nullopt},
      {"https://tracewhirl.example/docs", std::nullopt},
      {"Visit https://tracewhirl.example/",
       "no Chinese character, and \"Visit\" is no allowed name"},
      {"Open settings", "no Chinese character, and \"Open\" is no allowed name"},
      {"Google Search", "no Chinese character, and \"Search\" is no allowed name"},
      {"{name} done", "no Chinese character, and \"done\" is no allowed name"},
      {"Tracewhirl {version}: mouse", "no Chinese character, and \"mouse\" is no allowed name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(chinese_script(c.text), c.want);
  }
  const AllowedKeys allowed = {{"a.ok", {}}, {"b.ok", {}}};
  EXPECT_EQ(
      check_table("zh.json", R"({"a.ok": "设置", "b.ok": "Settings"})", chinese_rules(allowed)),
      std::vector<std::string>{
          "zh.json: `b.ok`: no Chinese character, and \"Settings\" is no allowed name"});
}

TEST(TableScripts, TheSimplifiedChineseTableIsChinese) {
  const Language lang = Language::kZhCn;
  const AllowedKeys allowed = allowed_keys(load_manifest(), lang);
  const std::string file = table_file_name(lang);
  for (const std::string& f :
       check_table(file, read_file(kI18nDir / "tables" / file), chinese_rules(allowed))) {
    ADD_FAILURE() << f;
  }
}

}  // namespace
}  // namespace tw::i18n
