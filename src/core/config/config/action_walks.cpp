#include "core/config/config/action_walks.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include "core/base/text/ascii.h"
#include "core/base/text/unicode.h"

namespace tw::config {

namespace {

constexpr std::string_view kCheatsheetPresetId = "tracewhirl.cheatsheet";
constexpr std::string_view kOpenPresetIds[] = {"open.app", "open.file", "open.folder"};

bool is_web_address(std::string_view text) {
  const std::string lowered = text::ascii_lower(text::trim_white_space(text));
  return lowered.starts_with("http://") || lowered.starts_with("https://");
}

bool is_blank(std::string_view text) {
  return text::trim_white_space(text).empty();
}

void add_kind(std::vector<std::string>& kinds, std::string_view kind) {
  if (std::ranges::find(kinds, kind) == kinds.end()) kinds.emplace_back(kind);
}

// The review label of one action that is not a menu, or nothing.
struct ReviewKind {
  std::optional<std::string_view> operator()(const Shell&) const { return "shell"; }
  std::optional<std::string_view> operator()(const Lua&) const { return "lua"; }
  std::optional<std::string_view> operator()(const LaunchApp&) const { return "launch_app"; }
  std::optional<std::string_view> operator()(const Unrecognized&) const { return "unknown"; }
  std::optional<std::string_view> operator()(const OpenUrl& a) const {
    if (a.browser && !is_blank(*a.browser)) return "launch_app";
    if (is_web_address(a.url_template)) return std::nullopt;
    return "open";
  }
  std::optional<std::string_view> operator()(const Preset& a) const {
    if (std::ranges::find(kOpenPresetIds, a.id) != std::end(kOpenPresetIds)) return "open";
    auto url = a.params.find("url");
    if (url != a.params.end() && url->second.is_string() &&
        !is_web_address(url->second.as_string())) {
      return "open";
    }
    return std::nullopt;
  }
  // Key sequences, window operations and system keys do nothing to review;
  // menus are walked by the caller.
  std::optional<std::string_view> operator()(const auto&) const { return std::nullopt; }
};

}  // namespace

bool invokes_cheatsheet(const Action& action) {
  if (const auto* preset = std::get_if<Preset>(&action)) return preset->id == kCheatsheetPresetId;
  if (const auto* menu = std::get_if<Menu>(&action)) {
    return std::ranges::any_of(
        menu->items, [](const MenuItem& item) { return invokes_cheatsheet(item.action); });
  }
  return false;
}

void collect_review_kinds(const Action& action, std::vector<std::string>& kinds) {
  if (const auto* menu = std::get_if<Menu>(&action)) {
    for (const MenuItem& item : menu->items) collect_review_kinds(item.action, kinds);
    return;
  }
  if (auto kind = std::visit(ReviewKind{}, action)) add_kind(kinds, *kind);
}

}  // namespace tw::config
