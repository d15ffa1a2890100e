#include "core/config/i18n/language.h"

#include <array>

#include "core/base/text/ascii.h"
#include "core/base/text/unicode.h"

namespace tw::i18n {

namespace {

struct LanguageInfo {
  std::string_view code;
  std::string_view name_key;
  std::string_view primary;  // the primary subtag that maps to it; empty for the Chinese pair
};

constexpr std::array<LanguageInfo, kLanguageCount> kLanguages = {{
    {"zh-CN", "lang.name.zh_cn", ""},
    {"zh-TW", "lang.name.zh_tw", ""},
    {"en-US", "lang.name.en_us", "en"},
    {"es-ES", "lang.name.es_es", "es"},
    {"fr-FR", "lang.name.fr_fr", "fr"},
    {"de-DE", "lang.name.de_de", "de"},
    {"ja-JP", "lang.name.ja_jp", "ja"},
    {"pt-BR", "lang.name.pt_br", "pt"},
    {"ru-RU", "lang.name.ru_ru", "ru"},
    {"it-IT", "lang.name.it_it", "it"},
    {"ko-KR", "lang.name.ko_kr", "ko"},
}};
static_assert(kLanguages.size() == index_of(Language::kKoKr) + 1);

// Length in characters, not bytes: "zh-é-hant" has a one-character subtag.
std::size_t char_count(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// `tail` is what follows the primary subtag: empty or "-" and further subtags.
Language chinese_from_subtags(std::string_view tail) {
  bool traditional = false;
  while (!tail.empty()) {
    tail.remove_prefix(1);  // the "-"
    const std::size_t dash = tail.find('-');
    const std::string_view sub = tail.substr(0, dash);
    tail.remove_prefix(sub.size());
    if (char_count(sub) < 2) break;  // a singleton starts an extension
    if (sub == "hant") return Language::kZhTw;
    if (sub == "hans") return Language::kZhCn;
    if (sub == "tw" || sub == "hk" || sub == "mo") traditional = true;
  }
  return traditional ? Language::kZhTw : Language::kZhCn;
}

}  // namespace

std::string_view language_code(Language lang) {
  return kLanguages[index_of(lang)].code;
}

std::string_view language_name_key(Language lang) {
  return kLanguages[index_of(lang)].name_key;
}

std::optional<Language> language_from_tag(std::string_view tag) {
  const std::string lowered = text::lower_case(text::trim_white_space(tag));
  const std::string_view tag_text = lowered;
  const std::string_view primary = tag_text.substr(0, tag_text.find('-'));
  if (primary == "zh") return chinese_from_subtags(tag_text.substr(primary.size()));
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    if (!kLanguages[i].primary.empty() && kLanguages[i].primary == primary) {
      return static_cast<Language>(i);
    }
  }
  return std::nullopt;
}

Language select_language(std::string_view setting, std::span<const std::string> ui_languages) {
  const std::string_view trimmed = text::trim_white_space(setting);
  if (!trimmed.empty() && !text::ascii_iequals(trimmed, "auto")) {
    if (auto lang = language_from_tag(trimmed)) return *lang;
  }
  for (const std::string& tag : ui_languages) {
    if (auto lang = language_from_tag(tag)) return *lang;
  }
  return kDefaultLanguage;
}

}  // namespace tw::i18n
