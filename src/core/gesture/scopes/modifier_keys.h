// The modifier keys of gesture patterns: Shift, Ctrl, Alt and Win with their
// left and right codes, grouped into the classes that count as one key.
#pragma once

#include <cstdint>
#include <optional>

namespace tw {

enum class ModifierClass : std::uint8_t { kShift, kControl, kAlt, kWin };

// The class of a virtual-key code (16/160/161 Shift, 17/162/163 Ctrl,
// 18/164/165 Alt, 91/92 Win), or nothing for any other key.
std::optional<ModifierClass> modifier_class(std::uint16_t vk);

inline bool is_modifier_key(std::uint16_t vk) {
  return modifier_class(vk).has_value();
}

}  // namespace tw
