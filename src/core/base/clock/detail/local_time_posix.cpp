#include <ctime>

#include "core/base/clock/detail/local_time.h"

namespace tw::detail {

LocalTime system_local_now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto floor_secs = floor<seconds>(now);
  const std::time_t t = system_clock::to_time_t(floor_secs);
  std::tm tm{};
  localtime_r(&t, &tm);
  LocalTime out;
  out.date_time.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
  out.date_time.month = static_cast<std::uint8_t>(tm.tm_mon + 1);
  out.date_time.day = static_cast<std::uint8_t>(tm.tm_mday);
  out.date_time.hour = static_cast<std::uint8_t>(tm.tm_hour);
  out.date_time.minute = static_cast<std::uint8_t>(tm.tm_min);
  out.date_time.second = static_cast<std::uint8_t>(tm.tm_sec);
  out.millisecond =
      static_cast<std::uint16_t>(duration_cast<milliseconds>(now - floor_secs).count());
  return out;
}

}  // namespace tw::detail
