/*
 * Formats a LocalTime through one shared pattern, into a new string or a caller's fixed buffer, so
 * both forms read alike.
 */
#include "core/os/log/timestamp.h"

#include <fmt/format.h>

namespace tw {

namespace {
// 17 digits and 6 separators give the 23 characters of kLogTimestampSize.
constexpr std::string_view kPattern = "{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}";
}  // namespace

std::string format_log_timestamp(const LocalTime& when) {
  const LocalDateTime& t = when.date_time;
  return fmt::format(fmt::runtime(kPattern), t.year, t.month, t.day, t.hour, t.minute, t.second,
                     when.millisecond);
}

void write_log_timestamp(const LocalTime& when, std::span<char, kLogTimestampSize> out) {
  const LocalDateTime& t = when.date_time;
  // Cuts the output at the span's size and writes no terminating null.
  fmt::format_to_n(out.data(), out.size(), fmt::runtime(kPattern), t.year, t.month, t.day, t.hour,
                   t.minute, t.second, when.millisecond);
}

std::string log_timestamp() {
  return format_log_timestamp(real_clock().local_now());
}

}  // namespace tw
