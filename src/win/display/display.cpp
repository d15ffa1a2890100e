#include "win/display/display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "core/base/text/ascii.h"
#include "core/config/i18n/translate.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/notice/notice_queue.h"
#include "platform/ddc/ddc.h"
#include "platform/input/input.h"
#include "platform/monitor/monitor.h"
#include "platform/wmi/wmi.h"
#include "win/input/injection.h"

namespace tw::win {
namespace {

namespace p = platform;

constexpr std::uint64_t kValueNoticeMs = 900;
constexpr std::uint64_t kUnsupportedNoticeMs = 1500;
constexpr std::uint32_t kMaxStep = 50;
constexpr std::int32_t kDefaultBrightnessStep = 10;

struct Outcome {
  bool ok = false;
  std::int32_t value = 0;
};

struct DisplayRequestState {
  bool last_ok = false;
  std::int32_t last_value = 0;
  std::uint64_t requests = 0;
  std::uint64_t served = 0;
  std::int32_t pending_delta = 0;
  bool busy = false;
};

// One table for brightness (key: the monitor) and contrast (its
// complement); entries live for the process.
struct RequestTable {
  std::mutex mutex;
  std::condition_variable passed;
  std::map<std::uint64_t, DisplayRequestState> entries;
};

RequestTable& request_table() {
  static RequestTable table;
  return table;
}

enum class ControlMethod : std::uint8_t { kDdc, kWmi, kUnsupported };

struct MethodCache {
  std::mutex mutex;
  std::map<std::uint64_t, ControlMethod> methods;
};

MethodCache& method_cache() {
  static MethodCache cache;
  return cache;
}

// Halves away from zero, saturating; not a number gives 0.
std::int32_t round_saturated(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::round(v);
  if (r <= std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  if (r >= std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

std::int32_t percent_clamp(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, 100));
}

Outcome ddc_pass(p::Monitor monitor, p::DdcSetting setting, std::int32_t delta) {
  auto physical = p::physical_monitors(monitor);
  if (!physical) return {};
  Outcome out;
  for (const p::PhysicalMonitor pm : *physical) {
    const auto reading = p::read_ddc_setting(pm, setting);
    if (!reading || reading->minimum >= reading->maximum) continue;
    const double range = static_cast<double>(reading->maximum) - reading->minimum;
    const std::int32_t percent =
        round_saturated((static_cast<double>(reading->current) - reading->minimum) / range * 100);
    if (delta == 0) {
      out = {true, percent_clamp(percent)};
      continue;
    }
    const std::int32_t wanted = percent_clamp(std::int64_t{percent} + delta);
    const double raw = std::clamp<double>(std::round(wanted / 100.0 * range), 0,
                                          std::numeric_limits<std::uint32_t>::max());
    const auto value = static_cast<std::uint32_t>(
        std::min<double>(reading->minimum + raw, std::numeric_limits<std::uint32_t>::max()));
    if (p::write_ddc_setting(pm, setting, value)) out = {true, wanted};
  }
  p::destroy_physical_monitors(*physical);
  return out;
}

Outcome wmi_pass(p::Monitor monitor, std::int32_t delta) {
  const auto value = wmi_brightness(monitor, delta);
  return value ? Outcome{true, *value} : Outcome{};
}

std::optional<ControlMethod> cached_method(p::Monitor monitor) {
  auto& cache = method_cache();
  std::lock_guard lock(cache.mutex);
  const auto it = cache.methods.find(monitor.id);
  if (it == cache.methods.end()) return std::nullopt;
  return it->second;
}

Outcome brightness_pass(p::Monitor monitor, std::int32_t delta) {
  if (const auto known = cached_method(monitor)) {
    switch (*known) {
      case ControlMethod::kDdc:
        return ddc_pass(monitor, p::DdcSetting::kBrightness, delta);
      case ControlMethod::kWmi:
        return wmi_pass(monitor, delta);
      case ControlMethod::kUnsupported:
        return {};
    }
  }
  // The first pass for this monitor finds out what drives it.
  Outcome out = ddc_pass(monitor, p::DdcSetting::kBrightness, delta);
  ControlMethod method = ControlMethod::kDdc;
  if (!out.ok) {
    out = wmi_pass(monitor, delta);
    method = out.ok ? ControlMethod::kWmi : ControlMethod::kUnsupported;
  }
  auto& cache = method_cache();
  std::lock_guard lock(cache.mutex);
  cache.methods.emplace(monitor.id, method);
  return out;
}

// Registers the request and waits for a pass that covers it, running the
// pass itself when none is running.
template <typename Pass>
std::optional<std::int32_t> merged_request(std::uint64_t key, std::int32_t delta, Pass pass) {
  auto& table = request_table();
  std::unique_lock lock(table.mutex);
  DisplayRequestState& entry = table.entries[key];
  entry.pending_delta = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.pending_delta) +
                                                  static_cast<std::uint32_t>(delta));
  const std::uint64_t ticket = ++entry.requests;
  for (;;) {
    if (entry.served >= ticket) {
      return entry.last_ok ? std::optional<std::int32_t>(entry.last_value) : std::nullopt;
    }
    if (entry.busy) {
      table.passed.wait(lock);
      continue;
    }
    entry.busy = true;
    const std::int32_t pass_delta = std::exchange(entry.pending_delta, 0);
    const std::uint64_t coverage = entry.requests;
    lock.unlock();
    const Outcome outcome = pass(pass_delta);
    lock.lock();
    entry.busy = false;
    entry.served = coverage;
    entry.last_ok = outcome.ok;
    entry.last_value = outcome.value;
    table.passed.notify_all();
  }
}

p::Monitor monitor_at(std::int32_t x, std::int32_t y) {
  return p::monitor_from_point({x, y});
}

p::Monitor monitor_under_cursor() {
  return p::monitor_from_point(p::cursor_pos());
}

void show_outcome(const std::optional<std::int32_t>& value, std::string_view key,
                  std::string_view unsupported_key) {
  if (value) {
    queue_notice(i18n::translate(key, {{"value", std::to_string(*value)}}), kValueNoticeMs);
    return;
  }
  queue_notice(std::string(i18n::lookup_text(unsupported_key).value_or(unsupported_key)),
               kUnsupportedNoticeMs);
}

struct KeyName {
  std::string_view name;
  std::uint16_t vk;
  bool volume;  // tapped once per two points of the step
};

constexpr std::array<KeyName, 10> kKeys = {{
    {"PLAY", 0xB3, false},
    {"PLAY_PAUSE", 0xB3, false},
    {"MEDIA_PLAY", 0xB3, false},
    {"NEXT", 0xB0, false},
    {"PREVIOUS", 0xB1, false},
    {"MUTE", 0xAD, false},
    {"VOLUME_UP", 0xAF, true},
    {"SOUND_UP", 0xAF, true},
    {"VOLUME_DOWN", 0xAE, true},
    {"SOUND_DOWN", 0xAE, true},
}};

void tap(std::uint16_t vk) {
  (void)send_marked_input(key_input(vk, true));
  (void)send_marked_input(key_input(vk, false));
}

}  // namespace

std::optional<std::int32_t> brightness_request(std::int32_t x, std::int32_t y, std::int32_t delta) {
  const p::Monitor monitor = monitor_at(x, y);
  return merged_request(monitor.id, delta,
                        [monitor](std::int32_t d) { return brightness_pass(monitor, d); });
}

std::optional<std::int32_t> wmi_brightness(p::Monitor monitor, std::int32_t delta) {
  const auto current = p::wmi_brightness(monitor);
  if (!current) return std::nullopt;
  const std::int32_t percent = percent_clamp(std::int64_t{*current} + delta);
  if (delta == 0) return percent;
  if (!p::set_wmi_brightness(monitor, static_cast<std::uint8_t>(percent))) return std::nullopt;
  return percent;
}

void adjust_contrast(std::int8_t delta) {
  const p::Monitor monitor = monitor_under_cursor();
  const auto value = merged_request(~monitor.id, delta, [monitor](std::int32_t d) {
    return ddc_pass(monitor, p::DdcSetting::kContrast, d);
  });
  show_outcome(value, "overlay.contrast", "overlay.contrast_unsupported");
}

Result<void> run_system_key(std::string_view key, std::optional<std::uint32_t> step) {
  const std::string name = text::ascii_upper(key);
  const std::uint32_t limited = std::min(step.value_or(0), kMaxStep);
  if (const auto* entry = std::ranges::find(kKeys, name, &KeyName::name); entry != kKeys.end()) {
    const std::uint32_t taps =
        entry->volume && step ? std::max<std::uint32_t>(1, (limited + 1) / 2) : 1;
    for (std::uint32_t i = 0; i < taps; ++i) tap(entry->vk);
    return {};
  }
  if (name == "BRIGHTNESS_UP" || name == "BRIGHTNESS_DOWN") {
    std::int32_t delta = step ? static_cast<std::int32_t>(limited) : kDefaultBrightnessStep;
    if (name == "BRIGHTNESS_DOWN") delta = -delta;
    const p::PointI at = p::cursor_pos();
    show_outcome(brightness_request(at.x, at.y, delta), "overlay.brightness",
                 "overlay.brightness_unsupported");
    return {};
  }
  log_line(logtext::actions::kUnknownSystemKey, key);
  return {};
}

std::uint64_t display_requests_for_testing(p::Monitor monitor, bool contrast) {
  auto& table = request_table();
  std::lock_guard lock(table.mutex);
  const auto it = table.entries.find(contrast ? ~monitor.id : monitor.id);
  return it == table.entries.end() ? 0 : it->second.requests;
}

void reset_display_for_testing() {
  {
    auto& table = request_table();
    std::lock_guard lock(table.mutex);
    table.entries.clear();
  }
  auto& cache = method_cache();
  std::lock_guard lock(cache.mutex);
  cache.methods.clear();
}

}  // namespace tw::win
