// The eleven interface languages with their codes and name keys, and the pure
// rules that map a language tag or a language setting to one of them. The
// process-wide active language is in active.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw::i18n {

// The index of each value is the position of its table; the order is fixed.
enum class Language : std::uint8_t {
  kZhCn,  // Simplified Chinese, also the fallback table of every language
  kZhTw,
  kEnUs,  // the default when nothing matches
  kEsEs,
  kFrFr,
  kDeDe,
  kJaJp,
  kPtBr,
  kRuRu,
  kItIt,
  kKoKr,
};

inline constexpr std::size_t kLanguageCount = 11;
inline constexpr Language kFallbackLanguage = Language::kZhCn;
inline constexpr Language kDefaultLanguage = Language::kEnUs;

constexpr std::size_t index_of(Language lang) {
  return static_cast<std::size_t>(lang);
}

// "zh-CN", "en-US", …: the code the settings program reports.
std::string_view language_code(Language lang);
// "lang.name.zh_cn", …: the key of the language's own name.
std::string_view language_name_key(Language lang);

// Maps a language tag ("zh-Hant-TW", "PT-br") to a language, or nothing when
// its primary subtag is not one of ours. Only "-" separates subtags.
std::optional<Language> language_from_tag(std::string_view tag);

// Chooses the language for a setting ("auto", "", or a tag) and the user's
// preferred UI languages, most preferred first: an explicit recognised tag,
// else the first recognised UI language, else English. Pure.
Language select_language(std::string_view setting, std::span<const std::string> ui_languages);

}  // namespace tw::i18n
