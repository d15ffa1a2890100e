/*
 * Plays a bomb that is thrown in, bounces, rolls to the origin and swells, then hands over to the
 * explosion at kBombBlast. The pose is computed afresh from the time alone, and the shadow, body,
 * collar and fuse are painted from it in that order, later parts over earlier ones. Fuse sparks
 * are the exception: they live in the object from frame to frame, so they depend on dt and on
 * frames arriving in sequence. The constructor fixes the stage and reach before building what the
 * explosion draws with.
 */
#include "fx/bomb/bomb.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <utility>

#include "fx/bands/bands.h"

namespace tw::fx {
namespace {

// Seconds at which flight turns into roll. Both branches of bomb_pose agree here on position and
// on 1.7 turns of spin, so the bomb doesn't jump.
constexpr float kLanded = 0.62f;
// make_layer also divides by a literal 4, so the two must change together.
constexpr float kGlowCells = 4;
constexpr std::int32_t kFusePoints = 40;

constexpr Rgb kShadow{0, 0, 0};
constexpr Rgb kSparkGlow{255, 150, 50};
constexpr Rgb kSparkCore{255, 250, 220};
constexpr Rgb kFuseSpark{255, 215, 120};

float lerp(float a, float b, float k) {
  return a + (b - a) * k;
}

// Starts at p0 and ends at p2; p1 only pulls the curve towards itself.
float bezier(float p0, float p1, float p2, float h) {
  const float g = 1.0f - h;
  return g * g * p0 + 2.0f * g * h * p1 + h * h * p2;
}

// The pixels [lo, hi] of one axis around a box, bounds truncated and
// clipped to [0, extent).
std::pair<std::int32_t, std::int32_t> span_of(float lo, float hi, std::int32_t extent) {
  // A box a pixel or more off the canvas gives lo > hi, so the callers' loops run zero times.
  return {std::max(saturating_int(lo), 0), std::min(saturating_int(hi), extent - 1)};
}

// Point `i` of the fuse, from the collar (0) to the burning tip (40).
PointF fuse_point(const BombPose& p, float burn, std::int32_t i) {
  // Burning shrinks the whole parameter range instead of dropping points, so index 40 is the tip
  // at any burn.
  const float b = static_cast<float>(i) / kFusePoints * burn;
  const float u = (0.5f + 0.62f * b) * p.radius * p.sx;
  const float v = (0.16f * b * std::sin(6.5f * b) - (1.12f + 0.7f * b)) * p.radius * p.sy;
  const float c = std::cos(p.angle);
  const float s = std::sin(p.angle);
  // The offset is squashed first and rotated after, then hung on the body's centre, which keeps
  // the fuse attached through bounces and spin.
  return {p.x + u * c - v * s, p.yc + u * s + v * c};
}

GlowLayer make_layer(std::int32_t width, std::int32_t height) {
  GlowLayer layer;
  layer.factor = static_cast<std::int32_t>(kGlowCells);
  // Division drops up to three pixels; the two extra cells cover them with room to spare. A width
  // of 10 gives 4 cells, enough for 16 pixels.
  layer.width = width / 4 + 2;
  layer.height = height / 4 + 2;
  layer.cells.assign(
      static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height) * 4, 0.0f);
  return layer;
}

}  // namespace

BombPose bomb_pose(const BombStage& st, float t) {
  const float s = st.scale;
  const auto w = static_cast<float>(st.width);
  const auto h = static_cast<float>(st.height);
  // The bomb enters from the edge nearer the origin; side mirrors the path, roll and spin.
  const float side = st.cx <= w / 2.0f ? 1.0f : -1.0f;
  const float r0 = 50.0f * s;
  const float roll = 70.0f * s * side;
  BombPose p;
  float y = 0;
  float spin = 0;
  float grow = 1;
  float squash = 0;
  if (t < kLanded) {
    const float k = t / kLanded;
    // Starts 90 scaled pixels outside the edge, so the body of radius 50 is wholly hidden.
    const float x0 = side > 0 ? -90.0f * s : w + 90.0f * s;
    const float x1 = st.cx - roll;
    p.x = bezier(x0, (x0 + x1) / 2.0f, x1, k);
    // The control point sits 0.55 of the height above the higher of start and target, but no
    // higher than 0.15 above the canvas. With h = 1000, cy = 500 gives -50, and cy = 300 would
    // give -250 but stops at -150.
    const float top = std::max(std::min(st.cy, 0.92f * h) - 0.55f * h, -0.15f * h);
    y = bezier(0.92f * h, top, st.cy, k);
    // Negative early in the flight when the origin lies above the starting height.
    p.lift = st.cy - y;
    grow = 1.0f + 0.35f * std::sin(kPi * k);
    spin = side * kTwoPi * 1.7f * k;
  } else {
    // Runs 0 to 1 from 0.62 s to 1.07 s, then holds at 1 so the bomb rests on the origin.
    const float q = std::min((t - kLanded) / 0.45f, 1.0f);
    const float e = 1.0f - (1.0f - q) * (1.0f - q);
    p.x = st.cx - roll + roll * e;
    // 1.4 radians is the roll of 70 over the radius of 50, so the total turn matches rolling
    // without slipping.
    spin = side * (1.4f * e + 1.7f * kTwoPi);
    float hop = 0;
    if (q < 0.6f) {
      hop = 34.0f * s * std::sin(kPi * q / 0.6f);
      // Squash is greatest at the moment of impact and gone 12% into the hop; later landings start
      // at 0.6 and 0.3 of it.
      squash = std::max(1.0f - (q / 0.6f) / 0.12f, 0.0f);
    } else if (q < 0.9f) {
      const float k = (q - 0.6f) / 0.3f;
      hop = 10.0f * s * std::sin(kPi * k);
      squash = 0.6f * std::max(1.0f - k / 0.15f, 0.0f);
    } else {
      squash = 0.3f * std::max(1.0f - (q - 0.9f) / 0.1f, 0.0f);
    }
    squash *= 0.16f;
    p.sx = 1.0f + squash;
    p.sy = 1.0f - squash;
    y = st.cy - hop;
    p.lift = hop;
  }
  // w1 brings in the swelling from 1.57 s to 1.85 s; w2 brings in the resting sway once the roll
  // ends at 1.07 s.
  const float w1 = std::clamp((t - 1.57f) / 0.28f, 0.0f, 1.0f);
  const float w2 = std::clamp((t - 1.07f) / 0.15f, 0.0f, 1.0f);
  p.size = (1.0f + 0.03f * w1 * std::sin(70.0f * t)) * (1.0f + 0.2f * w1 * w1) * grow;
  p.radius = r0 * p.size;
  // Lowering the centre by what the squash takes off the height keeps the underside at y + radius,
  // so the bomb flattens onto the ground.
  p.yc = y + squash * p.radius;
  // The slow sway gives way to a fast shake as w1 rises.
  p.angle = spin + (1.0f - w1) * w2 * 0.08f * std::sin(7.0f * t) + 0.06f * w1 * std::sin(55.0f * t);
  p.heat = (0.55f + 0.45f * std::abs(std::sin(38.0f * t))) * w1;
  p.flicker = t > 0.0f ? 0.75f + 0.25f * std::sin(63.0f * t) * std::cos(23.0f * t) : 0.0f;
  return p;
}

Bomb::Bomb(std::int32_t width, std::int32_t height, float origin_x, float origin_y,
           std::optional<std::vector<std::uint32_t>> capture, std::uint64_t seed,
           std::int32_t workers)
    : capture_(std::move(capture)), rng_(seed), workers_(workers) {
  assert(width >= 1 && height >= 1);
  // Checks the member, since the parameter has already been moved from.
  assert(!capture_ ||
         capture_->size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  stage_ = {width, height, origin_x, origin_y, static_cast<float>(height) / 1080.0f};
  reach_ = 1.08f * farthest_corner(width, height, origin_x, origin_y);
  // NaN from an unusable origin would leave the glass and glow nowhere.
  if (!(reach_ >= 1.0f)) reach_ = 1.0f;
  build_glass();
  build_backdrop();
  smoke_layer_ = make_layer(width, height);
  fire_layer_ = make_layer(width, height);
  layer_columns_ = layer_columns(fire_layer_, width);
}

std::int32_t Bomb::workers() const {
  return workers_ > 0 ? workers_ : worker_count();
}

// Draws random numbers and ages the sparks, so a second call with the same t doesn't repeat the
// picture.
void Bomb::draw_thrown(Canvas canvas, float t, float dt) {
  const BombStage& st = stage_;
  const float s = st.scale;
  const float r0 = 50.0f * s;
  const BombPose p = bomb_pose(st, t);
  const float rb = p.radius;
  clear(canvas);

  const float u = unit_clamp(p.lift / (0.5f * static_cast<float>(st.height)));
  // Height widens the shadow and thins it: from 0.1 opacity per blob on the ground to 0.02 at full
  // lift.
  const float spread = (1.0f + 0.6f * u) * r0;
  for (int i = -3; i <= 3; ++i) {
    blend_glow(canvas, p.x + 10.0f * s + 0.22f * static_cast<float>(i) * spread, st.cy + 1.02f * r0,
               0.55f * spread, kShadow, 0.1f * (1.0f - 0.8f * u));
  }

  const float burn = 1.0f - 0.85f * std::min(t / kBombBlast, 1.0f);
  const PointF tip = fuse_point(p, burn, kFusePoints);

  // The body: a lit sphere with grain, gloss, rim light and the spark's glow.
  {
    const float reach = std::max(p.sx, p.sy) * rb + 1.0f;
    const auto [x0, x1] = span_of(p.x - reach, p.x + reach, st.width);
    const auto [y0, y1] = span_of(p.yc - reach, p.yc + reach, st.height);
    // The tip in body radii, the same units as nx and ny, so the spark can light the surface.
    const float tx = (tip.x - p.x) / rb;
    const float ty = (tip.y - p.yc) / rb;
    for (std::int32_t row = y0; row <= y1; ++row) {
      const float ny = (static_cast<float>(row) + 0.5f - p.yc) / (p.sy * rb);
      for (std::int32_t col = x0; col <= x1; ++col) {
        const float nx = (static_cast<float>(col) + 0.5f - p.x) / (p.sx * rb);
        const float sq = nx * nx + ny * ny;
        // Leaves room for the soft edge: at rb = 50 the cut is at 1.04, while coverage reaches
        // zero near 1.02. The negated test also skips NaN.
        if (!(sq < 1.0f + 2.0f / rb)) continue;
        const float c = std::clamp(rb * (1.0f - std::sqrt(sq)) + 0.5f, 0.0f, 1.0f);
        const float nz = std::sqrt(std::max(1.0f - sq, 0.0f));
        const float lx = tx - nx;
        const float ly = ty - ny;
        // Places the spark 0.6 radii in front of the centre, towards the viewer.
        const float lz = 0.6f - nz;
        const float len = std::sqrt(lx * lx + ly * ly + lz * lz);
        const float ls =
            std::max((nx * lx + ny * ly + nz * lz) / std::max(len, 0.000001f), 0.0f) * p.flicker;
        // Diffuse light along a unit vector from the upper left, over an ambient 0.25.
        const float kd =
            1.1f * std::max(0.54259f * nz - 0.54259f * nx - 0.6412427f * ny, 0.0f) + 0.25f;
        // Gloss uses the half vector between that light and the viewer; changing the light's
        // direction means recomputing these three factors.
        const float g =
            std::pow(std::max(0.87823397f * nz - 0.30890968f * nx - 0.36507502f * ny, 0.0f), 48.0f);
        const float rim = (1.0f - nz) * (1.0f - nz) * (1.0f - nz);
        // Grain comes from the screen pixel, giving -4 to 4 without random draws, so it doesn't
        // shimmer between frames.
        const auto grain_bits = static_cast<std::uint32_t>((93 * col) % 256) ^
                                static_cast<std::uint32_t>((159 * row) % 256);
        const float n = (static_cast<float>(grain_bits) / 255.0f - 0.5f) * 8.0f;
        const float red = 120.0f * ls + kd * lerp(n + 42.0f, 170.0f, p.heat) + 230.0f * g +
                          70.0f * rim + 160.0f * p.heat * nz;
        const float green = 70.0f * ls + kd * lerp(n + 44.0f, 30.0f, p.heat) + 235.0f * g +
                            90.0f * rim + 30.0f * p.heat * nz;
        const float blue =
            25.0f * ls + kd * lerp(n + 52.0f, 15.0f, p.heat) + 245.0f * g + 120.0f * rim;
        blend_over(canvas, col, row, {red, green, blue}, c);
      }
    }
  }

  // The collar: a tilted metal cylinder on top.
  {
    const float ca = std::cos(p.angle);
    const float sa = std::sin(p.angle);
    const float lu = 0.42f * rb * p.sx;
    const float lv = -0.86f * rb * p.sy;
    const float mx = p.x + lu * ca - lv * sa;
    const float my = p.yc + lu * sa + lv * ca;
    // The extra tilt roughly matches the direction from the body's centre to the collar, so the
    // cylinder points outwards.
    const float beta = p.angle + 0.48f;
    const float cb = std::cos(beta);
    const float sb = std::sin(beta);
    // Large enough to hold the cylinder and its mouth at any rotation.
    const float half = 0.4f * rb;
    const auto [x0, x1] = span_of(mx - half, mx + half, st.width);
    const auto [y0, y1] = span_of(my - half, my + half, st.height);
    for (std::int32_t row = y0; row <= y1; ++row) {
      const float dv = static_cast<float>(row) + 0.5f - my;
      for (std::int32_t col = x0; col <= x1; ++col) {
        const float du = static_cast<float>(col) + 0.5f - mx;
        // Turns the pixel into collar axes: a runs across, b along, with negative b pointing
        // outwards.
        const float a = du * cb + dv * sb;
        const float b = dv * cb - du * sb;
        const float ea = a / (0.27f * rb);
        const float eb = (b + 0.2f * rb) / (0.076f * rb);
        Rgb colour;
        float coverage = 0;
        // The mouth is tested before the wall because it overlaps the wall's outer end and must
        // win there.
        if (ea * ea + eb * eb < 1.0f) {
          const float k = 0.3f * (ea + 1.0f);
          colour = {150.0f - 90.0f * k, 152.0f - 94.0f * k, 160.0f - 104.0f * k};
          coverage = 1.0f;
        } else if (std::abs(a) < 0.27f * rb && std::abs(b) < 0.2f * rb) {
          const float q = 7.0f * (ea + 0.45f);
          const float band = std::exp(-(q * q));
          const float lit = 0.8f * std::sqrt(std::max(1.0f - ea * ea, 0.0f)) - 0.6f * ea;
          const float v = 150.0f * band + 120.0f * std::max(lit, 0.0f) + 45.0f;
          colour = {0.95f * v, 0.95f * v, v};
          coverage = std::clamp(0.27f * rb - std::abs(a) + 0.5f, 0.0f, 1.0f);
        } else {
          continue;
        }
        blend_over(canvas, col, row, colour, coverage);
      }
    }
  }

  // The fuse: shaded discs, striped two points wide, charred near the tip.
  const float rho = 3.4f * s * std::max(p.size, 0.3f);
  for (std::int32_t i = 0; i <= kFusePoints; ++i) {
    const PointF at = fuse_point(p, burn, i);
    const float f = (i & 2) != 0 ? 0.8f : 1.0f;
    // Charring goes by index, from point 34 to 40, so it travels with the tip as the fuse
    // shortens.
    const float k = std::clamp((static_cast<float>(i) / kFusePoints - 0.85f) / 0.15f, 0.0f, 1.0f);
    const Rgb base{lerp(190.0f * f, 40.0f, k), lerp(150.0f * f, 30.0f, k),
                   lerp(100.0f * f, 25.0f, k)};
    const auto [x0, x1] = span_of(at.x - (rho + 1.0f), at.x + (rho + 1.0f), st.width);
    const auto [y0, y1] = span_of(at.y - (rho + 1.0f), at.y + (rho + 1.0f), st.height);
    for (std::int32_t row = y0; row <= y1; ++row) {
      const float uy = (static_cast<float>(row) + 0.5f - at.y) / rho;
      for (std::int32_t col = x0; col <= x1; ++col) {
        const float ux = (static_cast<float>(col) + 0.5f - at.x) / rho;
        const float uu = ux * ux + uy * uy;
        if (!(uu < 1.0f + 1.5f / rho)) continue;
        const float coverage = std::clamp((1.0f - std::sqrt(uu)) * rho + 0.5f, 0.0f, 1.0f);
        const float light = 0.9f * std::max(0.54259f * std::sqrt(std::max(1.0f - uu, 0.0f)) -
                                                0.54259f * ux - 0.6412427f * uy,
                                            0.0f) +
                            0.3f;
        blend_over(canvas, col, row, {base.r * light, base.g * light, base.b * light}, coverage);
      }
    }
  }

  // Nothing burns at time zero, matching the zero flicker in the pose.
  if (t > 0.0f) {
    add_glow(canvas, tip.x, tip.y, 44.0f * s * p.flicker, kSparkGlow, 0.8f);
    add_glow(canvas, tip.x, tip.y, 14.0f * s, kSparkCore, 1.0f);
    for (int i = 0; i < 5; ++i) {
      const auto [r1, r2, r3] = rng_.next_f32s<3>();
      const float a = kTwoPi * r1;
      const float speed = (210.0f * r2 + 90.0f) * s;
      fuse_sparks_.push_back(
          {tip.x, tip.y, speed * std::cos(a), speed * std::sin(a) - 80.0f * s, 0.15f + 0.25f * r3});
    }
  }

  // Compacts survivors in place: kept never passes the spark being read, so none is overwritten
  // before its turn.
  std::size_t kept = 0;
  for (FuseSpark& spark : fuse_sparks_) {
    spark.life -= dt;
    spark.vy += 800.0f * s * dt;
    const float ox = spark.x;
    const float oy = spark.y;
    spark.x += spark.vx * dt;
    spark.y += spark.vy * dt;
    // Joins the old and new positions, so a fast spark leaves a streak rather than dots; it dims
    // over its last quarter second.
    draw_line(canvas, ox, oy, spark.x, spark.y, kFuseSpark, std::min(4.0f * spark.life, 1.0f),
              Blend::kAdd);
    if (spark.life > 0.0f) fuse_sparks_[kept++] = spark;
  }
  fuse_sparks_.resize(kept);
}

// The exact moment of kBombBlast already belongs to the explosion, whose result is passed on; the
// throw itself reports true.
Result<bool> Bomb::render(Canvas canvas, float t, float dt) {
  if (t < kBombBlast) {
    draw_thrown(canvas, t, dt);
    return true;
  }
  return draw_explosion(canvas, t, dt);
}

}  // namespace tw::fx
