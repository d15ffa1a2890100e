// What a capture or recognition gesture asks of the snip session, and the
// process-wide flag that allows one session at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace tw::win {

inline constexpr std::uint8_t kNoRecognition = 255;

struct SnipBox {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const SnipBox&, const SnipBox&) = default;
};

struct SnipRequest {
  std::optional<std::string> folder{};  // where a capture is saved; none: ask
  std::uint8_t mode = 0;                // 0 manual, 1 gesture area pre-selected, 2 taken directly
  std::optional<SnipBox> gesture_box{};
  std::uint8_t ocr_engine = kNoRecognition;  // 0 automatic, 1 system, 2 WeChat
  friend bool operator==(const SnipRequest&, const SnipRequest&) = default;
};

// True from a session's start until its thread ends.
std::atomic<bool>& snip_session_flag();

}  // namespace tw::win
