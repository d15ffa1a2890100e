#include "win/seams/neighbours.h"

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

void type_text(std::string_view) {}

bool copy_via_focused_control() {
  return false;
}

std::optional<std::string> read_clipboard_text() {
  return platform::clipboard_text();
}

void warn_elevated_target(std::uint32_t) {}

}  // namespace tw::win
