#include "platform/registry/registry.h"

#include <algorithm>

#include "platform/detail/registry_path.h"
#include "platform/text/utf16.h"

namespace tw::platform {

namespace detail {

std::string normalise_registry_path(std::string_view path) {
  std::string out;
  std::size_t i = 0;
  while (i < path.size()) {
    const std::size_t end = std::min(path.find('\\', i), path.size());
    if (end > i) {
      if (!out.empty()) out += '\\';
      out += path.substr(i, end - i);
    }
    i = end + 1;
  }
  return out;
}

}  // namespace detail

RegValue reg_sz(std::string_view text, RegType type) {
  RegValue out{type, {}};
  for (char16_t u : to_utf16(text)) {
    out.data.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.data.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  out.data.push_back(0);
  out.data.push_back(0);
  return out;
}

RegValue reg_dword(std::uint32_t value) {
  RegValue out{RegType::kDword, {}};
  for (std::size_t i = 0; i < 4; ++i)
    out.data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return out;
}

std::optional<std::string> reg_text(const RegValue& value) {
  if (value.type != RegType::kSz && value.type != RegType::kExpandSz) return std::nullopt;
  std::u16string units;
  for (std::size_t i = 0; i + 1 < value.data.size(); i += 2) {
    const auto u = static_cast<char16_t>(value.data[i] | value.data[i + 1] << 8);
    if (u == 0) break;
    units.push_back(u);
  }
  return to_utf8(units);
}

std::optional<std::uint32_t> reg_dword_value(const RegValue& value) {
  if (value.type != RegType::kDword || value.data.size() != 4) return std::nullopt;
  std::uint32_t out = 0;
  for (std::size_t i = 0; i < 4; ++i) out |= std::uint32_t{value.data[i]} << (8 * i);
  return out;
}

}  // namespace tw::platform
