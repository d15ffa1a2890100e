#include "core/base/version/version_text.h"

#include <charconv>

namespace tw::version {

namespace {

std::optional<std::uint64_t> parse_part(std::string_view part) {
  if (part.empty()) return std::nullopt;
  for (char c : part) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<VersionTriple> parse_version_text(std::string_view text) {
  if (!text.empty() && text.front() == 'v') text.remove_prefix(1);
  std::uint64_t parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    std::size_t dot = text.find('.');
    if ((i < 2) != (dot != std::string_view::npos)) return std::nullopt;
    auto value = parse_part(text.substr(0, dot));
    if (!value) return std::nullopt;
    parts[i] = *value;
    text = i < 2 ? text.substr(dot + 1) : std::string_view();
  }
  return VersionTriple{parts[0], parts[1], parts[2]};
}

}  // namespace tw::version
