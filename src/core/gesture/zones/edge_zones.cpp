#include "core/gesture/zones/edge_zones.h"

#include <algorithm>
#include <array>

namespace tw::zones {

namespace {

struct ZoneName {
  std::uint8_t mask;
  std::string_view log_name;
  std::string_view key;
};

constexpr std::array<ZoneName, 8> kZoneNames{{
    {kZoneTop, "上边", "edge.1"},
    {kZoneRight, "右边", "edge.2"},
    {kZoneTopRight, "右上角", "edge.3"},
    {kZoneBottom, "下边", "edge.4"},
    {kZoneBottomRight, "右下角", "edge.6"},
    {kZoneLeft, "左边", "edge.8"},
    {kZoneTopLeft, "左上角", "edge.9"},
    {kZoneBottomLeft, "左下角", "edge.12"},
}};
constexpr std::string_view kUnknownZoneName = "未知边角";

// A corner takes edges closer than this; a lone edge needs to be closer still.
constexpr std::int64_t kCornerReach = 7;
constexpr std::int64_t kEdgeReach = 5;

const ZoneName* find_zone(std::uint8_t mask) {
  auto it = std::ranges::find(kZoneNames, mask, &ZoneName::mask);
  return it == kZoneNames.end() ? nullptr : &*it;
}

// A squared distance reaches about 2^66 between points at the i32 extremes
// and a far monitor edge, past what 64 bits hold.
__extension__ using Wide = __int128;

bool is_valid(const Rect& r) {
  return r.width > 0 && r.height > 0;
}

// All sums in 64 bits: x + width overflows 32 bits near the limits.
std::int64_t last_column(const Rect& r) {
  return std::int64_t{r.x} + r.width - 1;
}
std::int64_t last_row(const Rect& r) {
  return std::int64_t{r.y} + r.height - 1;
}

bool contains(const Rect& r, std::int64_t px, std::int64_t py) {
  return is_valid(r) && r.x <= px && px <= last_column(r) && r.y <= py && py <= last_row(r);
}

bool any_contains(std::span<const Rect> monitors, std::int64_t px, std::int64_t py) {
  return std::ranges::any_of(monitors, [&](const Rect& r) { return contains(r, px, py); });
}

// One edge of a monitor: its mask bit, the pointer's distance inside from it
// (negative outside) and the probe point just beyond it.
struct Edge {
  std::uint8_t mask;
  std::int64_t distance;
  std::int64_t probe_x;
  std::int64_t probe_y;
};

// The four edges in the order the edge rule prefers them on equal distance.
std::array<Edge, 4> edges_of(const Rect& r, std::int64_t px, std::int64_t py) {
  const std::int64_t cx = std::clamp<std::int64_t>(px, r.x, last_column(r));
  const std::int64_t cy = std::clamp<std::int64_t>(py, r.y, last_row(r));
  return {{
      {kZoneTop, py - r.y, cx, std::int64_t{r.y} - 1},
      {kZoneBottom, last_row(r) - py, cx, last_row(r) + 1},
      {kZoneLeft, px - r.x, std::int64_t{r.x} - 1, cy},
      {kZoneRight, last_column(r) - px, last_column(r) + 1, cy},
  }};
}

}  // namespace

std::string_view zone_log_name(std::uint8_t mask) {
  const ZoneName* zone = find_zone(mask);
  return zone ? zone->log_name : kUnknownZoneName;
}

std::string_view zone_translation_key(std::uint8_t mask) {
  const ZoneName* zone = find_zone(mask);
  return zone ? zone->key : std::string_view{};
}

std::optional<Rect> monitor_for_point(std::int32_t x, std::int32_t y,
                                      std::span<const Rect> monitors) {
  const Rect* nearest = nullptr;
  Wide nearest_distance = 0;
  for (const Rect& r : monitors) {
    if (!is_valid(r)) continue;
    if (contains(r, x, y)) return r;
    const Wide dx = x - std::clamp<std::int64_t>(x, r.x, last_column(r));
    const Wide dy = y - std::clamp<std::int64_t>(y, r.y, last_row(r));
    const Wide d = dx * dx + dy * dy;
    if (nearest == nullptr || d < nearest_distance) {
      nearest = &r;
      nearest_distance = d;
    }
  }
  if (nearest == nullptr) return std::nullopt;
  return *nearest;
}

std::optional<ZoneHit> edge_zone_at(std::int32_t x, std::int32_t y,
                                    std::span<const Rect> monitors) {
  const std::optional<Rect> monitor = monitor_for_point(x, y, monitors);
  if (!monitor) return std::nullopt;
  const std::array<Edge, 4> edges = edges_of(*monitor, x, y);

  // Probe only edges near enough to count; a shared edge is not an outer one.
  std::array<bool, 4> outer{};
  for (std::size_t i = 0; i < edges.size(); ++i) {
    outer[i] = edges[i].distance < kCornerReach &&
               !any_contains(monitors, edges[i].probe_x, edges[i].probe_y);
  }

  std::uint8_t corner = 0;
  int close = 0;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (outer[i]) {
      corner = static_cast<std::uint8_t>(corner | edges[i].mask);
      ++close;
    }
  }
  // Opposite edges (5, 10) of a very thin monitor are no corner.
  if (close == 2 && corner != (kZoneTop | kZoneBottom) && corner != (kZoneLeft | kZoneRight)) {
    return ZoneHit{corner, *monitor};
  }

  const Edge* best = nullptr;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (!outer[i] || edges[i].distance >= kEdgeReach) continue;
    if (best == nullptr || edges[i].distance < best->distance) best = &edges[i];
  }
  if (best == nullptr) return std::nullopt;
  return ZoneHit{best->mask, *monitor};
}

bool is_in_armed_zone(bool edge_started, std::uint8_t armed_mask, const Rect& armed_rect,
                      std::span<const Rect> monitors, std::int32_t x, std::int32_t y) {
  if (!edge_started || !is_valid(armed_rect)) return false;
  std::int64_t farthest = 0;
  for (const Edge& edge : edges_of(armed_rect, x, y)) {
    if (armed_mask & edge.mask) farthest = std::max(farthest, edge.distance);
  }
  if (farthest >= 2) return false;
  const std::optional<ZoneHit> hit = edge_zone_at(x, y, monitors);
  return hit && (hit->mask & armed_mask) == armed_mask;
}

}  // namespace tw::zones
