#include "platform/wmi/wmi.h"

#include <algorithm>

#include "platform/detail/state.h"

namespace tw::platform {
namespace {

// The instance named after the monitor's device, or null.
sim::WmiInstance* instance_of(detail::State& s, Monitor monitor) {
  const auto m = s.monitors.find(monitor.id);
  if (m == s.monitors.end()) return nullptr;
  const auto it = std::ranges::find(s.wmi, m->second.device, &sim::WmiInstance::instance_name);
  return it == s.wmi.end() ? nullptr : &*it;
}

}  // namespace

Result<std::uint32_t> wmi_brightness(Monitor monitor) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kWmi)) return std::unexpected(std::move(*e));
  ++s.logs.wmi_reads;
  auto* instance = instance_of(s, monitor);
  if (instance == nullptr) return fail(ErrorCode::kNotFound, "no WmiMonitorBrightness instance");
  return instance->current;
}

Result<void> set_wmi_brightness(Monitor monitor, std::uint8_t percent) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kWmi)) return std::unexpected(std::move(*e));
  auto* instance = instance_of(s, monitor);
  if (instance == nullptr) return fail(ErrorCode::kNotFound, "no WmiMonitorBrightness instance");
  instance->current = percent;
  s.logs.wmi_writes.push_back({instance->instance_name, percent});
  return {};
}

}  // namespace tw::platform
