/*
 * Turns queued input into key labels and pet reactions, and decides when either picture must be
 * drawn again. With an active verdict process_events pops the batch, passes each accepted event
 * through on_event and on_key, then remakes the keys frame and ends in pet_update; idle_frame
 * discards the queue and goes to pet_update directly. Both work on the same LabsRuntime, whose
 * active_generation ties labels and pet state to one state word. When that word changes, the old
 * state is cleared before new events are taken in.
 */
#include "labs/runtime/runtime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "labs/runtime/flags.h"

namespace tw::labs {

namespace {

constexpr std::uint64_t kMaxEventAgeMs = 250;
constexpr std::uint64_t kClickPoseMs = 290;
constexpr std::uint64_t kWheelPoseMs = 220;
constexpr std::uint64_t kHintLabelMs = 1050;
constexpr std::uint64_t kHeldLabelMs = 8000;
constexpr std::uint64_t kReleasedLabelMs = 715;
constexpr std::uint64_t kBlinkPeriodMs = 5200;
// The eyes are closed for the last 120 ms of each 5200 ms period.
constexpr std::uint64_t kBlinkFromMs = 5080;
constexpr std::uint64_t kTapMotionMs = 145;
constexpr std::array<float, 3> kPetWidths{230, 322, 460};
constexpr std::array<std::string_view, 4> kModifierPrefixes{"Control", "Alt", "Shift", "Meta"};

std::uint64_t ms_between(Clock::SteadyTime from, Clock::SteadyTime to) {
  // An earlier `to` must give 0 here, since a negative count would turn into a huge unsigned one.
  if (to <= from) return 0;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

// The pet follows the key visualiser's mode unless it has one of its own.
config::KeyvizMode pet_key_mode(const config::LabsSettings& s) {
  return s.pet.key_mode.value_or(s.keyviz.mode);
}

PointerKind pointer_kind(config::MouseButton button) {
  switch (button) {
    case config::MouseButton::kLeft:
      return PointerKind::kLeft;
    case config::MouseButton::kRight:
      return PointerKind::kRight;
    case config::MouseButton::kMiddle:
      return PointerKind::kMiddle;
    case config::MouseButton::kX1:
      return PointerKind::kX1;
    case config::MouseButton::kX2:
      return PointerKind::kX2;
  }
  return PointerKind::kLeft;
}

void clear_generation(LabsRuntime& rt) {
  rt.labels.clear();
  rt.keys_frame.reset();
  rt.pet.cover_eyes = false;
}

// What one pass of events did.
struct Pass {
  bool labels_changed = false;
  // Makes pet_update draw even where pet_still finds nothing moving; labels_changed concerns the
  // keys frame alone.
  bool forced = false;
};

// Serves two consumers in turn: first the key visualiser's labels, then, only when the pet is
// live, its bubble and paws. Each applies its own key mode, so a key may show in one and not in
// the other.
void on_key(LabsRuntime& rt, Pass& pass, std::uint64_t t, KeyWord word, bool live) {
  const auto code = key_code(word);
  if (!code) return;
  const auto system = rt.system_legends.find(*code);
  // An entry of the system layout wins even when it is empty; the "us" legend stands in only for
  // keys that have no entry.
  const std::string legend = system != rt.system_legends.end()
                                 ? system->second
                                 : std::string(cap_legend(*rt.layouts, *code, "us"));
  if (legend.empty() && *code != "Space") return;
  pass.forced = true;
  const config::KeyvizSettings& keyviz = rt.settings.keyviz;
  const config::PetSettings& pet = rt.settings.pet;
  // Runs before the enabled and live checks, so the key tracking stays current while the
  // visualiser is off or the pet hidden.
  const bool fresh = track_key(rt.labels, t, *code, word);
  const config::KeyvizMode pet_mode = pet_key_mode(rt.settings);
  std::optional<std::string> shown;
  bool pet_shows = false;
  if (fresh) {
    if (keyviz.enabled) {
      const std::string text = label_text(*code, legend);
      if (!text.empty() && should_show_key(rt.labels, keyviz.mode, *code)) {
        shown = compose_label(rt.labels, text);
        push_label(rt.labels, keyviz.collapse, keyviz.rows, t, *code, *shown, false);
        pass.labels_changed = true;
      }
    }
    if (!live) return;
    pet_shows = should_show_key(rt.labels, pet_mode, *code);
  } else if (!live) {
    return;
  }
  // The last case covers a key whose tap is already held. If Control is let go before C, the
  // release of C may no longer count as shown, yet key_tap must still hear of it.
  const bool release_or_repeat = !word.down() || word.repeat();
  const bool real = pet_shows || pet_mode == config::KeyvizMode::kAll ||
                    (release_or_repeat && tap_held(rt.pet.typing, *code));
  if (!real) {
    // Only the time is handed on, not the key, so a key the mode hides still counts as typing.
    if (fresh) typing_tap(rt.pet.typing, t);
    return;
  }
  if (pet.show_keys && pet_shows) {
    // The visualiser's text is reused when there is one; it is composed here when the visualiser
    // is off or its mode hides the key.
    rt.pet.shortcut_label =
        PetBubble{.text = shown ? *shown : compose_label(rt.labels, label_text(*code, legend)),
                  .code = std::string(*code),
                  .until = t + kHeldLabelMs};
  } else if (rt.pet.shortcut_label && rt.pet.shortcut_label->code == *code) {
    // A repeat at 3000 keeps the bubble until 11000; a release at 3100 then shortens that to 3815.
    rt.pet.shortcut_label->until = t + (word.down() ? kHeldLabelMs : kReleasedLabelMs);
  }
  // Outside kAll a modifier pressed alone may have had no tap. It gets one now, ahead of the
  // shortcut's own key, unless its tap is already held.
  if (pet_mode != config::KeyvizMode::kAll && pet_shows) {
    for (const auto& [held, pressed_at] : rt.labels.held_keys) {
      const bool modifier = std::ranges::any_of(
          kModifierPrefixes, [&](std::string_view p) { return held.starts_with(p); });
      if (modifier && !tap_held(rt.pet.typing, held)) rt.pictures->key_tap(rt, t, held, word);
    }
  }
  rt.pictures->key_tap(rt, t, *code, word);
}

void on_event(LabsRuntime& rt, Pass& pass, const LabsEvent& event, std::uint64_t t, bool live) {
  const config::KeyvizSettings& keyviz = rt.settings.keyviz;
  const bool show_mouse = rt.settings.pet.show_mouse;
  if (const auto* button = std::get_if<ButtonEvent>(&event.payload)) {
    // Releases are ignored: the click pose ends by its time, not by the button coming up.
    if (!button->down) return;
    pointer_label(rt.labels, keyviz, t, pointer_kind(button->button));
    pass.labels_changed |= keyviz.clicks;
    pass.forced = true;
    if (live) {
      rt.pet.typing.rhythm.last_press = t;
      if (show_mouse) rt.pet.button_until = t + kClickPoseMs;
    }
  } else if (const auto* wheel = std::get_if<WheelEvent>(&event.payload)) {
    pass.forced = true;
    if (keyviz.wheel) {
      pointer_label(rt.labels, keyviz, t,
                    wheel->step < 1 ? PointerKind::kWheelUp : PointerKind::kWheelDown);
      pass.labels_changed = true;
    }
    if (live) {
      rt.pet.typing.rhythm.last_press = t;
      if (show_mouse) rt.pet.wheel_until = t + kWheelPoseMs;
    }
  } else if (const auto* hint = std::get_if<GestureHint>(&event.payload)) {
    if (!live) return;
    pass.forced = true;
    rt.pet.gesture_hint = *hint;
    rt.pet.hint_at = t;
    std::string name = hint_name_text(*hint);
    if (name.empty()) {
      // A gesture without a name also removes the bubble of an earlier key or gesture.
      rt.pet.shortcut_label.reset();
    } else {
      rt.pet.shortcut_label =
          PetBubble{.text = std::move(name), .code = {}, .until = t + kHintLabelMs};
    }
  } else {
    on_key(rt, pass, t, std::get<KeyWord>(event.payload), live);
  }
}

bool tap_in_motion(const PawTap& tap, std::uint64_t last_render, std::uint64_t now) {
  // Compares the last drawn frame, not `now`, with the end of the movement, so one more frame
  // shows the paw at rest. For a tap started at 1000 with a travel of 100, the limit is 1145: a
  // last frame at 1120 asks for another, one at 1150 does not.
  if (last_render < tap.start + std::max(tap.travel, kTapMotionMs)) return true;
  // The same for the way back, which starts at the tap's end.
  return now >= tap.end && last_render < tap.end + tap.travel;
}

// True when the last frame can stay on screen. Each deadline is checked against both the last
// render and `now` where one final frame must follow its passing.
bool pet_still(const LabsRuntime& rt, std::uint64_t now, bool forced) {
  const std::uint64_t last = rt.last_render;
  if (forced || rt.pet.gesture_hint) return false;
  if (std::ranges::any_of(rt.pet.typing.taps,
                          [&](const PawTap& tap) { return tap_in_motion(tap, last, now); })) {
    return false;
  }
  const bool vector = !rt.pictures->sprite_character();
  // A vector character redraws all through the click pose, a sprite only once when the pose has
  // run out.
  if (last < rt.pet.button_until && (now >= rt.pet.button_until || vector)) return false;
  if (last < rt.pet.wheel_until && rt.pet.wheel_until <= now) return false;
  if (rt.pet.shortcut_label && now >= rt.pet.shortcut_label->until) return false;
  return !rt.pictures->pet_needs_frame(rt, now);
}

void pet_update(LabsRuntime& rt, std::uint64_t now, float scale, bool forced) {
  LabsPictures& pictures = *rt.pictures;
  // has_scene comes before sprite_character, which can only tell for a scene that exists. At 10300
  // the remainder is 5100, so the eyes are closed.
  const bool blink = rt.active_generation != 0 && pictures.has_scene() &&
                     now % kBlinkPeriodMs >= kBlinkFromMs && !rt.reduced_motion &&
                     !pictures.sprite_character();
  // Must be worked out before expire_pet_state, which removes the very taps and bubble whose end
  // calls for a last frame.
  const bool still = pet_still(rt, now, forced);
  const config::PetSettings& pet = rt.settings.pet;
  const auto layout = board_layout(*rt.layouts, pet, rt.pet.numpad_seen, rt.pet.iso_seen);
  if (!layout) return;  // the built-in layouts always hold "tkl-ansi"
  const std::uint32_t width = pet_width(pet, scale);
  if (pictures.scene_fits(**layout, width)) {
    if (still && blink == rt.last_blink && rt.moving == rt.last_moving) return;
    pictures.expire_pet_state(rt, now);
  } else {
    pictures.expire_pet_state(rt, now);
    pictures.build_scene(pet, **layout, width,
                         pet.legends == "auto" ? rt.system_legends : Legends{});
  }
  pictures.render_pet_frame(rt, now, blink);
  rt.last_render = now;
  rt.last_blink = blink;
  rt.last_moving = rt.moving;
  rt.pet_dirty = true;
}

}  // namespace

std::uint64_t LabsRuntime::now_ms() const {
  return ms_between(start, clock->steady_now());
}

Result<LabsRuntime> new_runtime(const config::LabsSettings& settings, Clock& clock,
                                std::unique_ptr<LabsPictures> pictures) {
  auto layouts = built_in_layouts();
  if (!layouts) return std::unexpected(layouts.error());
  LabsRuntime rt;
  rt.settings = settings;
  rt.clock = &clock;
  rt.start = clock.steady_now();
  rt.layouts = *layouts;
  rt.pictures = std::move(pictures);
  return rt;
}

bool pet_live(const LabsRuntime& rt) {
  return rt.settings.pet.enabled && !labs_flags().pet_hidden;
}

std::uint32_t pet_width(const config::PetSettings& pet, float scale) {
  // A size beyond the table takes the largest width. Size 1 at scale 1.5 gives 483; size 2 at
  // scale 4 would give 1840 and is held at 1600.
  const float base = kPetWidths[std::min<std::size_t>(pet.size, kPetWidths.size() - 1)];
  return static_cast<std::uint32_t>(std::clamp(scale * base, 120.0f, 1600.0f));
}

void process_events(LabsRuntime& rt, LabsEventQueue& queue, std::uint64_t generation,
                    float keys_scale, float pet_scale, std::size_t pending) {
  // `generation` is a whole state word, phase included, as it is compared with event.state below.
  const bool new_generation = generation != rt.active_generation;
  if (new_generation) {
    clear_generation(rt);
    // With no generation shown, the pet is either new or was already reset by reset().
    if (rt.active_generation != 0) reset_pet(rt);
    rt.active_generation = generation;
  }
  // Read once, so that ages, labels and the pet in this pass all use the same moment.
  const Clock::SteadyTime now_at = rt.clock->steady_now();
  const std::uint64_t now = ms_between(rt.start, now_at);
  const bool live = pet_live(rt);
  if (new_generation || !rt.pictures->has_scene()) rt.pet.typing.rhythm.last_press = now;
  Pass pass{.labels_changed = false, .forced = new_generation || rt.pet_changed};
  rt.pet_changed = false;

  const std::size_t labels_before = rt.labels.labels.size();
  LabsEvent event;
  // The count is tested before try_pop, so no event is popped and then lost at the limit, and
  // events arriving meanwhile cannot prolong the pass.
  for (std::size_t i = 0; i < std::min(pending, kLabsQueueSlots) && queue.try_pop(event); ++i) {
    // Read again for each event: a bump in the middle of the pass makes the remaining ones drop
    // out, though they are still taken off the queue.
    const std::uint64_t state = labs_flags().labs_state.load(std::memory_order_acquire);
    if (event.state != generation || state != generation ||
        state_phase(state) != LabsPhase::kActive) {
      continue;
    }
    if (ms_between(event.captured_at, now_at) > kMaxEventAgeMs) continue;
    // An event captured after `now_at` has age 0 and is dated `now`, so no label or pose starts in
    // the future.
    on_event(rt, pass, event, std::min(ms_between(rt.start, event.captured_at), now), live);
  }

  rt.keys_dirty = false;
  rt.pet_dirty = false;
  const config::KeyvizSettings& keyviz = rt.settings.keyviz;
  expire_labels(rt.labels, keyviz, now);
  const std::uint64_t hold = label_hold_ms(keyviz);
  // A label past its hold time needs a new picture on every pass until it expires; the expiry
  // itself shows in the changed label count.
  const bool fading = std::ranges::any_of(
      rt.labels.labels, [&](const KeyLabel& label) { return now > label.updated_at + hold; });
  if (keyviz.enabled && (fading || pass.labels_changed ||
                         rt.labels.labels.size() != labels_before || rt.keys_scale != keys_scale)) {
    rt.keys_scale = keys_scale;
    rt.keys_dirty = true;
    // keys_dirty is set with no frame as well, which tells the window side that nothing is left to
    // show.
    if (rt.labels.labels.empty()) {
      rt.keys_frame.reset();
    } else {
      rt.keys_frame = rt.pictures->draw_key_labels(rt.labels, keyviz, now, keys_scale);
    }
  }

  if (!live) {
    if (rt.pictures->has_scene()) {
      // Dropped before reset_pet, which would otherwise rerender a scene that is about to go.
      rt.pictures->drop_scene();
      reset_pet(rt);
    }
    return;
  }
  pet_update(rt, now, pet_scale, pass.forced);
}

void idle_frame(LabsRuntime& rt, LabsEventQueue& queue, float pet_scale, bool secure) {
  reset(rt);
  (void)drain_labs_events(queue);
  rt.pet_dirty = false;
  if (!pet_live(rt)) return;
  // Has to follow reset(), which clears the flag.
  rt.pet.cover_eyes = secure;
  rt.pet.typing.rhythm.last_press = rt.now_ms();
  // pet_refresh is cleared only after this update, so a request made while the pet is hidden waits
  // until it is live again.
  pet_update(rt, rt.pet.typing.rhythm.last_press, pet_scale, rt.pet_refresh);
  rt.pet_refresh = false;
}

void reset(LabsRuntime& rt) {
  clear_generation(rt);
  if (rt.active_generation != 0) reset_pet(rt);
  rt.active_generation = 0;
}

void reset_pet(LabsRuntime& rt) {
  // The two kept members feed the choice of board in pet_update; losing them could switch the
  // keyboard on each reset.
  const PetState kept = std::exchange(rt.pet, PetState{});
  rt.pet.numpad_seen = kept.numpad_seen;
  rt.pet.iso_seen = kept.iso_seen;
  if (rt.pictures->has_scene()) rt.pictures->rerender_scene();
  rt.pet_refresh = true;
}

bool apply_settings(LabsRuntime& rt, const config::LabsSettings& settings) {
  // A reference into the runtime, not a copy: every comparison with the old settings must come
  // before rt.settings is assigned.
  const config::LabsSettings& old = rt.settings;
  if (settings == old) return false;

  const config::KeyvizSettings& ok = old.keyviz;
  const config::KeyvizSettings& nk = settings.keyviz;
  if (ok != nk) {
    if (ok.clicks != nk.clicks || ok.wheel != nk.wheel) {
      rt.labels.labels.clear();
      rt.keys_frame.reset();
    } else {
      const std::size_t rows = std::clamp<std::size_t>(nk.rows, 1, kMaxLabelRows);
      auto& labels = rt.labels.labels;
      // Labels are taken from the front: with 5 labels and 3 rows the first two go.
      if (labels.size() > rows) labels.erase(labels.begin(), labels.end() - rows);
    }
    rt.keys_scale = 0;
  }

  const config::PetSettings& op = old.pet;
  const config::PetSettings& np = settings.pet;
  if (op.show_keys && !np.show_keys) rt.pet.shortcut_label.reset();
  if (op.show_mouse && !np.show_mouse) rt.pet.button_until = rt.pet.wheel_until = 0;
  // scene_fits looks at the board and width alone, so these changes would go unnoticed if the
  // scene stayed.
  if (op.show_mouse != np.show_mouse || op.show_pad != np.show_pad || op.legends != np.legends) {
    rt.pictures->drop_scene();
  }
  // Every member the pet's picture or place depends on.
  const auto drawn = [](const config::PetSettings& p) {
    return std::tie(p.enabled, p.show_keys, p.show_mouse, p.show_pad, p.click_through, p.key_mode,
                    p.size, p.character, p.mouse, p.pad, p.board, p.layout, p.enter, p.legends,
                    p.position, p.display, p.offset);
  };
  if (drawn(op) != drawn(np)) {
    // Two flags for two paths: process_events consumes pet_changed, idle_frame consumes
    // pet_refresh.
    rt.pet_changed = true;
    rt.pet_refresh = true;
  }

  // The pet's effective modes are compared, so giving it explicitly the mode it already followed
  // starts no new generation.
  const bool new_generation = ok.mode != nk.mode || pet_key_mode(old) != pet_key_mode(settings) ||
                              old.excluded_apps != settings.excluded_apps;
  rt.settings = settings;
  if (!new_generation) return false;
  // From here on, events captured under the old word fail the comparison in process_events.
  labs_flags().bump_state();
  reset(rt);
  return true;
}

void set_system_legends(LabsRuntime& rt, Legends legends) {
  if (legends == rt.system_legends) return;
  rt.system_legends = std::move(legends);
  // Legends are handed over when a scene is built, so only a rebuild in the next pet_update brings
  // in the new ones.
  if (rt.settings.pet.legends == "auto") rt.pictures->drop_scene();
}

}  // namespace tw::labs
