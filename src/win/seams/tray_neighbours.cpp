/*
 * Keeps one flag, which start_hotkey_recording and stop_recording write and
 * hotkey_recording_running reads. The other functions hold no state and answer with empty values,
 * false or an error.
 */
#include "win/seams/tray_neighbours.h"

#include <atomic>

#include "core/os/log/log.h"
#include "core/os/log/texts.h"

namespace tw::win {
namespace {

// Atomic, so it can be set and read from different threads without a lock.
std::atomic<bool> g_recording{false};

}  // namespace

void start_hotkey_recording(bool on) {
  // A start while a recording already runs is logged again.
  if (on) log_line(logtext::labs::kHotkeyRecorderStarted);
  g_recording.store(on);
}

void stop_recording() {
  g_recording.store(false);
}

std::int64_t hotkey_recording_result() {
  return 0;
}

bool hotkey_recording_running() {
  return g_recording.load();
}

LabsMenuState labs_menu_state() {
  return {};
}

void labs_tray_command(std::uint16_t) {}

std::vector<PetMenuItem> pet_menu_items(const config::Settings&) {
  return {};
}

Result<void> apply_pet_menu_item(const PetMenuItem&, const std::filesystem::path&) {
  return fail(ErrorCode::kUnsupported, "no desktop pet in this build");
}

bool floater_feature_on() {
  return false;
}

bool floater_shown() {
  return false;
}

void set_floater_hidden(FloaterVisibility) {}

void apply_floater_settings(config::Config, const std::optional<std::filesystem::path>&) {}

}  // namespace tw::win
