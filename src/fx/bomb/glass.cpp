// The bomb's glass: the crack web and its shards, built once, and each
// frame's projection, depth sort and banded drawing.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "fx/bands/bands.h"
#include "fx/bomb/bomb.h"

namespace tw::fx {
namespace {

// Builds a web of cracks around the blast, cuts it into triangles and gives each its random
// motion; from then on every frame is worked out from t alone. prepare_glass must run first in a
// frame: it stores the shake and either the projected, sorted shards or the crack lines' strength.
// The const drawing methods then only read that state, so several bands can use them at once. With
// a capture, the shards' pictures are filled first and their edges drawn over them; without one
// only the crack lines appear.
constexpr int kSpokes = 20;
constexpr int kRings = 10;
// A unit vector pointing up, left and towards the viewer. Its length must stay 1, since the
// shading uses plain dot products with it.
constexpr float kLightX = -0.3495459f;
constexpr float kLightY = -0.5492864f;
constexpr float kLightZ = 0.75901395f;

constexpr Rgb kEdgeDark{6, 6, 8};
constexpr Rgb kCrackDark{8, 8, 10};
constexpr Rgb kCrackLight{225, 235, 255};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
};

Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// `v` turned by `phi` about the unit axis `k` (Rodrigues).
Vec3 turn(Vec3 v, Vec3 k, float c, float s) {
  // The cosine and sine come from the caller, so one pair serves all three corners and the normal
  // of a shard.
  const Vec3 kv = cross(k, v);
  const float along = dot(k, v) * (1.0f - c);
  return {v.x * c + kv.x * s + k.x * along, v.y * c + kv.y * s + k.y * along,
          v.z * c + kv.z * s + k.z * along};
}

// A unit vector along (x, y, z); straight at the viewer for a zero one.
std::array<float, 3> normalised(float x, float y, float z) {
  const float len = std::sqrt(x * x + y * y + z * z);
  // Written as a negation so that a NaN length takes this branch too.
  if (!(len > 0.0f)) return {0.0f, 0.0f, 1.0f};
  return {x / len, y / len, z / len};
}

float distance(PointF a, PointF b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The IEEE total order of floats as signed integers: negative values
// reversed, NaNs at the ends.
std::int32_t total_order_key(float v) {
  const auto bits = std::bit_cast<std::int32_t>(v);
  // For a negative value the mask is 0x7FFFFFFF, which flips every bit but the sign; for others it
  // is 0. So -2.0 becomes 0xBFFFFFFF and -1.0 becomes 0xC07FFFFF, which order correctly as signed
  // integers, and -0.0 lands just below 0.0.
  return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
}

}  // namespace

// Appends to shards_, so it is meant to run once, after stage_ and reach_ are set. The order of
// the random draws is part of the result: moving one changes all shards after it for the same
// seed.
void Bomb::build_glass() {
  const BombStage& st = stage_;
  const PointF blast{st.cx, st.cy};
  const float big_r = reach_;
  std::array<float, kSpokes> theta{};
  for (int i = 0; i < kSpokes; ++i) {
    // Each spoke strays up to 0.35 of the 18 degree step either way, so neighbouring values of
    // theta stay at least 5.4 degrees apart.
    theta[static_cast<std::size_t>(i)] =
        (static_cast<float>(i) + 0.7f * rng_.next_f32() - 0.35f) / kSpokes * kTwoPi;
  }
  std::array<std::array<PointF, kSpokes>, kRings> web{};
  // Ring 0 stays collapsed on the blast point, as the loop below starts at ring 1.
  for (auto& ring : web) ring.fill(blast);
  for (int j = 1; j < kRings; ++j) {
    const float f = static_cast<float>(j) / 9.0f;
    for (int i = 0; i < kSpokes; ++i) {
      float radius = big_r;
      float r = 0;
      // The outermost ring lies exactly at the reach and so takes one random number per point, not
      // two.
      if (j == kRings - 1) {
        r = rng_.next_f32();
      } else {
        const float r1 = rng_.next_f32();
        r = rng_.next_f32();
        // The power crowds the rings towards the blast: ring 3 has f = 1/3 and lies between about
        // 0.14 and 0.20 of the reach.
        radius = (0.82f + 0.36f * r1) * std::pow(f, 1.6f) * big_r;
      }
      const float angle = theta[static_cast<std::size_t>(i)] + (0.16f * r - 0.08f) * f;
      web[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = {
          blast.x + radius * std::cos(angle), blast.y + radius * std::sin(angle)};
    }
  }

  const float s = st.scale;
  for (int k = 0; k + 1 < kRings; ++k) {
    const auto& inner = web[static_cast<std::size_t>(k)];
    const auto& outer = web[static_cast<std::size_t>(k + 1)];
    for (int m = 0; m < kSpokes; ++m) {
      const auto a = static_cast<std::size_t>(m);
      // Wraps round, so spoke 19 pairs with spoke 0 and closes the ring.
      const auto b = static_cast<std::size_t>((m + 1) % kSpokes);
      const std::array<std::array<PointF, 3>, 2> triangles = {
          {{inner[a], inner[b], outer[b]}, {inner[a], outer[b], outer[a]}}};
      for (const auto& tri : triangles) {
        const float doubled = std::abs((tri[1].x - tri[0].x) * (tri[2].y - tri[0].y) -
                                       (tri[1].y - tri[0].y) * (tri[2].x - tri[0].x));
        // Drops triangles under 2 square pixels, NaN ones, and those of the innermost ring whose
        // two inner corners coincide. It comes before the draws below, so a dropped triangle uses
        // no random numbers.
        if (!(doubled >= 4.0f)) continue;
        Shard sh;
        sh.corners = tri;
        sh.centre = {(tri[0].x + tri[1].x + tri[2].x) / 3.0f,
                     (tri[0].y + tri[1].y + tri[2].y) / 3.0f};
        // At least 1, so the direction u can be divided by it even for a centre on the blast.
        const float d = std::max(distance(sh.centre, blast), 1.0f);
        if (d < 0.13f * big_r) continue;
        const PointF u{(sh.centre.x - blast.x) / d, (sh.centre.y - blast.y) / d};
        const float o = std::min(d / big_r, 1.0f);
        const auto [r1, r2, r3, r4, r5, r6, r7] = rng_.next_f32s<7>();
        const float sign = r5 < 0.5f ? -1.0f : 1.0f;
        // Outer shards hang cracked before dropping: at o = 0.42 they let go between 2.2 and 2.65
        // s, at o = 1 between about 2.9 and 3.35 s. Inner ones fly off at 1.85 to 1.9 s, faster
        // the nearer they are to the blast.
        if (o >= 0.42f) {
          sh.vx = (180.0f * r1 + 40.0f) * u.x * s;
          sh.vy = (100.0f * r2 + 20.0f) * u.y * s - 160.0f * r3 * s;
          sh.spin = sign * (3.0f * r4 + 1.5f);
          const float r8 = rng_.next_f32();
          sh.axis = normalised(2.0f * r6 - 1.0f, 2.0f * r7 - 1.0f, 0.6f * r8 - 0.3f);
          sh.vz = (200.0f * rng_.next_f32() - 60.0f) * s;
          sh.release = 2.2f + 1.2f * (o - 0.42f) + 0.45f * rng_.next_f32();
          sh.hanging = true;
        } else {
          const float w = (1.25f - o) * (800.0f * r1 + 900.0f) * s;
          sh.vx = (160.0f * r2 - 80.0f) * s + u.x * w;
          sh.vy = u.y * w - (300.0f * r3 + 100.0f) * s;
          sh.spin = sign * (7.0f * r4 + 5.0f);
          const float r8 = rng_.next_f32();
          sh.axis = normalised(2.0f * r6 - 1.0f, 2.0f * r7 - 1.0f, 0.8f * r8 - 0.4f);
          sh.vz = (1.0f - o) * (850.0f * rng_.next_f32() + 250.0f) * s;
          sh.release = 1.85f + 0.12f * o;
          sh.hanging = false;
        }
        shards_.push_back(sh);
      }
    }
  }
  // A frame projects each shard at most once, so this room is enough for all frames.
  projected_.reserve(shards_.size());
}

std::optional<ProjectedShard> project_shard(const Shard& sh, const BombStage& st, float t, float sx,
                                            float sy) {
  // Zero until release, which leaves a waiting shard unturned, at depth 0 and moved by the shake
  // alone.
  const float w = std::max(t - sh.release, 0.0f);
  const float phi = sh.spin * w;
  const float c = std::cos(phi);
  const float s = std::sin(phi);
  const Vec3 k{sh.axis[0], sh.axis[1], sh.axis[2]};
  const auto width = static_cast<float>(st.width);
  const auto height = static_cast<float>(st.height);
  const float focal = 1.4f * height;
  const float drop = w > 0.0f ? 1100.0f * st.scale * w * w : 0.0f;
  ProjectedShard p;
  std::array<float, 3> z{};
  for (std::size_t i = 0; i < 3; ++i) {
    const Vec3 r =
        turn({sh.corners[i].x - sh.centre.x, sh.corners[i].y - sh.centre.y, 0.0f}, k, c, s);
    const float x = r.x + sh.centre.x + sh.vx * w + sx;
    const float y = r.y + sh.centre.y + sh.vy * w + drop + sy;
    z[i] = r.z + sh.vz * w;
    // Keeps the divisor below at 0.15 of focal or more, so the enlargement stays under about 6.7
    // times and never flips sign.
    if (z[i] > 0.85f * focal) return std::nullopt;
    const float factor = focal / (focal - z[i]);
    p.corners[i] = {(x - width / 2.0f) * factor + width / 2.0f,
                    (y - height / 2.0f) * factor + height / 2.0f};
  }
  const auto all = [&p](auto test) {
    return test(p.corners[0]) && test(p.corners[1]) && test(p.corners[2]);
  };
  // Rejected only when all three corners lie past the same side; a shard that straddles an edge is
  // kept. The 4 pixel margin leaves room for edge lines, which are also drawn one pixel off the
  // corners.
  if (all([&](PointF q) { return q.y > height + 4.0f; }) ||
      all([](PointF q) { return q.y < -4.0f; }) ||
      all([&](PointF q) { return q.x > width + 4.0f; }) ||
      all([](PointF q) { return q.x < -4.0f; })) {
    return std::nullopt;
  }
  Vec3 n = turn({0.0f, 0.0f, 1.0f}, k, c, s);
  const Vec3 light{kLightX, kLightY, kLightZ};
  const auto diffuse = [](float d) {
    // Scaled so that a pane facing the viewer squarely gets 0.7 + 0.3 = 1 and shows the capture
    // unchanged. Turned away from the light it falls to 0.3, and towards it stops at 1.12.
    return std::min(std::max(d, 0.0f) * 0.7f / kLightZ + 0.3f, 1.12f);
  };
  if (n.z >= 0.0f) {
    p.shade = diffuse(dot(n, light));
  } else {
    p.shade = 0.55f * diffuse(-dot(n, light));
    // The back face is lit as a front one but dimmer, and flipping the normal lets the gloss below
    // work for either side.
    n = {-n.x, -n.y, -n.z};
  }
  // The dot product of the light with the view direction mirrored in the pane. The 30th power
  // makes the glint narrow: e = 0.98 gives a gloss of about 0.46, a pane at rest almost none.
  const float e = std::max((2.0f * n.z * n.z - 1.0f) * kLightZ - 2.0f * n.z * n.y * -kLightY -
                               2.0f * n.z * n.x * -kLightX,
                           0.0f);
  p.gloss = w > 0.0f ? 0.85f * std::pow(e, 30.0f) : 0.0f;
  p.depth = (z[0] + z[1] + z[2]) / 3.0f;
  p.waiting = t <= sh.release;
  // The resting corners, so a flying shard keeps the piece of screen it was cut from.
  p.uv = sh.corners;
  return p;
}

void sort_by_depth(std::vector<ProjectedShard>& shards) {
  // Integer keys keep the ordering valid even with NaN depths, which a plain float comparison
  // would not. Waiting shards all have depth 0 and, the sort being stable, keep their order in
  // shards_.
  std::ranges::stable_sort(shards, [](const ProjectedShard& a, const ProjectedShard& b) {
    return total_order_key(a.depth) < total_order_key(b.depth);
  });
}

void Bomb::prepare_glass(float t, float sx, float sy) {
  glass_shift_ = {sx, sy};
  projected_.clear();
  if (!capture_) {
    // Full until 3.05 s, half at 3.45 s and gone at 3.85 s.
    crack_strength_ = std::clamp(1.0f - (t - kBombBlast - 1.2f) / 0.8f, 0.0f, 1.0f);
    return;
  }
  for (const Shard& sh : shards_) {
    if (auto p = project_shard(sh, stage_, t, sx, sy)) projected_.push_back(*p);
  }
  sort_by_depth(projected_);
}

// Every band draws its rows of everything below in order, so each pixel
// sees the lines and triangles in the order one pass would draw them.
void Bomb::glass_rows(Canvas rows, std::int32_t first_row) const {
  if (capture_) {
    std::vector<std::uint8_t> covered(rows.pixels.size(), 0);
    glass_shards(rows, first_row, covered);
  }
  glass_lines(rows, first_row);
}

void Bomb::glass_shards(Canvas rows, std::int32_t first_row,
                        std::span<std::uint8_t> covered) const {
  if (!capture_) return;
  const Band band{first_row, first_row + rows.height, first_row};
  const Texture picture{*capture_, stage_.width, stage_.height};
  // Nearest first, each pixel taking its texel once: the shards replace
  // what they cover, so the last drawn of the sorted list shows.
  for (auto p = projected_.rbegin(); p != projected_.rend(); ++p) {
    // `covered` carries what nearer shards have taken, so the reverse order must stay as long as
    // the mask is used.
    fill_textured_triangle(rows, p->corners, p->uv, picture, p->shade, p->gloss, band, covered);
  }
}

void Bomb::glass_lines(Canvas rows, std::int32_t first_row) const {
  const Band band{first_row, first_row + rows.height, first_row};
  // Needed for the crack lines only; projected corners already include the shake.
  const auto [sx, sy] = glass_shift_;
  if (!capture_) {
    const float u = crack_strength_;
    if (!(u > 0.0f)) return;
    for (const Shard& sh : shards_) {
      if (!sh.hanging) continue;
      for (std::size_t i = 0; i < 3; ++i) {
        const PointF a = sh.corners[i];
        const PointF b = sh.corners[(i + 1) % 3];
        draw_line(rows, a.x + sx, a.y + sy, b.x + sx, b.y + sy, kCrackDark, 0.75f * u, Blend::kOver,
                  band);
        // A light line one pixel down and right of the dark one gives the crack a bevelled look.
        draw_line(rows, a.x + sx + 1.0f, a.y + sy + 1.0f, b.x + sx + 1.0f, b.y + sy + 1.0f,
                  kCrackLight, 0.6f * u, Blend::kAdd, band);
      }
    }
    return;
  }
  const PointF blast{stage_.cx, stage_.cy};
  for (const ProjectedShard& p : projected_) {
    // Loose shards get brighter edges as they glint, from 0.5 up to 1.35. Only the dark line's
    // opacity is capped at 1 before scaling.
    const float a = p.waiting ? 1.0f : p.gloss + 0.5f;
    for (std::size_t i = 0; i < 3; ++i) {
      const PointF from = p.corners[i];
      const PointF to = p.corners[(i + 1) % 3];
      draw_line(rows, from.x, from.y, to.x, to.y, kEdgeDark, std::min(a, 1.0f) * 0.7f, Blend::kOver,
                band);
      const PointF mid{(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f};
      // 1 at the blast and 0 at the reach: edges shift from orange (255, 170, 80) near the fire to
      // bluish white (220, 235, 255) far away.
      const float q = std::clamp(1.0f - distance(mid, blast) / reach_, 0.0f, 1.0f);
      draw_line(rows, from.x + 1.0f, from.y + 1.0f, to.x + 1.0f, to.y + 1.0f,
                {220.0f + 35.0f * q, 235.0f - 65.0f * q, 255.0f - 175.0f * q}, 0.6f * a,
                Blend::kAdd, band);
    }
  }
}

Result<void> Bomb::draw_glass(Canvas canvas, float t, float sx, float sy) {
  prepare_glass(t, sx, sy);
  // Faded cracks leave the canvas untouched, so no bands are started for them.
  if (!capture_ && !(crack_strength_ > 0.0f)) return {};
  return pass_result(for_each_canvas_band(
      canvas, [&](Canvas rows, std::int32_t first_row) { glass_rows(rows, first_row); },
      workers()));
}

}  // namespace tw::fx
