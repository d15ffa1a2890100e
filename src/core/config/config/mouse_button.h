// The mouse buttons that pattern steps and the floating button name, with
// their configuration spellings and JSON form (a name string).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/base/json/fwd.h"

namespace tw::config {

// In declaration order; x1 and x2 are the side buttons.
enum class MouseButton : std::uint8_t { kLeft, kRight, kMiddle, kX1, kX2 };

// "left", "right", "middle", "x1", "x2".
std::string_view mouse_button_name(MouseButton button);

// The button whose name is exactly `name` (case-sensitive), or nothing.
std::optional<MouseButton> mouse_button_from_name(std::string_view name);

[[nodiscard]] json::Status read_json(json::Source& in, MouseButton& out);
void write_json(json::Writer& out, MouseButton button);

}  // namespace tw::config
