#include "win/seams/key_recorder.h"

#include <atomic>

#include "core/os/log/log.h"
#include "core/os/log/texts.h"

namespace tw::win {
namespace {

std::atomic<bool> g_recording{false};

}  // namespace

std::optional<engine::Verdict> hotkey_record_filter(std::uint32_t, bool, bool) {
  return std::nullopt;
}

void start_hotkey_recording(bool on) {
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

}  // namespace tw::win
