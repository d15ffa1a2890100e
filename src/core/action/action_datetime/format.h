// The date and time pattern language of the text actions: "YYYY-MM-DD HH:mm"
// with quoted literal stretches. Reading the clock is the caller's job.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/error/error.h"

namespace tw {

// A calendar date and wall-clock time without a time zone.
struct LocalDateTime {
  std::uint16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;  // 60 allowed for a leap second
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Formats `when` by `pattern`: YYYY, MM, DD, HH, mm, ss are replaced, text in
// single quotes is literal and '' is one quote. Fails with "Invalid local
// date/time" for an impossible `when` and "Unclosed quote in date/time
// pattern" for an odd quote (both kInvalidArgument).
[[nodiscard]] Result<std::string> format_datetime(std::string_view pattern,
                                                  const LocalDateTime& when);

}  // namespace tw
