#include "engine/input/input_event.h"

#include <array>

namespace tw::engine {

namespace {

constexpr std::array<std::string_view, 5> kButtonNames = {"Left", "Right", "Middle", "X1", "X2"};

}  // namespace

std::string_view button_name(config::MouseButton button) {
  const auto index = static_cast<std::size_t>(button);
  return index < kButtonNames.size() ? kButtonNames[index] : "Unknown";
}

bool is_modifier_key(std::uint16_t code) {
  return (code >= 16 && code <= 18) || code == 91 || code == 92 || (code >= 160 && code <= 165);
}

std::uint16_t normalize_modifier(std::uint16_t code) {
  switch (code) {
    case 160:
    case 161:
      return 16;
    case 162:
    case 163:
      return 17;
    case 164:
    case 165:
      return 18;
    case 92:
      return 91;
    default:
      return code;
  }
}

}  // namespace tw::engine
