// The web pages the search, translation and website presets open: one table
// of page origins (hosts are settings of this program, paths and query keys
// are fixed) and the URL templates made from it. Opening them is the executor's.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/action/vars/expand.h"
#include "core/config/i18n/language.h"

namespace tw::presets {

// ---- Origins of the pages (the one place to change a host) ---------------

inline constexpr std::string_view kBingSearchOrigin = "https://www.bing.com";
inline constexpr std::string_view kGoogleSearchOrigin = "https://www.google.com";
inline constexpr std::string_view kBaiduSearchOrigin = "https://www.baidu.com";
inline constexpr std::string_view kDuckDuckGoOrigin = "https://duckduckgo.com";
inline constexpr std::string_view kGoogleTranslateOrigin = "https://translate.google.com";
inline constexpr std::string_view kBingTranslatorOrigin = "https://www.bing.com";
inline constexpr std::string_view kDeepLTranslatorOrigin = "https://www.deepl.com";
// The program's home page, the default of open.website: a neutral placeholder.
inline constexpr std::string_view kHomePage = "https://tracewhirl.example/";
// The project's source page and the author's social page that the about page
// names: neutral placeholders on reserved example domains.
inline constexpr std::string_view kProjectPage = "https://code.tracewhirl.example/tracewhirl";
inline constexpr std::string_view kAuthorPage = "https://social.example/@tracewhirl";

namespace detail {
// Joins texts at compile time into a text of static storage.
template <const std::string_view&... Parts>
struct Joined {
  static constexpr auto chars = [] {
    std::array<char, (Parts.size() + ...)> out{};
    auto it = out.begin();
    ((it = std::ranges::copy(Parts, it).out), ...);
    return out;
  }();
  static constexpr std::string_view value{chars.data(), chars.size()};
};
inline constexpr std::string_view kSearchQ = "/search?q=";
inline constexpr std::string_view kBaiduQ = "/s?wd=";
inline constexpr std::string_view kRootQ = "/?q=";
}  // namespace detail

// The search page of each engine with the selection reference as its query.
inline constexpr std::string_view kBingSearchTemplate =
    detail::Joined<kBingSearchOrigin, detail::kSearchQ, vars::kSelectedTextRef>::value;
inline constexpr std::string_view kGoogleSearchTemplate =
    detail::Joined<kGoogleSearchOrigin, detail::kSearchQ, vars::kSelectedTextRef>::value;
inline constexpr std::string_view kBaiduSearchTemplate =
    detail::Joined<kBaiduSearchOrigin, detail::kBaiduQ, vars::kSelectedTextRef>::value;
inline constexpr std::string_view kDuckDuckGoSearchTemplate =
    detail::Joined<kDuckDuckGoOrigin, detail::kRootQ, vars::kSelectedTextRef>::value;

// The template of a search engine named by its choice value ("bing",
// "google", "baidu", "duckduckgo"); none for any other text, "custom" included.
std::optional<std::string_view> search_template(std::string_view engine);

// The translation page of `service` ("google", "bing", "deepl") translating
// the selection into `target`, written as that service names languages
// ("zh-TW", "zh-Hant", "ja", …); none for any other service.
std::optional<std::string> translation_template(std::string_view service, i18n::Language target);

}  // namespace tw::presets
