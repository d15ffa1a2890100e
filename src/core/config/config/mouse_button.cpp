/*
 * Keeps the button spellings in one table that serves name lookup in both directions as well as
 * JSON, so the two cannot drift apart.
 */
#include "core/config/config/mouse_button.h"

#include "core/base/json/record.h"

namespace tw::config {

namespace {
// Renaming an entry changes what existing configuration files must contain.
constexpr auto kMouseButtons = json::enum_table<MouseButton>({
    {"left", MouseButton::kLeft},
    {"right", MouseButton::kRight},
    {"middle", MouseButton::kMiddle},
    {"x1", MouseButton::kX1},
    {"x2", MouseButton::kX2},
});
}  // namespace

std::string_view mouse_button_name(MouseButton button) {
  return kMouseButtons.name(button);
}

// Also takes text from outside JSON; callers must handle the empty result.
std::optional<MouseButton> mouse_button_from_name(std::string_view name) {
  return kMouseButtons.find(name);
}

json::Status read_json(json::Source& in, MouseButton& out) {
  return kMouseButtons.read(in, out);
}

void write_json(json::Writer& out, MouseButton button) {
  kMouseButtons.write(out, button);
}

}  // namespace tw::config
