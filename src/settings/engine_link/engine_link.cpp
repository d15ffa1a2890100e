#include "settings/engine_link/engine_link.h"

#include <cmath>
#include <limits>

#include "core/os/location/environment.h"
#include "win/tray/control_window.h"

namespace tw::settings {
namespace {

namespace p = platform;

constexpr std::uint32_t kSendTimeoutMs = 300;

std::int16_t screen_coordinate(double v) {
  const double r = std::round(v);
  std::int32_t i = 0;
  if (std::isnan(r)) {
    i = 0;
  } else if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    i = std::numeric_limits<std::int32_t>::max();
  } else if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    i = std::numeric_limits<std::int32_t>::min();
  } else {
    i = static_cast<std::int32_t>(r);
  }
  if (i > 32767) return 32767;
  if (i < -32768) return -32768;
  return static_cast<std::int16_t>(i);
}

std::uint64_t field(std::int16_t v) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v));
}

}  // namespace

std::optional<p::bridge::PeerWindow> find_engine_window() {
  auto found = p::bridge::find_window(p::bridge::bridge_folder(location::process_environment()),
                                      win::kControlWindowClass);
  if (!found) return std::nullopt;
  return *found;
}

Result<p::LResult> send_to_engine(p::WParam request, p::LParam lparam) {
  const auto engine = find_engine_window();
  if (!engine) return fail(ErrorCode::kNotFound, "the engine is not running");
  return p::bridge::send_timeout(*engine, win::kSettingsRequestMessage, request, lparam,
                                 {.timeout_ms = kSendTimeoutMs, .abort_if_hung = true});
}

p::LParam pack_recorder_area(const CssRect& area, p::PointI inner, double scale) {
  const double ox = inner.x / scale;
  const double oy = inner.y / scale;
  const std::int16_t left = screen_coordinate((area.x + ox) * scale);
  const std::int16_t top = screen_coordinate((area.y + oy) * scale);
  const std::int16_t right = screen_coordinate((area.x + area.w + ox) * scale);
  const std::int16_t bottom = screen_coordinate((area.y + area.h + oy) * scale);
  return static_cast<p::LParam>(field(left) | field(top) << 16 | field(right) << 32 |
                                field(bottom) << 48);
}

void RecorderArea::send(ShellWindow& window, const AreaRequest& request) {
  // A poisoned lock is still taken: the area is a plain value.
  poisonable_mutex::guard lock(mutex_);
  if (const auto* set = std::get_if<CssRect>(&request)) {
    area_ = *set;
  } else if (std::holds_alternative<ClearArea>(request)) {
    area_.reset();
  }
  p::LParam packed = 0;
  if (area_) {
    auto inner = window.inner_position();
    auto scale = window.scale_factor();
    if (inner && scale) packed = pack_recorder_area(*area_, *inner, *scale);
  }
  if (const auto engine = find_engine_window()) {
    (void)p::bridge::post(*engine, win::kSettingsRequestMessage,
                          static_cast<p::WParam>(win::ControlRequest::kRecorderArea), packed);
  }
}

std::optional<CssRect> RecorderArea::stored() const {
  poisonable_mutex::guard lock(mutex_);
  return area_;
}

}  // namespace tw::settings
