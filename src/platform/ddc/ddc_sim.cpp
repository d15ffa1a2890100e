#include "platform/ddc/ddc.h"

#include "platform/detail/state.h"

namespace tw::platform {
namespace {

// A physical handle: its monitor's id and its place behind it.
constexpr int kIndexBits = 8;

Error ddc_error() {
  return Error(ErrorCode::kIo,
               "An error occurred while transmitting data to the device on the "
               "I2C bus. (3223725446)");
}

std::optional<std::array<std::uint32_t, 3>>* setting_of(detail::State& s, PhysicalMonitor m,
                                                        DdcSetting setting) {
  const auto it = s.ddc.find(m.handle >> kIndexBits);
  const std::uint64_t index = (m.handle & ((1u << kIndexBits) - 1)) - 1;
  if (it == s.ddc.end() || index >= it->second.size()) return nullptr;
  auto& rec = it->second[index];
  return setting == DdcSetting::kBrightness ? &rec.brightness : &rec.contrast;
}

}  // namespace

Result<std::vector<PhysicalMonitor>> physical_monitors(Monitor monitor) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kPhysicalMonitors)) {
    return std::unexpected(std::move(*e));
  }
  const auto it = s.ddc.find(monitor.id);
  if (it == s.ddc.end() || it->second.empty()) return std::unexpected(ddc_error());
  std::vector<PhysicalMonitor> out;
  for (std::uint64_t i = 0; i < it->second.size(); ++i) {
    out.push_back({(monitor.id << kIndexBits) | (i + 1)});
  }
  return out;
}

void destroy_physical_monitors(std::span<const PhysicalMonitor>) {}

Result<DdcReading> read_ddc_setting(PhysicalMonitor monitor, DdcSetting setting) {
  auto& s = detail::state();
  std::unique_lock lock(s.mutex);
  const auto gate = s.ddc_gate;
  lock.unlock();
  if (gate) gate();
  lock.lock();
  ++s.logs.ddc_reads;
  auto* value = setting_of(s, monitor, setting);
  if (value == nullptr || !*value) return std::unexpected(ddc_error());
  const auto& [minimum, current, maximum] = **value;
  return DdcReading{minimum, current, maximum};
}

Result<void> write_ddc_setting(PhysicalMonitor monitor, DdcSetting setting, std::uint32_t value) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  auto* reading = setting_of(s, monitor, setting);
  const auto it = s.ddc.find(monitor.handle >> kIndexBits);
  const std::uint64_t index = (monitor.handle & ((1u << kIndexBits) - 1)) - 1;
  if (reading == nullptr || !*reading || it->second[index].refuses_writes) {
    return std::unexpected(ddc_error());
  }
  (**reading)[1] = value;
  s.logs.ddc_writes.push_back({monitor.handle, setting == DdcSetting::kContrast, value});
  return {};
}

}  // namespace tw::platform
