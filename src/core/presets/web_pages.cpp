#include "core/presets/web_pages.h"

#include <fmt/format.h>

namespace tw::presets {

namespace {

struct SearchEngine {
  std::string_view name;
  std::string_view url_template;
};

constexpr std::array<SearchEngine, 4> kSearchEngines = {{
    {"bing", kBingSearchTemplate},
    {"google", kGoogleSearchTemplate},
    {"baidu", kBaiduSearchTemplate},
    {"duckduckgo", kDuckDuckGoSearchTemplate},
}};

// The primary subtag of the language's tag ("ja" of "ja-JP").
std::string_view primary_subtag(i18n::Language lang) {
  const std::string_view code = i18n::language_code(lang);
  return code.substr(0, code.find('-'));
}

}  // namespace

std::optional<std::string_view> search_template(std::string_view engine) {
  for (const SearchEngine& e : kSearchEngines) {
    if (e.name == engine) return e.url_template;
  }
  return std::nullopt;
}

std::optional<std::string> translation_template(std::string_view service, i18n::Language target) {
  using i18n::Language;
  const std::string_view primary = primary_subtag(target);
  if (service == "google") {
    const std::string_view code = target == Language::kZhCn   ? "zh-CN"
                                  : target == Language::kZhTw ? "zh-TW"
                                                              : primary;
    return fmt::format("{}/?sl=auto&tl={}&text={}&op=translate", kGoogleTranslateOrigin, code,
                       vars::kSelectedTextRef);
  }
  if (service == "bing") {
    const std::string_view code = target == Language::kZhCn   ? "zh-Hans"
                                  : target == Language::kZhTw ? "zh-Hant"
                                                              : primary;
    return fmt::format("{}/translator?from=auto-detect&to={}&text={}", kBingTranslatorOrigin, code,
                       vars::kSelectedTextRef);
  }
  if (service == "deepl") {
    const std::string_view code = target == Language::kZhTw ? "zh-Hant" : primary;
    return fmt::format("{}/translator#auto/{}/{}", kDeepLTranslatorOrigin, code,
                       vars::kSelectedTextRef);
  }
  return std::nullopt;
}

}  // namespace tw::presets
