#include "labs/runtime/settings_channel.h"

#include <utility>

namespace tw::labs {

bool LabsSettingsChannel::send(const config::LabsSettings& settings) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  value_ = settings;
  return true;
}

std::optional<config::LabsSettings> LabsSettingsChannel::take() {
  std::lock_guard lock(mutex_);
  return std::exchange(value_, std::nullopt);
}

void LabsSettingsChannel::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  value_.reset();
}

}  // namespace tw::labs
