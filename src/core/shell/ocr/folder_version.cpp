/*
 * Reads names as lists of numbers and finds the greatest by comparing those lists, so "1.10" beats
 * "1.9", which plain text order would not give.
 */
#include "core/shell/ocr/folder_version.h"

#include <charconv>

namespace tw::ocr {

std::vector<std::uint64_t> folder_version(std::string_view name) {
  std::vector<std::uint64_t> parts;
  for (;;) {
    const std::size_t dot = name.find('.');
    const std::string_view part = name.substr(0, dot);
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Both tests are needed: from_chars stops at the first non-digit without an error, so "12a"
    // reads as 12 and only the end test makes it 0.
    parts.push_back(ec == std::errc{} && end == part.data() + part.size() ? value : 0);
    if (dot == std::string_view::npos) return parts;
    // A trailing dot leaves an empty name, read on the next turn as one more part: "1." is {1, 0}.
    name.remove_prefix(dot + 1);
  }
}

std::optional<std::size_t> newest_version(std::span<const std::string> names) {
  std::optional<std::size_t> best;
  std::vector<std::uint64_t> best_version;
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto version = folder_version(names[i]);
    if (!best || version >= best_version) {
      best = i;
      best_version = std::move(version);
    }
  }
  return best;
}

}  // namespace tw::ocr
