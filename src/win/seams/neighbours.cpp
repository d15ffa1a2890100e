#include "win/seams/neighbours.h"

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "platform/clipboard/clipboard.h"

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

std::optional<std::string> read_clipboard_text() {
  return platform::clipboard_text();
}

void run_lua_action(std::string, const std::optional<TargetWindow>&, std::int32_t, std::int32_t) {
  log_line("Lua actions are not available in this build");
}

void launch_app(const config::LaunchApp&) {
  log_line("launch_app actions are not available in this build");
}

Result<void> run_system_key(std::string_view, std::optional<std::uint32_t>) {
  return fail(ErrorCode::kUnsupported, "System keys are not available in this build");
}

void snip_session_body(SnipRequest) {
  snip_session_flag().store(false);
}

}  // namespace tw::win
