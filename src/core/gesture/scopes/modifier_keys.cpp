#include "core/gesture/scopes/modifier_keys.h"

#include <algorithm>
#include <array>

#include "core/os/keys/virtual_keys.h"

namespace tw {

namespace {

struct ModifierCode {
  std::uint16_t key;
  ModifierClass cls;
};

// Sorted by code for the binary search.
constexpr std::array<ModifierCode, 11> kModifierCodes{{
    {vk::kShift, ModifierClass::kShift},
    {vk::kControl, ModifierClass::kControl},
    {vk::kMenu, ModifierClass::kAlt},
    {vk::kLWin, ModifierClass::kWin},
    {vk::kRWin, ModifierClass::kWin},
    {vk::kLShift, ModifierClass::kShift},
    {vk::kRShift, ModifierClass::kShift},
    {vk::kLControl, ModifierClass::kControl},
    {vk::kRControl, ModifierClass::kControl},
    {vk::kLMenu, ModifierClass::kAlt},
    {vk::kRMenu, ModifierClass::kAlt},
}};
static_assert(std::ranges::is_sorted(kModifierCodes, {}, &ModifierCode::key));

}  // namespace

std::optional<ModifierClass> modifier_class(std::uint16_t vk) {
  auto it = std::ranges::lower_bound(kModifierCodes, vk, {}, &ModifierCode::key);
  if (it == kModifierCodes.end() || it->key != vk) return std::nullopt;
  return it->cls;
}

}  // namespace tw
