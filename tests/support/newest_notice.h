// The newest notice on the process-wide queue, taken off it, with its
// duration in whole milliseconds; empty when there is none.
#pragma once

#include <cstdint>
#include <string>

#include "core/shell/notice/notice_queue.h"

namespace tw::testing {

struct ShownNotice {
  std::string text;
  std::uint64_t ms = 0;
};

inline ShownNotice newest_notice() {
  const auto n = notice_queue().take_newest();
  if (!n) return {};
  return {n->text, n->seconds * 1000 + n->nanoseconds / 1'000'000};
}

}  // namespace tw::testing
