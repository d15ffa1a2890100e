#include "win/hooks/hook_event.h"

#include <fmt/format.h>

namespace tw::win {

using config::MouseButton;
using engine::InputEvent;
namespace p = platform;

std::optional<InputEvent> mouse_event(std::uint32_t message, const p::MouseHookData& data) {
  const std::int32_t x = data.pt.x;
  const std::int32_t y = data.pt.y;
  const std::uint32_t high = data.mouse_data >> 16;
  switch (message) {
    case p::kWmMouseMove:
      return engine::MouseMove{x, y};
    case p::kWmLButtonDown:
      return engine::MouseDown{MouseButton::kLeft, x, y};
    case p::kWmLButtonUp:
      return engine::MouseUp{MouseButton::kLeft, x, y};
    case p::kWmRButtonDown:
      return engine::MouseDown{MouseButton::kRight, x, y};
    case p::kWmRButtonUp:
      return engine::MouseUp{MouseButton::kRight, x, y};
    case p::kWmMButtonDown:
      return engine::MouseDown{MouseButton::kMiddle, x, y};
    case p::kWmMButtonUp:
      return engine::MouseUp{MouseButton::kMiddle, x, y};
    case p::kWmXButtonDown:
      return engine::MouseDown{high == 1 ? MouseButton::kX1 : MouseButton::kX2, x, y};
    case p::kWmXButtonUp:
      return engine::MouseUp{high == 1 ? MouseButton::kX1 : MouseButton::kX2, x, y};
    case p::kWmMouseWheel: {
      const auto delta = static_cast<std::int16_t>(high);
      // A turn of zero carries no step; the engine would take it as one.
      if (delta == 0) return std::nullopt;
      return engine::Wheel{delta > 0 ? -1 : 1};
    }
    default:
      return std::nullopt;
  }
}

std::optional<InputEvent> key_event(std::uint32_t message, const p::KeyHookData& data) {
  const auto code = static_cast<std::uint16_t>(data.vk & 0xFFFF);
  switch (message) {
    case p::kWmKeyDown:
    case p::kWmSysKeyDown:
      return engine::KeyDown{code};
    case p::kWmKeyUp:
    case p::kWmSysKeyUp:
      return engine::KeyUp{code};
    default:
      return std::nullopt;
  }
}

std::string event_text(const InputEvent& event) {
  struct Text {
    std::string operator()(const engine::MouseDown& e) const {
      return fmt::format("MouseDown {{ btn: {}, x: {}, y: {} }}", engine::button_name(e.btn), e.x,
                         e.y);
    }
    std::string operator()(const engine::MouseUp& e) const {
      return fmt::format("MouseUp {{ btn: {}, x: {}, y: {} }}", engine::button_name(e.btn), e.x,
                         e.y);
    }
    std::string operator()(const engine::MouseMove& e) const {
      return fmt::format("MouseMove {{ x: {}, y: {} }}", e.x, e.y);
    }
    std::string operator()(const engine::Wheel& e) const {
      return fmt::format("Wheel({})", e.step);
    }
    std::string operator()(const engine::KeyDown&) const { return "KeyDown"; }
    std::string operator()(const engine::KeyUp&) const { return "KeyUp"; }
  };
  return std::visit(Text{}, event);
}

std::string_view verdict_text(std::optional<engine::Verdict> verdict) {
  if (!verdict) return "None";
  return *verdict == engine::Verdict::kPass ? "Some(true)" : "Some(false)";
}

}  // namespace tw::win
