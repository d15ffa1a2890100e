#include "labs/win/key_translation.h"

namespace tw::labs::win {

namespace {

bool is_high_surrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::uint16_t SystemKeyTranslation::scan_to_vk(std::uint16_t scan) const {
  return static_cast<std::uint16_t>(platform::layout_scan_to_vk(layout_, scan));
}

std::optional<char16_t> SystemKeyTranslation::first_unit(std::uint16_t vk,
                                                         std::uint16_t scan) const {
  const platform::KeyText text = platform::layout_key_text(layout_, vk, scan);
  if (text.units.empty()) return std::nullopt;
  const bool one_character = text.dead || text.units.size() == 1 ||
                             (text.units.size() == 2 && is_high_surrogate(text.units[0]) &&
                              is_low_surrogate(text.units[1]));
  if (!one_character) return std::nullopt;
  return text.units[0];
}

Legends legends_for_layout(platform::KeyboardLayout layout) {
  return build_system_legends(SystemKeyTranslation(layout));
}

}  // namespace tw::labs::win
