// Where the hooks meet units of other parts that are not built yet: the
// floater's claim, the key-capture filter, the labs input queue and the
// elevated-target warning. Each gives the answer of "not there".
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/config/action.h"
#include "core/target/target_window.h"
#include "core/vars/expand.h"
#include "engine/input/input_event.h"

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

// Asks the focused control to copy its selection; true when it took the
// request. Not built yet: never taken.
bool copy_via_focused_control();
// The clipboard's text. Until the clipboard readers are built, the plain
// text as the system holds it.
std::optional<std::string> read_clipboard_text();

// Tells the user once per run that the foreground program runs elevated.
// Not built yet: does nothing.
void warn_elevated_target(std::uint32_t pid);

// Runs one action for a gesture (worker thread). Not built yet: logs that
// the executor is missing and runs nothing.
void execute_action(const config::Action& action, const std::optional<TargetWindow>& target,
                    const vars::Variables& variables, std::int32_t x, std::int32_t y);
// Releases the held `button` (its marked up event, exactly once) and runs
// the action when there is one (worker thread). Not built yet: only the
// release, then execute_action.
void run_with_button_release(const std::optional<config::Action>& action,
                             const std::optional<TargetWindow>& target,
                             const vars::Variables& variables, std::int32_t x, std::int32_t y,
                             std::uint8_t button);

}  // namespace tw::win
