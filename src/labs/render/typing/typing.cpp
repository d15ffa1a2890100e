#include "labs/render/typing/typing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>

#include "labs/builtin/assets.h"
#include "labs/builtin/sprite_tiles.h"
#include "labs/runtime/time.h"

namespace tw::labs {

namespace {

constexpr double kCanvasW = 920;
constexpr float kBlendW = 448;
constexpr float kFadeSink = 12;
constexpr std::array<float, 2> kClickPoint{126, 329};
constexpr std::array<float, 2> kHome[2] = {{411, 314}, {502, 314}};
constexpr std::array<float, 2> kRest[2] = {{411, 289}, {502, 289}};
constexpr float kHomeColumn[2] = {399, 513};
constexpr float kRestOffset[2] = {12, -11};
constexpr float kShoulderY = 273;
constexpr float kFollow = 41;
constexpr float kFollowFade = 35;
constexpr TileRect kDefaultArms[2] = {{48, 188, 59, 95}, {154, 179, 97, 103}};

Result<png::Image> decode(std::string_view path, std::string_view what) {
  const std::string_view bytes = asset_bytes(path);
  auto image =
      png::decode_png(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (!image) return fail(ErrorCode::kInternal, std::string(what));
  return image;
}

Picture picture_of(png::Image image) {
  return {std::move(image.pixels), image.width, image.height};
}

// Rotation by `angle`, scale `k`, mirrored in x when `mirror` (after the
// rotation), moving `from` (sprite pixels) onto `to` (output pixels).
Affine placed(double angle, double k, bool mirror, std::array<float, 2> from,
              std::array<double, 2> to) {
  const double m = mirror ? -1 : 1;
  const Affine turn{.xx = m * k * std::cos(angle),
                    .yx = k * std::sin(angle),
                    .xy = -m * k * std::sin(angle),
                    .yy = k * std::cos(angle)};
  return compose({.x0 = to[0], .y0 = to[1]}, compose(turn, {.x0 = -from[0], .y0 = -from[1]}));
}

float clamp_between(float v, float lo, float hi) {
  return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

}  // namespace

float base_lean(const PawPose& left, const PawPose& right, bool right_leads) {
  const float dl = left.x - kHomeColumn[0], dr = right.x - kHomeColumn[1];
  const float pl = dl - 12 * (1 - left.reach);
  const float ll = clamp_between(0.36f * pl, pl - kFollow, pl + kFollow);
  const float pr = dr + 11 * (1 - right.reach);
  const float lr = clamp_between((pr < 0 ? 0.7f : 0.36f) * pr, pr - kFollow, pr + kFollow);
  if (left.reach == 0) return lr;
  if (right.reach == 0) return ll;
  const float both = std::abs(dl - dr) <= 2 * kFollow ? (dl + dr) / 2 : right_leads ? lr : ll;
  return left.reach * right.reach * both + left.reach * (1 - right.reach) * ll +
         (1 - left.reach) * right.reach * lr;
}

ArmTargets arm_targets(const PawPose& left, const PawPose& right, float lean, float weight,
                       float portrait_lean, float sink) {
  ArmTargets out;
  const PawPose* pose[2] = {&left, &right};
  const float dip = weight * sink;
  for (int a = 0; a < 2; ++a) {
    const float d = pose[a]->x - kHomeColumn[a];
    const float r = pose[a]->reach;
    const float h = weight * lean + (1 - r) * (portrait_lean - weight * lean);
    const float k =
        r * std::max(1 - std::max(std::abs(d - lean) - kFollow, 0.0f) / kFollowFade, 0.0f);
    out.shifts[a] = h;
    out.targets[a] = {
        kHomeColumn[a] + h + kRestOffset[a] * (1 - k) + k * std::clamp(d - lean, -kFollow, kFollow),
        314 + dip + k * (pose[a]->y + kContactLift - 314 - sink)};
  }
  return out;
}

Mood sprite_mood(const PetState& state, std::uint64_t now, bool reduced_motion) {
  const Mood mood = pet_mood(state, now);
  if (!reduced_motion && mood == Mood::kNeutral && now < state.button_until) return Mood::kTap;
  return mood;
}

Result<TypingRecord> build_typing_record(const Part& character, const Anchors& anchors, double s) {
  if (!character.moods || !character.tile || character.layers.empty()) {
    return fail(ErrorCode::kInternal, "mood sheet");
  }
  const Poses& poses = *character.moods;
  auto sheet = decode(character.layers[0], "mood sheet");
  if (!sheet) return std::unexpected(sheet.error());
  std::optional<png::Image> reach_sheet;
  if (poses.reach) {
    auto decoded = decode(*poses.reach, "reach sheet");
    if (!decoded) return std::unexpected(decoded.error());
    reach_sheet = std::move(*decoded);
  }
  auto cover = decode(poses.cover, "covered eyes");
  if (!cover) return std::unexpected(cover.error());

  TypingRecord record;
  record.scale = s;
  record.center_x = poses.center_x;
  const double height = anchors.portrait_base[1] * s;
  const TileRect whole_cover{0, 0, static_cast<std::uint32_t>(cover->width),
                             static_cast<std::uint32_t>(cover->height)};
  const std::array<std::pair<const png::Image*, TileRect>, kMoodCount> cuts{{
      {&*sheet, *character.tile},
      {&*sheet, poses.tap},
      {&*sheet, poses.focus},
      {&*sheet, poses.combo},
      {&*sheet, poses.bonus},
      {&*sheet, poses.sleep},
      {&*cover, whole_cover},
  }};
  for (std::size_t k = 0; k < kMoodCount; ++k) {
    auto tile = portrait_tile(*cuts[k].first, cuts[k].second);
    if (!tile) return std::unexpected(tile.error());
    const double factor = height / cuts[k].second[3];
    record.portraits[k] =
        picture_of(scale_image(*tile, static_cast<float>(factor),
                               static_cast<std::int32_t>(std::ceil(cuts[k].second[2] * factor)),
                               static_cast<std::int32_t>(std::ceil(height))));
  }
  const png::Image& arm_sheet = reach_sheet ? *reach_sheet : *sheet;
  for (std::size_t k = 0; k < 2; ++k) {
    const TileRect rect = poses.arms ? (*poses.arms)[k] : kDefaultArms[k];
    auto tile = portrait_tile(arm_sheet, rect);
    if (!tile) return std::unexpected(tile.error());
    record.arms[k] = {picture_of(std::move(*tile)),
                      {poses.sleeves[k][0], poses.sleeves[k][1]},
                      {poses.sleeves[k][2], poses.sleeves[k][3]}};
  }
  TileRect first = poses.arms ? (*poses.arms)[0] : kDefaultArms[0];
  first[3] = std::min<std::uint32_t>(first[3], 50);
  auto extension = portrait_tile(arm_sheet, first);
  if (!extension) return std::unexpected(extension.error());
  record.extension = picture_of(std::move(*extension));
  record.extension_x0 = poses.sleeves[0][0];
  if (reach_sheet) {
    auto tiles = reach_tiles(*reach_sheet, static_cast<float>(s), anchors);
    if (!tiles) return std::unexpected(tiles.error());
    record.reach = std::move(*tiles);
  }
  record.positions = {poses.center_x,    poses.active_x[0], poses.active_x[1], poses.active_x[2],
                      poses.active_x[3], poses.center_x,    poses.center_x};
  record.lean_lo = -std::numeric_limits<float>::infinity();
  record.lean_hi = std::numeric_limits<float>::infinity();
  for (std::size_t k = 0; k < kMoodCount; ++k) {
    const auto w = static_cast<float>(record.portraits[k].width / s);
    record.lean_lo = std::max(record.lean_lo, w / 2 + 1 - record.positions[k]);
    record.lean_hi =
        std::min(record.lean_hi, static_cast<float>(kCanvasW) - w / 2 - 1 - record.positions[k]);
  }
  const auto blend_w = static_cast<std::int32_t>(std::ceil(kBlendW * s));
  record.blend = {
      std::vector<raster::Pixel>(static_cast<std::size_t>(blend_w) * record.portraits[0].height, 0),
      blend_w, record.portraits[0].height};
  return record;
}

void draw_portrait(TypingRecord& record, Surface& layer, const MoodWeights& weights, float lean,
                   float dip) {
  const double s = record.scale;
  const auto left_of = [&](std::size_t k) {
    return std::round((record.positions[k] + lean) * s) - record.portraits[k].width / 2.0;
  };
  const auto whole = std::ranges::find_if(weights, [](float w) { return w >= 1; });
  if (whole != weights.end()) {
    const auto k = static_cast<std::size_t>(whole - weights.begin());
    draw_picture(layer, record.portraits[k], {.x0 = std::round(left_of(k)), .y0 = dip * s}, 1,
                 false, ImageFilter::kBilinear);
    return;
  }
  // The blend image sits centred on the character's centre column.
  const double blend_left = std::round((record.center_x + lean) * s - record.blend.width / 2.0);
  clear_picture(record.blend);
  float squares = 0;
  for (std::size_t k = 0; k < kMoodCount; ++k) {
    squares += weights[k] * weights[k];
    if (weights[k] > 0) {
      add_picture(record.blend, record.portraits[k], std::round(left_of(k)) - blend_left, 0,
                  weights[k]);
    }
  }
  draw_picture(layer, record.blend, {.x0 = blend_left, .y0 = (dip + (1 - squares) * kFadeSink) * s},
               1, false, ImageFilter::kNearest);
}

void draw_sprite_arms(const TypingRecord& record, Surface& layer,
                      const std::array<std::array<float, 2>, 2>& targets,
                      const std::array<float, 2>& shifts, float dip, float opacity) {
  const double s = record.scale;
  for (int a = 0; a < 2; ++a) {
    const std::array<float, 2> p = targets[a];
    const float shoulder_x = kHomeColumn[a] + shifts[a];
    const float shoulder_y = kShoulderY + dip;
    const float dx = p[0] - shoulder_x, dy = p[1] - shoulder_y;
    const ArmSprite& sprite = record.arms[std::abs(dx) > 0.41f * dy ? 1 : 0];
    const float vx = sprite.hand[0] - sprite.shoulder[0], vy = sprite.hand[1] - sprite.shoulder[1];
    const double length = std::hypot(vx, vy);
    if (length == 0) continue;
    const double angle = std::clamp(
        static_cast<double>(std::atan2(dy, std::abs(dx)) - std::atan2(vy, vx)), -0.26, 0.26);
    const double k = std::clamp(std::hypot(dx, dy) / length, 0.8, 1.12) * s;
    const bool mirror = dx < 0;
    const Affine arm = placed(angle, k, mirror, sprite.hand, {p[0] * s, p[1] * s});
    // Where the sprite's shoulder lands, in canvas pixels.
    const double wx = (arm.xx * sprite.shoulder[0] + arm.xy * sprite.shoulder[1] + arm.x0) / s;
    const double wy = (arm.yx * sprite.shoulder[0] + arm.yy * sprite.shoulder[1] + arm.y0) / s;
    const double gx = wx - shoulder_x, gy = wy - shoulder_y;
    if (std::hypot(gx, gy) > 24) {
      const double turn = std::atan2(gy, std::abs(gx)) - std::numbers::pi / 2;
      const double ke = std::clamp(std::hypot(gx, gy) / 25, 0.8, 1.0) * s;
      draw_picture(layer, record.extension,
                   placed(turn, ke, gx < 0, {record.extension_x0, 46}, {wx * s, wy * s}), opacity,
                   false, ImageFilter::kBilinear);
    }
    draw_picture(layer, sprite.picture, arm, opacity, false, ImageFilter::kBilinear);
  }
}

void click_sparkle(Surface& layer, std::array<float, 2> point, double s) {
  const float x = point[0], y = point[1];
  cairo_t* cr = layer.context();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_scale(cr, s, s);
  cairo_move_to(cr, x, y - 9);
  const auto quad = [&](double cx, double cy, double ex, double ey) {
    double x0 = 0, y0 = 0;
    cairo_get_current_point(cr, &x0, &y0);
    cairo_curve_to(cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), ex + 2.0 / 3 * (cx - ex),
                   ey + 2.0 / 3 * (cy - ey), ex, ey);
  };
  quad(x + 2, y + 4, x + 12, y + 5);
  quad(x + 2, y + 6, x, y + 19);
  quad(x - 2, y + 6, x - 12, y + 5);
  quad(x - 2, y + 4, x, y - 9);
  cairo_close_path(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_line_width(cr, 3.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_miter_limit(cr, 4);
  cairo_set_source_rgba(cr, 197 / 255.0, 104 / 255.0, 61 / 255.0, 245 / 255.0);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 1, 244 / 255.0, 172 / 255.0);
  cairo_fill(cr);
  cairo_restore(cr);
  layer.recover();
}

void draw_typing_pet(TypingRecord& record, Surface& layer, const PetState& state,
                     const Layout& layout, std::uint64_t now, bool reduced_motion) {
  const double s = record.scale;
  const Mood m = sprite_mood(state, now, reduced_motion);
  const MoodWeights w = face_weights(record.fade, m, now, reduced_motion);
  const float u = std::min(w[1] + w[2] + w[3] + w[4], 1.0f);
  const bool typing = m >= Mood::kTap && m <= Mood::kBonus;
  if (reduced_motion) {
    if (typing && !record.reach) {
      draw_portrait(record, layer, w, 0, 0);
      draw_sprite_arms(record, layer, {kHome[0], kHome[1]}, {0, 0}, 0, 1);
    } else {
      const Picture& portrait = record.portraits[static_cast<std::size_t>(m)];
      draw_picture(layer, portrait,
                   {.x0 = std::round(record.center_x * s) - portrait.width / 2.0, .y0 = 0}, 1,
                   false, ImageFilter::kBilinear);
    }
  } else if (typing || u != 0) {
    PawPose pose[2];
    for (int a = 0; a < 2; ++a) pose[a] = paw_target(state, layout, a, now, kRest[a], false);
    // The side whose paw moved last leads.
    bool right_leads = false;
    for (auto tap = state.typing.taps.rbegin(); tap != state.typing.taps.rend(); ++tap) {
      const auto target = tap_target(*tap, layout);
      if (!target) continue;
      right_leads = (*target)[0] >= kHandSplitX &&
                    (now >= state.button_until || tap->start > since(state.button_until, 290));
      break;
    }
    const float b = base_lean(pose[0], pose[1], right_leads);
    const float u2 = typing ? std::max({u, pose[0].reach, pose[1].reach}) : u;
    const float sink = std::max(std::max(pose[0].y, pose[1].y) + kContactLift - 376, 0.0f);
    const float dip = u2 * sink;
    const float lean = std::clamp(u2 * b, record.lean_lo, record.lean_hi);
    draw_portrait(record, layer, w, lean, dip);
    const ArmTargets arms = arm_targets(pose[0], pose[1], b, u2, lean, sink);
    draw_sprite_arms(record, layer, arms.targets, arms.shifts, dip, u2);
  } else {
    draw_portrait(record, layer, w, 0, 0);
  }
  if (now < state.button_until) click_sparkle(layer, kClickPoint, s);
}

}  // namespace tw::labs
