#include <windows.h>

#include "core/base/clock/detail/local_time.h"

namespace tw::detail {

LocalTime system_local_now() {
  SYSTEMTIME st{};
  ::GetLocalTime(&st);
  LocalTime out;
  out.date_time.year = st.wYear;
  out.date_time.month = static_cast<std::uint8_t>(st.wMonth);
  out.date_time.day = static_cast<std::uint8_t>(st.wDay);
  out.date_time.hour = static_cast<std::uint8_t>(st.wHour);
  out.date_time.minute = static_cast<std::uint8_t>(st.wMinute);
  out.date_time.second = static_cast<std::uint8_t>(st.wSecond);
  out.millisecond = st.wMilliseconds;
  return out;
}

}  // namespace tw::detail
