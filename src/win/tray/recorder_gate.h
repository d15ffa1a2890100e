// Who may drive the key recorder: the engine's control window takes
// start, stop and result requests from other processes, and only the
// settings program (this executable in another process) may use it. The
// process that started a recording owns it; when it ends, so does the
// recording. Engine thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/types/types.h"

namespace tw::win {

class RecorderGate {
 public:
  // A start (`start`) or stop request from `sender`; 1 when it was done,
  // 0 when refused (logged once per request).
  platform::LResult request(bool start, std::uint32_t sender);
  // The recording's result for `sender`; 0 for anyone but the process that
  // started the latest recording (logged).
  platform::LResult result(std::uint32_t sender);
  // Ends the recording when its owner no longer runs; call periodically.
  void check_owner();
  std::optional<std::uint32_t> owner() const { return owner_; }

 private:
  std::optional<std::uint32_t> owner_;
};

// Whether `pid` is a settings program: another process running this
// program's executable.
bool is_settings_process(std::uint32_t pid);

}  // namespace tw::win
