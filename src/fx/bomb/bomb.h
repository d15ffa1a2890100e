// The "bomb" effect: a cartoon bomb with a burning fuse is thrown in from a
// lower corner, lands on the origin, rolls, settles, swells and glows, and at
// 1.85 s explodes: the screen shakes and breaks like glass over a scorched
// backdrop, fireballs billow into smoke, embers rain, shock rings spread and
// a white flash fills the screen; it fades out by 4.95 s. With a capture of
// the screen the shards carry its picture; without one the glass is crack
// lines over the desktop.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "fx/canvas/canvas.h"
#include "fx/canvas/draw.h"
#include "fx/canvas/glow_layer.h"
#include "fx/colour/colour.h"
#include "fx/effect/effect.h"
#include "fx/rng/rng.h"

namespace tw::fx {

inline constexpr float kBombBlast = 1.85f;
inline constexpr float kBombFadeStart = 4.35f;
inline constexpr float kBombEnd = 4.95f;

struct FuseSpark {
  float x = 0;
  float y = 0;
  float vx = 0;
  float vy = 0;
  float life = 0;
};

struct Fireball {
  float x = 0;
  float y = 0;
  float vx = 0;
  float vy = 0;
  float size = 0;
  float growth = 0;
  float life = 0;
  float max_life = 0;  // 0 once spent
};

struct SmokePuff {
  float x = 0;
  float y = 0;
  float size = 0;
  float vx = 0;
  float vy = 0;
  float growth = 0;
  float alpha = 0;
  float birth = 0;  // effect seconds
};

// A triangle of the broken glass; its corners are also where it samples the
// capture. Its motion is a closed formula of time from `release` on.
struct Shard {
  std::array<PointF, 3> corners;
  PointF centre;
  float vx = 0;
  float vy = 0;
  float spin = 0;                      // radians a second, signed
  std::array<float, 3> axis{0, 0, 1};  // unit
  float vz = 0;                        // towards the viewer
  float release = 0;
  bool hanging = false;  // an outer shard, cracked in place until released
};

// A shard as this frame draws it.
struct ProjectedShard {
  std::array<PointF, 3> corners;
  std::array<PointF, 3> uv;
  float depth = 0;
  float shade = 0;
  float gloss = 0;
  bool waiting = false;
};

// Where the bomb is and how it looks at time t (before the blast).
struct BombPose {
  float x = 0;   // centre
  float yc = 0;  // centre, with the squash keeping the bottom on the ground
  float lift = 0;
  float radius = 0;
  float sx = 1;  // squash across and down
  float sy = 1;
  float angle = 0;
  float heat = 0;
  float flicker = 0;
  float size = 0;
};

// The geometry of the bomb: canvas size, blast point and scale.
struct BombStage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  float cx = 0;
  float cy = 0;
  float scale = 1;
};

BombPose bomb_pose(const BombStage& stage, float t);
// The projection of `shard` at time t with the shake (sx, sy); none when it
// is behind the viewer or wholly off the canvas.
std::optional<ProjectedShard> project_shard(const Shard& shard, const BombStage& stage, float t,
                                            float sx, float sy);
// Back to front by depth, stable, NaN depths in IEEE total order.
void sort_by_depth(std::vector<ProjectedShard>& shards);
// `canvas` = `source` (rows of canvas.width pixels) moved by (dx, dy) whole
// pixels, its edge pixels repeated into the strip left uncovered. `canvas`
// may be a band of rows, its first row being row `first_row` of the whole.
// Pixels whose byte in `skip` (empty, or one per pixel of `canvas`) is
// non-zero are left as they are.
void copy_shifted(std::span<const std::uint32_t> source, Canvas canvas, std::int32_t dx,
                  std::int32_t dy, std::int32_t first_row = 0,
                  std::span<const std::uint8_t> skip = {});

class Bomb final : public Effect {
 public:
  // `capture`, when present, holds width × height opaque pixels. `workers`
  // fixes the workers of each pass; 0 asks the system on every pass.
  Bomb(std::int32_t width, std::int32_t height, float origin_x, float origin_y,
       std::optional<std::vector<std::uint32_t>> capture, std::uint64_t seed,
       std::int32_t workers = 0);

  Result<bool> render(Canvas canvas, float t, float dt) override;

  // The glass of an explosion frame alone: the shards (or, without a
  // capture, the crack lines) drawn over what `canvas` holds.
  Result<void> draw_glass(Canvas canvas, float t, float sx, float sy);

  std::span<const Shard> shards() const { return shards_; }
  std::span<const Fireball> fireballs() const { return fireballs_; }
  std::span<const SmokePuff> smoke() const { return smoke_; }
  // The puffs the last explosion frame drew, shake included.
  std::span<const Puff> drawn_smoke() const { return puffs_; }
  std::span<const Spark> embers() const { return embers_; }
  std::span<const FuseSpark> fuse_sparks() const { return fuse_sparks_; }
  std::span<const std::uint32_t> backdrop() const {
    return {backdrop_.get(),
            static_cast<std::size_t>(stage_.width) * static_cast<std::size_t>(stage_.height)};
  }
  bool exploded() const { return exploded_; }
  float blast_reach() const { return reach_; }
  const BombStage& stage() const { return stage_; }

 private:
  void build_glass();
  void build_backdrop();
  void draw_thrown(Canvas canvas, float t, float dt);
  Result<bool> draw_explosion(Canvas canvas, float t, float dt);
  void spawn_explosion();
  // The glass of this frame: the shards projected and sorted, or the crack
  // lines' strength; then glass_rows draws it into a band: glass_shards the
  // shards' pictures (marking in `covered` the pixels they replace), then
  // glass_lines their edges or the crack lines.
  void prepare_glass(float t, float sx, float sy);
  void glass_rows(Canvas rows, std::int32_t first_row) const;
  void glass_shards(Canvas rows, std::int32_t first_row, std::span<std::uint8_t> covered) const;
  void glass_lines(Canvas rows, std::int32_t first_row) const;
  std::int32_t workers() const;

  BombStage stage_;
  std::unique_ptr<std::uint32_t[]> backdrop_;  // width × height, left unfilled until made
  std::vector<Shard> shards_;
  std::vector<Fireball> fireballs_;
  std::vector<SmokePuff> smoke_;
  std::vector<SmokePuff> new_smoke_;  // this frame's, drawn from the next
  std::vector<Spark> embers_;
  std::vector<FuseSpark> fuse_sparks_;
  std::vector<ProjectedShard> projected_;
  std::vector<Puff> puffs_;                // this frame's smoke, as drawn
  std::vector<Glow> fire_glows_;           // this frame's fire, as drawn
  std::vector<DiscStroke> ember_strokes_;  // the embers' paths this frame, as drawn
  float crack_strength_ = 0;               // this frame's, without a capture
  PointF glass_shift_;                     // this frame's shake
  GlowLayer smoke_layer_;
  GlowLayer fire_layer_;
  std::vector<LayerTap> layer_columns_;  // both layers' over the canvas
  std::optional<std::vector<std::uint32_t>> capture_;
  Rng rng_;
  float reach_ = 1;
  std::int32_t workers_;
  bool exploded_ = false;
};

}  // namespace tw::fx
