#include "engine/input/input_event.h"

#include <array>
#include <optional>

#include "core/os/keys/virtual_keys.h"

namespace tw::engine {

namespace {

constexpr std::array<std::string_view, 5> kButtonNames = {"Left", "Right", "Middle", "X1", "X2"};

}  // namespace

std::string_view button_name(config::MouseButton button) {
  const auto index = static_cast<std::size_t>(button);
  return index < kButtonNames.size() ? kButtonNames[index] : "Unknown";
}

std::uint16_t normalize_modifier(std::uint16_t code) {
  const std::optional<ModifierClass> cls = modifier_class(code);
  if (!cls) return code;
  switch (*cls) {
    case ModifierClass::kShift:
      return vk::kShift;
    case ModifierClass::kControl:
      return vk::kControl;
    case ModifierClass::kAlt:
      return vk::kMenu;
    case ModifierClass::kWin:
      return vk::kLWin;
  }
  return code;
}

}  // namespace tw::engine
