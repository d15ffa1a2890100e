// The action executor: runs one fired binding's action on the calling
// worker thread (guards, preset resolution, then the action by its kind),
// the held-button variant that gives the button back exactly once, and the
// built-in handlers. Failures are logged; nothing here shows a dialog.
#pragma once

#include <cstdint>
#include <optional>

#include "core/action/presets/expand.h"
#include "core/action/vars/expand.h"
#include "core/base/error/error.h"
#include "core/config/config/action.h"
#include "core/config/config/mouse_button.h"
#include "core/gesture/target/target_window.h"

namespace tw::win {

// Runs `action` for `target` with the binding's `variables`; (x, y) is the
// gesture's screen point, where a menu opens. Returns when the action is
// done (a Lua script or a menu runs on a further thread, not waited for).
void execute_action(const config::Action& action, const std::optional<TargetWindow>& target,
                    const vars::Variables& variables, std::int32_t x, std::int32_t y);

// For an action fired while mouse `button` is still held: a copy or cut is
// first asked of the focused control, a selection the action needs is read
// while the button is down; the button's marked up event is sent exactly
// once on every path, also without an action.
void run_with_button_release(const std::optional<config::Action>& action,
                             const std::optional<TargetWindow>& target,
                             const vars::Variables& variables, std::int32_t x, std::int32_t y,
                             config::MouseButton button);

// Runs built-in handler `native.handler`; an error text on failure.
[[nodiscard]] Result<void> dispatch_action_kind(const presets::NativeAction& native,
                                                const std::optional<TargetWindow>& target,
                                                const vars::Variables& variables);

// Tells the user once per run, by a system notification or else a notice,
// that process `pid` runs elevated while this program does not. Any thread.
void warn_elevated_target(std::uint32_t pid);

// Test hook: forgets that the elevated-target notice was given.
void reset_elevated_notice_for_testing();

}  // namespace tw::win
