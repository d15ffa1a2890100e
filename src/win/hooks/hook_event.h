// Turning low-level hook data into the engine's InputEvent, the injected-input
// marker, and the event and verdict texts of the hook log lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/input_event.h"
#include "platform/types/types.h"

namespace tw::win {

// "TW_WHIRL" as a 64-bit value, most significant byte first: the
// extra-info of every record this program injects.
inline constexpr std::uint64_t kInjectedMarker = 0x54575F574849524CULL;

// The event of a mouse hook message; none for messages the engine does not
// take (double clicks, the horizontal wheel, a wheel turn of zero, others).
std::optional<engine::InputEvent> mouse_event(std::uint32_t message,
                                              const platform::MouseHookData& data);
// The event of a keyboard hook message; none for other messages.
std::optional<engine::InputEvent> key_event(std::uint32_t message,
                                            const platform::KeyHookData& data);

// "MouseDown { btn: Right, x: 640, y: 360 }", "Wheel(-1)", "KeyDown", …
std::string event_text(const engine::InputEvent& event);
// "Some(true)" (pass), "Some(false)" (swallow) or "None" (no verdict).
std::string_view verdict_text(std::optional<engine::Verdict> verdict);

}  // namespace tw::win
