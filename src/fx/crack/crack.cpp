/*
 * Builds a web of cracks once and then shows more or less of it as time passes. The constructor
 * walks jittered rays out from the origin, adds side branches, links neighbouring rays into broken
 * rings and sets up flying chips. Each segment stores how far its two ends lie from the origin,
 * and render compares those distances with one reveal radius to grow or shrink the web. The web
 * depends on t alone, while the chips are advanced by dt and need frames in order.
 */
#include "fx/crack/crack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "fx/canvas/draw.h"
#include "fx/rng/rng.h"

namespace tw::fx {
namespace {

constexpr int kRays = 13;
constexpr int kChips = 26;
constexpr std::array<float, 5> kRingRadii = {26, 62, 115, 190, 290};
// Far beyond any monitor's shape (about 80 steps on 16:9); it only stops a
// walk across an absurdly wide, low canvas, whose float distance would stall.
constexpr int kLongestRay = 4096;

constexpr float kSpread = 0.22f;
constexpr float kRecedeStart = 2.3f;
constexpr float kRecedeEnd = 2.95f;
constexpr float kEnd = 3.1f;

constexpr Rgb kDark{14, 15, 18};
constexpr Rgb kEdge{235, 242, 255};
constexpr Rgb kImpact{235, 240, 248};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGlint{220, 240, 255};
constexpr Rgb kChip{225, 235, 250};

struct RayPoint {
  PointF at;
  float dist;
};

}  // namespace

Crack::Crack(std::int32_t width, std::int32_t height, float origin_x, float origin_y,
             std::uint64_t seed)
    : origin_x_(origin_x), origin_y_(origin_y), scale_(static_cast<float>(height) / 1080.0f) {
  Rng rng(seed);
  const float s = scale_;
  const float reach = static_cast<float>(std::max(width, height)) * 0.62f;
  // Line widths stop shrinking at 0.7, so a canvas 540 high (scale 0.5) still gets readable
  // cracks.
  const float wf = std::max(s, 0.7f);
  const auto dist = [&](PointF p) {
    const float dx = p.x - origin_x_;
    const float dy = p.y - origin_y_;
    return std::sqrt(dx * dx + dy * dy);
  };
  const auto add = [&](PointF a, PointF b, float w) {
    segments_.push_back({a.x, a.y, b.x, b.y, dist(a), dist(b), w});
  };
  const PointF origin{origin_x_, origin_y_};

  std::array<std::vector<RayPoint>, kRays> rays;
  for (int i = 0; i < kRays; ++i) {
    // Each ray owns a slot of about 27.7 degrees and starts at most 0.3 of a slot off, so
    // neighbours start in index order, which the ring links rely on.
    float heading = (static_cast<float>(i) + rng.range(-0.3f, 0.3f)) / kRays * kTwoPi;
    const float length = rng.range(0.45f, 1.0f) * reach;
    auto& points = rays[static_cast<std::size_t>(i)];
    // The origin entry also guarantees that no ray is empty, which nearest needs for its front().
    points.push_back({origin, 0.0f});
    float walked = 0;
    PointF current = origin;
    for (int steps = 0; walked < length && steps < kLongestRay; ++steps) {
      const float a = rng.range(16, 42);
      heading += rng.range(-0.22f, 0.22f);
      // Steps lengthen with the path walked, up to three times: at scale 1, 300 pixels out, a draw
      // of 30 gives a step of 60.
      const float step = std::min(walked / (300.0f * s) + 1.0f, 3.0f) * a * s;
      const PointF next{current.x + step * std::cos(heading), current.y + step * std::sin(heading)};
      add(current, next, std::max(1.9f - walked / (250.0f * s), 0.6f) * wf);
      if (rng.chance(0.16f)) {
        float offset = rng.range(0.35f, 0.8f);
        if (rng.chance(0.5f)) offset = -offset;
        const std::int32_t count = saturating_int(rng.range(2, 5));
        float branch_heading = heading + offset;
        PointF branch = next;
        for (std::int32_t k = 0; k < count; ++k) {
          branch_heading += rng.range(-0.25f, 0.25f);
          const float len = rng.range(14, 34) * s;
          const PointF to{branch.x + len * std::cos(branch_heading),
                          branch.y + len * std::sin(branch_heading)};
          add(branch, to, 0.7f * wf);
          branch = to;
        }
      }
      points.push_back({next, dist(next)});
      walked += step;
      current = next;
    }
  }

  // The point of a ray whose distance is nearest to `u`, the first on a tie.
  const auto nearest = [](const std::vector<RayPoint>& ray, float u) {
    const RayPoint* best = &ray.front();
    for (const RayPoint& p : ray) {
      if (std::abs(p.dist - u) < std::abs(best->dist - u)) best = &p;
    }
    return *best;
  };
  for (const float base : kRingRadii) {
    const float u = rng.range(0.85f, 1.15f) * base * s;
    // A ray too short for this ring offers its tip as the nearest point; the tolerance rejects it.
    // With u = 290 the limit is 145, so a tip at 130 is 160 off and gets no link.
    const float tolerance = u / 2.0f;
    for (int k = 0; k < kRays; ++k) {
      if (rng.chance(0.25f)) continue;
      const RayPoint a = nearest(rays[static_cast<std::size_t>(k)], u);
      // The wrap closes the ring by joining the last ray to the first.
      const RayPoint b = nearest(rays[static_cast<std::size_t>((k + 1) % kRays)], u);
      if (std::abs(a.dist - u) > tolerance || std::abs(b.dist - u) > tolerance) continue;
      const float jx = rng.range(-6, 6);
      const float jy = rng.range(-6, 6);
      const PointF middle{(a.at.x + b.at.x) / 2.0f + jx * s, (a.at.y + b.at.y) / 2.0f + jy * s};
      add(a.at, middle, 0.9f * wf);
      add(middle, b.at, 0.9f * wf);
    }
  }

  // Must follow the last add, since render scales its reveal radius from this maximum.
  for (const CrackSegment& seg : segments_) max_dist_ = std::max({max_dist_, seg.d0, seg.d1});

  chips_.reserve(kChips);
  for (int i = 0; i < kChips; ++i) {
    const float a = rng.range(0, kTwoPi);
    const float speed = rng.range(60, 260) * s;
    Chip chip{.x = origin_x_, .y = origin_y_, .vx = std::cos(a) * speed};
    chip.vy = -120.0f * s + std::sin(a) * speed;
    chip.angle = rng.range(0, 6);
    chip.spin = rng.range(-12, 12);
    chip.size = rng.range(1.5f, 4) * s;
    chips_.push_back(chip);
  }
}

Result<bool> Crack::render(Canvas canvas, float t, float dt) {
  const float s = scale_;
  clear(canvas);

  // The web spreads with a cubic ease-out, holds, then recedes as it fades.
  constexpr float kRecede = kRecedeEnd - kRecedeStart;
  float reveal = max_dist_;
  float fade = 1.0f;
  if (t < kSpread) {
    const float h = 1.0f - t / kSpread;
    // Halfway through the spread h is 0.5, so 0.875 of the full radius already shows.
    reveal = (1.0f - h * h * h) * max_dist_;
  } else if (t >= kRecedeStart) {
    // The cap at 1 matters because frames continue after the recede ends: a negative base with
    // power 1.5 would give NaN.
    reveal *= std::pow(1.0f - std::min((t - kRecedeStart) / kRecede, 1.0f), 1.5f);
  }
  if (t >= kRecedeStart) fade = std::max(0.0f, 1.0f - (t - kRecedeStart) / kRecede);

  blend_glow(canvas, origin_x_, origin_y_, 34.0f * s, kImpact, 0.55f * fade);
  blend_glow(canvas, origin_x_, origin_y_, 14.0f * s, kWhite, 0.7f * fade);

  if (!segments_.empty() && reveal >= 0.5f) {
    const float m = t < kRecedeStart ? 1.0f : 0.9f;
    for (const CrackSegment& seg : segments_) {
      if (reveal < std::min(seg.d0, seg.d1)) continue;
      // Ring links and branches may be stored with their outer end first; swapping the ends makes
      // each segment grow away from the origin.
      const bool forward = seg.d0 <= seg.d1;
      const PointF start = forward ? PointF{seg.x0, seg.y0} : PointF{seg.x1, seg.y1};
      const PointF far = forward ? PointF{seg.x1, seg.y1} : PointF{seg.x0, seg.y0};
      const float near_d = forward ? seg.d0 : seg.d1;
      const float far_d = forward ? seg.d1 : seg.d0;
      float px = far.x - start.x;
      float py = far.y - start.y;
      if (reveal < far_d) {
        // Shows the part within the radius: ends at 100 and 140 with reveal 110 give k = 0.25. The
        // floor of 0.5 avoids dividing by almost zero when both ends are equally far out, as in
        // many ring links.
        const float k = unit_clamp((reveal - near_d) / std::max(far_d - near_d, 0.5f));
        px *= k;
        py *= k;
      }
      if (std::abs(px) + std::abs(py) < 0.5f) continue;
      if (seg.width > 1.2f) {
        stroke_discs(canvas, start.x, start.y, start.x + px, start.y + py, 0.55f * seg.width, kDark,
                     0.75f * m, Blend::kOver);
      } else {
        draw_line(canvas, start.x, start.y, start.x + px, start.y + py, kDark, 0.8f * m,
                  Blend::kOver);
      }
      // A bright line one pixel down and right is added over the dark one, giving the crack a lit
      // edge.
      draw_line(canvas, start.x + 1.0f, start.y + 1.0f, start.x + px + 1.0f, start.y + py + 1.0f,
                kEdge, 0.65f * m, Blend::kAdd);
    }
  }

  if (t >= kRecedeStart && reveal > 2.0f) {
    int glints = 0;
    // Glints sit on segment ends near the shrinking radius. The cap counts glints drawn, not
    // segments tested, and the index in the sine keeps them from pulsing in step.
    for (std::size_t i = 0; i < segments_.size() && glints < 40; ++i) {
      const CrackSegment& seg = segments_[i];
      if (!(std::abs(seg.d1 - reveal) < 10.0f * s)) continue;
      const float pulse = std::sin(static_cast<float>(i) + 40.0f * t) * 0.5f + 0.5f;
      add_glow(canvas, seg.x1, seg.y1, 7.0f * s, kGlint, pulse * 0.7f);
      ++glints;
    }
  }

  for (Chip& chip : chips_) {
    chip.vy += 1400.0f * s * dt;
    chip.x += chip.vx * dt;
    chip.y += chip.vy * dt;
    chip.angle += chip.spin * dt;
    fill_rotated_rect(canvas, chip.x, chip.y, chip.size, 0.6f * chip.size, chip.angle, kChip,
                      0.8f * fade);
  }
  return t < kEnd;
}

}  // namespace tw::fx
