#include "core/gesture/scopes/modifier_keys.h"

#include <algorithm>
#include <array>

namespace tw {

namespace {

struct ModifierCode {
  std::uint16_t vk;
  ModifierClass cls;
};

// Sorted by code for the binary search.
constexpr std::array<ModifierCode, 11> kModifierCodes{{
    {16, ModifierClass::kShift},     // VK_SHIFT
    {17, ModifierClass::kControl},   // VK_CONTROL
    {18, ModifierClass::kAlt},       // VK_MENU
    {91, ModifierClass::kWin},       // VK_LWIN
    {92, ModifierClass::kWin},       // VK_RWIN
    {160, ModifierClass::kShift},    // VK_LSHIFT
    {161, ModifierClass::kShift},    // VK_RSHIFT
    {162, ModifierClass::kControl},  // VK_LCONTROL
    {163, ModifierClass::kControl},  // VK_RCONTROL
    {164, ModifierClass::kAlt},      // VK_LMENU
    {165, ModifierClass::kAlt},      // VK_RMENU
}};
static_assert(std::ranges::is_sorted(kModifierCodes, {}, &ModifierCode::vk));

}  // namespace

std::optional<ModifierClass> modifier_class(std::uint16_t vk) {
  auto it = std::ranges::lower_bound(kModifierCodes, vk, {}, &ModifierCode::vk);
  if (it == kModifierCodes.end() || it->vk != vk) return std::nullopt;
  return it->cls;
}

}  // namespace tw
