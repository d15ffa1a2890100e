// Release version texts ("v1.2.3"): reading them into three numbers and
// comparing them. Fetching releases belongs to the update check.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tw::version {

struct VersionTriple {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;

  // By major, then minor, then patch.
  friend auto operator<=>(const VersionTriple&, const VersionTriple&) = default;
};

// Reads "[v]MAJOR.MINOR.PATCH": one optional lower-case "v", then exactly
// three non-empty runs of ASCII digits, each within 64 bits. Anything else
// ("V1.2.3", "1.2", "1.2.3.4", "1.2.3-beta", a sign or space) gives nothing.
std::optional<VersionTriple> parse_version_text(std::string_view text);

}  // namespace tw::version
