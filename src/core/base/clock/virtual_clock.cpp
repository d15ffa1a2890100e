#include "core/base/clock/virtual_clock.h"

namespace tw {

LocalTime local_time_at(Clock::UtcTime t, std::chrono::minutes offset) {
  using namespace std::chrono;
  const auto local = t + offset;
  const auto day = floor<days>(local);
  const year_month_day ymd{day};
  const hh_mm_ss hms{floor<milliseconds>(local - day)};
  LocalTime out;
  out.date_time.year = static_cast<std::uint16_t>(static_cast<int>(ymd.year()));
  out.date_time.month = static_cast<std::uint8_t>(static_cast<unsigned>(ymd.month()));
  out.date_time.day = static_cast<std::uint8_t>(static_cast<unsigned>(ymd.day()));
  out.date_time.hour = static_cast<std::uint8_t>(hms.hours().count());
  out.date_time.minute = static_cast<std::uint8_t>(hms.minutes().count());
  out.date_time.second = static_cast<std::uint8_t>(hms.seconds().count());
  out.millisecond = static_cast<std::uint16_t>(hms.subseconds().count());
  return out;
}

VirtualClock::VirtualClock(UtcTime utc) : utc_(utc) {}

Clock::SteadyTime VirtualClock::steady_now() {
  std::lock_guard lock(mutex_);
  return steady_;
}

Clock::UtcTime VirtualClock::utc_now() {
  std::lock_guard lock(mutex_);
  return utc_;
}

LocalTime VirtualClock::local_now() {
  std::lock_guard lock(mutex_);
  return local_time_at(utc_, offset_);
}

void VirtualClock::sleep_for(std::chrono::nanoseconds duration) {
  advance(duration);
}

void VirtualClock::wait_until(SteadyTime deadline) {
  std::lock_guard lock(mutex_);
  if (deadline > steady_) {
    utc_ += std::chrono::duration_cast<UtcTime::duration>(deadline - steady_);
    steady_ = deadline;
  }
}

void VirtualClock::advance(std::chrono::nanoseconds duration) {
  if (duration.count() <= 0) return;
  std::lock_guard lock(mutex_);
  steady_ += duration;
  utc_ += std::chrono::duration_cast<UtcTime::duration>(duration);
}

void VirtualClock::set_utc(UtcTime utc) {
  std::lock_guard lock(mutex_);
  utc_ = utc;
}

void VirtualClock::set_local_offset(std::chrono::minutes offset) {
  std::lock_guard lock(mutex_);
  offset_ = offset;
}

}  // namespace tw
