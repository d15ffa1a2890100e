// Where the hooks and the action executor meet units of other parts that
// are not built yet: the floater's claim, the key-capture filter, the labs
// input queue, Lua actions, launch_app, system keys and the snip session.
// Each gives the answer of "not there".
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/config/config/action.h"
#include "core/base/error/error.h"
#include "core/gesture/target/target_window.h"
#include "core/action/vars/expand.h"
#include "engine/input/input_event.h"
#include "platform/types/types.h"
#include "win/actions/snip_request.h"

namespace tw::win {

// Whether the shown floater takes this event. No floater yet: never.
bool floater_claims_event(const engine::InputEvent& event);

// The settings program's key capture: 1 swallow, 0 pass without the engine,
// 2 not recording. No key capture yet: always 2.
int hotkey_record_filter(std::uint32_t vk, bool down, bool extended);

struct LabsKey {
  std::uint16_t vk = 0;
  std::uint16_t scan = 0;
  bool extended = false;
  bool down = false;
  bool repeat = false;
  bool injected = false;
};
struct LabsButton {
  std::uint8_t button = 0;
  bool down = false;
  bool injected = false;
};
struct LabsWheel {
  std::int32_t step = 0;
  bool injected = false;
};
struct LabsInput {
  std::variant<LabsKey, LabsButton, LabsWheel> what;
  std::chrono::steady_clock::time_point made{};
};

// Whether the labs runtime's input queue takes records. Not built: false.
bool labs_input_open();
// Hands a record to the labs runtime without waiting. Not built: dropped.
void offer_labs_input(const LabsInput& record);

// Whether the labs runtime runs and is active, so it sees actions before
// they run. Not built: false.
bool labs_takes_actions();
// Hands an action about to run to the labs runtime (engine thread). Not
// built: dropped.
void report_action_to_labs(const config::Action& action, const std::optional<TargetWindow>& target,
                           const vars::Variables& variables);

// The clipboard's text. Until the clipboard readers are built, the plain
// text as the system holds it.
std::optional<std::string> read_clipboard_text();

// Runs a Lua action's code for the target on a thread of its own. Not
// built yet: logs that scripts cannot run.
void run_lua_action(std::string code, const std::optional<TargetWindow>& target, std::int32_t x,
                    std::int32_t y);

// Starts a launch_app action (variables already expanded). Not built yet:
// logs that programs cannot be started this way.
void launch_app(const config::LaunchApp& action);

// Runs a system_key action. Not built yet: fails.
[[nodiscard]] Result<void> run_system_key(std::string_view key, std::optional<std::uint32_t> step);

// The body of the snip session thread; it clears the session flag when it
// ends. Not built yet: ends at once.
void snip_session_body(SnipRequest request);

}  // namespace tw::win
