// Carries newer labs settings from the engine thread to the labs thread:
// one slot, the newest value wins. Any thread.
#pragma once

#include <mutex>
#include <optional>

#include "core/config/config/labs_settings.h"

namespace tw::labs {

class LabsSettingsChannel {
 public:
  // Puts `settings` in place of any value not yet taken; false once the
  // receiver has closed the channel.
  bool send(const config::LabsSettings& settings);
  // The newest value sent since the last take, if any.
  std::optional<config::LabsSettings> take();
  // The receiver is gone: later sends fail.
  void close();

 private:
  std::mutex mutex_;
  std::optional<config::LabsSettings> value_;
  bool closed_ = false;
};

}  // namespace tw::labs
