// What a capture or recognition gesture asks of the snip session, and the
// process-wide flag that allows one session at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "core/shell/snip/geometry.h"

namespace tw::win {

inline constexpr std::uint8_t kNoRecognition = 255;

struct SnipRequest {
  std::optional<std::string> folder{};  // where a capture is saved; none: ask
  std::uint8_t mode = 0;                // 0 manual, 1 gesture area pre-selected, 2 taken directly
  std::optional<snip::Rect> gesture_box{};
  std::uint8_t ocr_engine = kNoRecognition;  // 0 automatic, 1 system, 2 WeChat
  friend bool operator==(const SnipRequest&, const SnipRequest&) = default;
};

// True from a session's start until its thread ends.
std::atomic<bool>& snip_session_flag();

}  // namespace tw::win
