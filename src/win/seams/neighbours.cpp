#include "win/seams/neighbours.h"

#include "core/log/log.h"
#include "platform/clipboard/clipboard.h"
#include "win/input/injection.h"

namespace tw::win {

bool floater_claims_event(const engine::InputEvent&) {
  return false;
}

int hotkey_record_filter(std::uint32_t, bool, bool) {
  return 2;
}

bool labs_input_open() {
  return false;
}

void offer_labs_input(const LabsInput&) {}

bool labs_takes_actions() {
  return false;
}

void report_action_to_labs(const config::Action&, const std::optional<TargetWindow>&,
                           const vars::Variables&) {}

bool copy_via_focused_control() {
  return false;
}

std::optional<std::string> read_clipboard_text() {
  return platform::clipboard_text();
}

void warn_elevated_target(std::uint32_t) {}

void execute_action(const config::Action&, const std::optional<TargetWindow>&,
                    const vars::Variables&, std::int32_t, std::int32_t) {
  log_line("action executor is not available in this build");
}

void run_with_button_release(const std::optional<config::Action>& action,
                             const std::optional<TargetWindow>& target,
                             const vars::Variables& variables, std::int32_t x, std::int32_t y,
                             std::uint8_t button) {
  if (button <= static_cast<std::uint8_t>(keyseq::MouseButton::kX2)) {
    (void)send_marked_input(button_input(static_cast<keyseq::MouseButton>(button), false));
  }
  if (action) execute_action(*action, target, variables, x, y);
}

}  // namespace tw::win
