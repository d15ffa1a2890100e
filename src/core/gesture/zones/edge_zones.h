// Screen edge and corner zones: the zone masks with their log names and
// label keys, the monitor a point belongs to, the zone under the pointer and
// the test that an edge-started capture is still held in its zone.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tw::zones {

// A monitor rectangle in physical screen pixels; valid when width and
// height are both > 0. Invalid rectangles are ignored everywhere here.
struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  bool operator==(const Rect&) const = default;
};

// Zone masks: edges and the corners made of two adjacent edges.
inline constexpr std::uint8_t kZoneTop = 1;
inline constexpr std::uint8_t kZoneRight = 2;
inline constexpr std::uint8_t kZoneBottom = 4;
inline constexpr std::uint8_t kZoneLeft = 8;
inline constexpr std::uint8_t kZoneTopRight = kZoneTop | kZoneRight;
inline constexpr std::uint8_t kZoneBottomRight = kZoneBottom | kZoneRight;
inline constexpr std::uint8_t kZoneTopLeft = kZoneTop | kZoneLeft;
inline constexpr std::uint8_t kZoneBottomLeft = kZoneBottom | kZoneLeft;

// A zone under the pointer and the monitor it lies on.
struct ZoneHit {
  std::uint8_t mask = 0;
  Rect monitor;

  bool operator==(const ZoneHit&) const = default;
};

// Names a zone mask for log lines ("上边", …); "未知边角" for any other value.
std::string_view zone_log_name(std::uint8_t mask);

// Returns the label translation key of a zone mask ("edge.1", …), or an
// empty view for a value that is not a zone.
std::string_view zone_translation_key(std::uint8_t mask);

// Returns the first valid monitor containing (x, y), else the nearest valid
// one (earlier wins ties), else nothing when no monitor is valid.
std::optional<Rect> monitor_for_point(std::int32_t x, std::int32_t y,
                                      std::span<const Rect> monitors);

// Returns the edge or corner zone at (x, y) on its monitor, counting only
// outer desktop edges (an edge shared with another monitor is not one), or
// nothing. Allocates nothing; runs on every pointer move.
std::optional<ZoneHit> edge_zone_at(std::int32_t x, std::int32_t y, std::span<const Rect> monitors);

// Tells whether the pointer is still in the zone that started the capture:
// `edge_started` is false when no capture runs or a button started it;
// `armed_rect` is the trigger's monitor or, lacking one, the overlay bounds.
// The pointer must be within 1 pixel of every armed edge of `armed_rect`
// and `edge_zone_at` must give a zone holding every armed bit.
bool is_in_armed_zone(bool edge_started, std::uint8_t armed_mask, const Rect& armed_rect,
                      std::span<const Rect> monitors, std::int32_t x, std::int32_t y);

}  // namespace tw::zones
