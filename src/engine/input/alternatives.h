// The input patterns a capture stands for (with and without the modifiers
// held at its start, and from a trigger button pressed after an edge), and
// whether some binding could still be completed from them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/config/binding.h"
#include "core/config/config/mouse_button.h"
#include "core/config/config/step.h"
#include "core/gesture/scopes/active_scopes.h"
#include "core/gesture/target/target_window.h"
#include "engine/state/engine.h"

namespace tw::engine {

using Pattern = std::vector<config::Step>;

// The alternatives for `capture` with `extra` appended to its presses; the
// stroke is placed at the capture's trace position when `count_stroke`.
// First: the trigger modifiers before the presses; then, when there are
// trigger modifiers, the presses alone; then, for an edge capture with a
// held trigger button, that button as trigger with the presses after it
// (left out when the stroke came before the button).
std::vector<Pattern> build_alternatives(const Capture& capture, const std::optional<Press>& extra,
                                        bool count_stroke);

// The scopes that apply to the engine's current target (none: not desktop,
// no program).
ActiveScopes current_scopes(const Engine& engine);

// The name of the first of those scopes, for log lines ("" when none).
std::string first_scope_name(const Engine& engine);

// True when some enabled binding of the current scopes begins with one of
// `alternatives` (a `trace` input step also accepts a `shape` step); an
// empty alternative asks whether any enabled binding exists.
bool has_binding_with_prefix(const Engine& engine, std::span<const Pattern> alternatives);

// The target's program path, when it has one.
std::optional<std::string_view> program_of(const TargetWindow& target);

// Whether the binding's pattern holds a `shape` step (those never fire
// before the release).
bool has_shape_step(const config::Binding& binding);

// The button a capture gives back as a click or a held press: a button
// capture's trigger, an edge capture's held trigger button (none without one).
std::optional<config::MouseButton> capture_button(const Capture& capture);

// The press of mouse button `button`, of key `code`, of a wheel turn `sign`.
Press button_press(config::MouseButton button);
Press key_press(std::uint16_t code);
Press wheel_press(std::int32_t sign);

}  // namespace tw::engine
