#include "core/config/mouse_button.h"

#include <array>

namespace tw::config {

namespace {
constexpr std::array<std::string_view, kMouseButtonCount> kNames = {"left", "right", "middle", "x1",
                                                                    "x2"};
}  // namespace

std::string_view mouse_button_name(MouseButton button) {
  return kNames[static_cast<std::size_t>(button)];
}

std::optional<MouseButton> mouse_button_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<MouseButton>(i);
  }
  return std::nullopt;
}

}  // namespace tw::config
