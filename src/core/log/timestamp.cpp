#include "core/log/timestamp.h"

#include <fmt/format.h>

namespace tw {

std::string format_log_timestamp(const LocalTime& when) {
  const LocalDateTime& t = when.date_time;
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", t.year, t.month, t.day, t.hour,
                     t.minute, t.second, when.millisecond);
}

std::string log_timestamp() {
  return format_log_timestamp(real_clock().local_now());
}

}  // namespace tw
