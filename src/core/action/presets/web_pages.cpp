#include "core/action/presets/web_pages.h"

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

// A translation page: origin, then `before_code`, the language code,
// `before_text`, the selection reference and `after_text`.
struct TranslationService {
  std::string_view name;
  std::string_view origin;
  std::string_view before_code;
  std::string_view before_text;
  std::string_view after_text;
  std::string_view simplified_chinese;  // the codes of the two Chinese tables
  std::string_view traditional_chinese;
};

constexpr std::array<TranslationService, 3> kTranslationServices = {{
    {"google", kGoogleTranslateOrigin, "/?sl=auto&tl=", "&text=", "&op=translate", "zh-CN",
     "zh-TW"},
    {"bing", kBingTranslatorOrigin, "/translator?from=auto-detect&to=", "&text=", "", "zh-Hans",
     "zh-Hant"},
    {"deepl", kDeepLTranslatorOrigin, "/translator#auto/", "/", "", "zh", "zh-Hant"},
}};

}  // namespace

std::optional<std::string_view> search_template(std::string_view engine) {
  for (const SearchEngine& e : kSearchEngines) {
    if (e.name == engine) return e.url_template;
  }
  return std::nullopt;
}

std::optional<std::string> translation_template(std::string_view service, i18n::Language target) {
  for (const TranslationService& t : kTranslationServices) {
    if (t.name != service) continue;
    std::string_view code = i18n::language_code(target);
    code = code.substr(0, code.find('-'));  // the primary subtag, "ja" of "ja-JP"
    if (target == i18n::Language::kZhCn) code = t.simplified_chinese;
    if (target == i18n::Language::kZhTw) code = t.traditional_chinese;
    return fmt::format("{}{}{}{}{}{}", t.origin, t.before_code, code, t.before_text,
                       vars::kSelectedTextRef, t.after_text);
  }
  return std::nullopt;
}

}  // namespace tw::presets
