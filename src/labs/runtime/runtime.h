// The labs thread's state: the settings in force, the key visualiser's
// labels, the pet's reactions and pictures, and how each batch of queued
// events, each idle frame and each new settings record change them. Labs
// thread only; the millisecond fields count from the runtime's start.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/clock/clock.h"
#include "core/config/config/labs_settings.h"
#include "labs/builtin/layouts.h"
#include "labs/keyviz/key_code.h"
#include "labs/keyviz/labels.h"
#include "labs/pet/board.h"
#include "labs/pet/hints.h"
#include "labs/pet/paws.h"
#include "labs/render/frame.h"
#include "labs/runtime/events.h"
#include "labs/runtime/legends.h"

namespace tw::labs {

struct LabsRuntime;

// The drawing the runtime drives: the key visualiser's picture, the pet's
// paw taps, and the pet scene it owns (built, drawn, dropped). Made by the
// labs thread's start with the runtime.
class LabsPictures {
 public:
  virtual ~LabsPictures() = default;
  // The key visualiser's picture of `labels` at `now` and `scale`.
  virtual SceneFrame draw_key_labels(const KeyLabels& labels, const config::KeyvizSettings& keyviz,
                                     std::uint64_t now, float scale) = 0;
  // The pet's answer to a shown key: a held tap of `code` (taps, rhythm,
  // numpad_seen and iso_seen of `rt.pet`).
  virtual void key_tap(LabsRuntime& rt, std::uint64_t now, std::string_view code, KeyWord word) = 0;
  // Forgets taps, bubble and hint whose time has passed.
  virtual void expire_pet_state(LabsRuntime& rt, std::uint64_t now) = 0;

  virtual bool has_scene() const = 0;
  // Whether the scene was built for `layout` and `width`.
  virtual bool scene_fits(const Layout& layout, std::uint32_t width) const = 0;
  // The scene's character is drawn from a sprite sheet (no blink), or from
  // vector layers (a click pose always redraws).
  virtual bool sprite_character() const = 0;
  // Builds the scene in place of the old one.
  virtual void build_scene(const config::PetSettings& pet, const Layout& layout,
                           std::uint32_t width, const Legends& legends) = 0;
  virtual void drop_scene() = 0;
  // Whether the pet's own picture would change at `now`.
  virtual bool pet_needs_frame(const LabsRuntime& rt, std::uint64_t now) const = 0;
  // Draws a frame of the scene.
  virtual void render_pet_frame(const LabsRuntime& rt, std::uint64_t now, bool blink) = 0;
  // The bare scene in the neutral pose, after a reset.
  virtual void rerender_scene() = 0;
  // The scene's latest frame; none without a scene.
  virtual const SceneFrame* pet_frame() const = 0;
};

struct LabsRuntime {
  config::LabsSettings settings;
  KeyLabels labels;
  PetState pet;  // what the pet's picture reacts to
  std::optional<SceneFrame> keys_frame;
  float keys_scale = 0;  // 0 forces a new keys frame
  Legends system_legends;
  std::uint64_t active_generation = 0;  // labs_state shown; 0 for none
  std::uint64_t last_render = 0;
  bool reduced_motion = false;  // set by the labs thread
  bool moving = false;          // set by the labs thread
  bool keys_dirty = true;       // a new keys frame is to be shown
  bool pet_dirty = true;        // a new pet frame is to be shown
  bool last_blink = false;
  bool last_moving = false;
  bool pet_refresh = true;   // the next pet update draws
  bool pet_changed = false;  // the pet settings changed: the next event pass draws

  Clock* clock = nullptr;
  Clock::SteadyTime start{};
  const Layouts* layouts = nullptr;
  std::unique_ptr<LabsPictures> pictures;

  // Milliseconds since start, 0 before it.
  std::uint64_t now_ms() const;
};

// A runtime for `settings` starting now on `clock`, drawing with `pictures`
// on the built-in layouts. An error when the layouts do not read.
[[nodiscard]] Result<LabsRuntime> new_runtime(const config::LabsSettings& settings, Clock& clock,
                                              std::unique_ptr<LabsPictures> pictures);

// The pet is enabled and not hidden for now (pet_hidden).
bool pet_live(const LabsRuntime& rt);

// Verdict active: takes up to min(pending, 256) events of `queue`, drops
// those of another generation, captured under another phase or more than
// 250 ms old, and turns the rest into labels and pet reactions; then
// expires the labels, remakes the keys frame when it changed and runs the
// pet update at `pet_scale`.
void process_events(LabsRuntime& rt, LabsEventQueue& queue, std::uint64_t generation,
                    float keys_scale, float pet_scale, std::size_t pending);

// Verdict undecided or secure: forgets the generation's labels and pet
// state, discards the queue and draws the pet idle (its eyes covered when
// `secure`).
void idle_frame(LabsRuntime& rt, LabsEventQueue& queue, float pet_scale, bool secure);

// Empties the labels, held keys and keys frame and clears cover_eyes;
// resets the pet when a generation was shown; no generation after.
void reset(LabsRuntime& rt);

// Clears taps, rhythm, bubble, hint, poses and cover_eyes (numpad_seen and
// iso_seen stay), shows the bare scene and asks for a new pet frame.
void reset_pet(LabsRuntime& rt);

// Takes new settings; true when the key modes or the excluded programs
// changed, which starts a new generation (labs_state bumped).
bool apply_settings(LabsRuntime& rt, const config::LabsSettings& settings);

// Sets the layout's legends; a change drops the scene when the pet's
// legends follow the system ("auto").
void set_system_legends(LabsRuntime& rt, Legends legends);

// The pet window's width for `scale`: 230, 322 or 460 by the pet's size,
// times the scale, within 120…1600.
std::uint32_t pet_width(const config::PetSettings& pet, float scale);

}  // namespace tw::labs
