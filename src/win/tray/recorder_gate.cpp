#include "win/tray/recorder_gate.h"

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "platform/process/process.h"
#include "win/recorder/recorder.h"

namespace tw::win {

bool is_settings_process(std::uint32_t pid) {
  if (pid == 0 || pid == platform::current_process_id()) return false;
  const auto image = platform::process_image_path(pid);
  return image && *image == platform::current_exe_path();
}

platform::LResult RecorderGate::request(bool start, std::uint32_t sender) {
  // A stop comes from the owner; a start from any settings program, which
  // then owns the recording.
  const bool allowed = start ? is_settings_process(sender) : owner_ == sender;
  if (!allowed) {
    log_line(logtext::win::kRecorderRequestRefused, sender);
    return 0;
  }
  // The owner stays after a stop so it can still read the final result.
  owner_ = sender;
  start_hotkey_recording(start);
  return 1;
}

platform::LResult RecorderGate::result(std::uint32_t sender) {
  if (!owner_ || *owner_ != sender) {
    log_line(logtext::win::kRecorderResultRefused, sender);
    return 0;
  }
  return static_cast<platform::LResult>(hotkey_recording_result());
}

void RecorderGate::check_owner() {
  if (!owner_ || is_settings_process(*owner_)) return;
  if (hotkey_recording_running()) {
    log_line(logtext::win::kRecorderOwnerGone, *owner_);
    stop_recording();
  }
  owner_.reset();
}

}  // namespace tw::win
