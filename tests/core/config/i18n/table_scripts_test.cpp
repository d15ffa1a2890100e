// The complete tables of languages not written in Latin letters are in their
// script: a text without one of its characters may hold only proper names and
// tokens. Script data comes from ICU, which only the Linux build has (as a
// test dependency, never core's).
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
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
    "Control",   "Option",     "Backspace",   "Delete",  "Mission",  "Launchpad",  "Sunlogin",
    "Baidu",     "Bing",       "StrokesPlus", "net",     "OK",       "日本語",     "简体中文",
    "繁體中文",
};

// Whole texts shown as typed, in any language: a macOS path and command.
constexpr std::string_view kVerbatimTexts[] = {"/Applications/Safari.app", "open -a Calculator"};

// The scripts a table's texts are written in, and how a fault names them.
struct Script {
  std::vector<UScriptCode> codes;
  std::string_view character;  // "Chinese character"
};

bool in_script(char32_t c, const Script& script) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode code = uscript_getScript(static_cast<UChar32>(c), &status);
  return U_SUCCESS(status) && std::ranges::find(script.codes, code) != script.codes.end();
}

// Why a text is not in `script`, or nothing: it has a character of the
// script, or each of its words (runs of letters and digits outside
// {placeholders} and web addresses) that holds a letter is an allowed name.
std::optional<std::string> script_fault(std::string_view text, const Script& script) {
  if (std::ranges::find(kVerbatimTexts, text) != std::end(kVerbatimTexts)) return std::nullopt;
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
    if (in_script(c, script)) return std::nullopt;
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
  return "no " + std::string(script.character) + ", and \"" + *stray + "\" is no allowed name";
}

const Script kChinese{{USCRIPT_HAN}, "Chinese character"};

std::optional<std::string> chinese_script(std::string_view text) {
  return script_fault(text, kChinese);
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

TEST(TableScripts, CompleteTablesAreInTheirScripts) {
  struct Case {
    Language lang;
    Script script;
  };
  const Case cases[] = {
      {Language::kZhCn, kChinese},
      {Language::kZhTw, kChinese},
      {Language::kJaJp,
       {{USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA}, "kana or kanji character"}},
      {Language::kKoKr, {{USCRIPT_HANGUL}, "Hangul character"}},
      {Language::kRuRu, {{USCRIPT_CYRILLIC}, "Cyrillic character"}},
  };
  const Manifest m = load_manifest();
  const Names complete = complete_codes();
  for (const Case& c : cases) {
    if (!complete.contains(language_code(c.lang))) continue;
    const std::string file = table_file_name(c.lang);
    SCOPED_TRACE(file);
    const AllowedKeys allowed = allowed_keys(m, c.lang);
    Rules rules(allowed);
    rules.script = [&](std::string_view text) { return script_fault(text, c.script); };
    for (const std::string& f : check_table(file, read_file(kI18nDir / "tables" / file), rules)) {
      ADD_FAILURE() << f;
    }
  }
}

// Traditional Chinese texts are in Traditional characters: ICU's
// Simplified-to-Traditional transform leaves each of them as it stands, but
// for the reviewed keys below. Simplified Chinese keeps its own name there.
constexpr std::string_view kHantExceptions[] = {"lang.name.zh_cn"};

TEST(TableScripts, TraditionalChineseSurvivesTheSimplifiedToTraditionalTransform) {
  const Language lang = Language::kZhTw;
  if (!complete_codes().contains(language_code(lang))) GTEST_SKIP() << "zh-TW is not complete";
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::Transliterator> to_traditional(
      icu::Transliterator::createInstance("Hans-Hant", UTRANS_FORWARD, status));
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  const auto texts = table_texts(read_file(kI18nDir / "tables" / table_file_name(lang)));
  ASSERT_TRUE(texts);
  for (const auto& [key, text] : *texts) {
    icu::UnicodeString converted = icu::UnicodeString::fromUTF8(text);
    to_traditional->transliterate(converted);
    std::string back;
    converted.toUTF8String(back);
    const bool excepted = std::ranges::find(kHantExceptions, key) != std::end(kHantExceptions);
    if (excepted) {
      EXPECT_NE(back, text) << key << " is excepted but survives the transform";
    } else {
      EXPECT_EQ(back, text) << key;
    }
  }
}

}  // namespace
}  // namespace tw::i18n
