/*
 * Turns key events into paw taps, and turns those taps and the typing rhythm into paw positions, a
 * mood and face weights for a given time. key_tap writes the tap list; paw_target and pet_mood
 * just read the state, while face_weights advances the fade it is handed. Outside a click, the
 * newest tap on an arm's side decides where that paw goes. expire_pet_state keeps a tap until its
 * return travel is over, since paw_target needs the finished tap to draw the way home.
 */
#include "labs/pet/paws.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "labs/runtime/time.h"

namespace tw::labs {

namespace {

constexpr std::uint64_t kHoldMs = 8000;
constexpr std::uint64_t kReleaseMs = 215;
constexpr std::uint64_t kHandOffMs = 70;
constexpr std::uint64_t kTravelMs = 95;
constexpr std::uint64_t kClickMs = 290;
constexpr float kClickRiseMs = 95;
constexpr std::array<float, 2> kClickPoint{126, 329};
constexpr float kHomeX[2] = {411, 502};
constexpr float kArcLift = 12;
// Indexed by the mood being faded to. A 0 here would read as no fade in progress and make blend
// divide by zero.
constexpr std::uint64_t kFadeMs[kMoodCount] = {230, 160, 185, 185, 185, 320, 220};
constexpr std::uint64_t kHintMs = 1050;

int arm_of(float x) {
  return x >= kHandSplitX ? 1 : 0;
}

float smooth(float u) {
  return (3 - 2 * u) * u * u;
}

std::array<float, 2> cap_centre(const Layout& layout, const Cap& cap) {
  const CapBox box = cap_box(layout, cap);
  return {static_cast<float>(box.x + box.w / 2), static_cast<float>(box.y + box.h / 2)};
}

MoodWeights one_hot(Mood mood) {
  MoodWeights w{};
  w[static_cast<std::size_t>(mood)] = 1;
  return w;
}

MoodWeights blend(const FaceFade& fade, std::uint64_t now) {
  const float u = std::min(
      static_cast<float>(since(now, fade.start)) / static_cast<float>(fade.duration), 1.0f);
  // Eases from 0 to 1 and is ahead of the clock at half time: u = 0.5 gives 0.25 / (0.15 + 0.25) =
  // 0.625. At u = 1 it is exactly 1, so the old faces vanish completely.
  const float g = u * u / ((1 - u) * (1 - u) * 0.6f + u * u);
  MoodWeights w{};
  for (std::size_t k = 0; k < kMoodCount; ++k) w[k] = fade.from[k] * (1 - g);
  w[static_cast<std::size_t>(fade.current)] += g;
  return w;
}

}  // namespace

std::optional<std::array<float, 2>> tap_target(const PawTap& tap, const Layout& layout) {
  if (tap.kind == TapKind::kPosition) return std::array{tap.x, tap.y};
  const Cap* cap = find_cap(layout, tap.code);
  if (cap == nullptr) return std::nullopt;
  auto centre = cap_centre(layout, *cap);
  centre[1] -= 0.25f;
  return centre;
}

Result<void> key_tap(PetState& state, const Layouts& layouts, std::uint64_t now,
                     const config::PetSettings& pet, bool sprite, std::string_view code,
                     KeyWord word) {
  const bool fresh = word.down() && !word.repeat();
  if (word.down()) {
    // Noted before the layout is chosen, so that the first number-pad press can already switch an
    // automatic board to one that has the key.
    if (code.starts_with("Numpad")) state.numpad_seen = true;
    if (code == "IntlBackslash") state.iso_seen = true;
  }
  auto layout = board_layout(layouts, pet, state.numpad_seen, state.iso_seen);
  if (!layout) return std::unexpected(layout.error());
  const Cap* cap = find_cap(**layout, code);
  if (cap == nullptr) return {};
  auto& taps = state.typing.taps;
  if (const auto old = std::ranges::find(taps, code, &PawTap::code); old != taps.end()) {
    if (!word.down()) {
      old->held = false;
      old->end = later(now, kReleaseMs);
      return {};
    }
    if (word.repeat()) {
      old->end = later(now, kHoldMs);
      return {};
    }
  } else if (!fresh) {
    return {};
  }
  note_press(state.typing.rhythm, now);
  const float kx = cap_centre(**layout, *cap)[0];
  std::optional<std::array<float, 2>> from;
  // The newest tap on the same side decides. If its paw has had 70 ms to move and has not begun
  // its return, the new tap starts from that contact point. This must run before the erase below,
  // because that tap may be for this same key.
  for (auto tap = taps.rbegin(); tap != taps.rend(); ++tap) {
    const auto target = tap_target(*tap, **layout);
    if (!target || arm_of((*target)[0]) != arm_of(kx)) continue;
    if (later(tap->start, kHandOffMs) <= now && now <= tap->end) {
      from = std::array{(*target)[0], (*target)[1] - kContactLift};
    }
    break;
  }
  const float d = std::abs(kx - kHomeX[arm_of(kx)]);
  std::uint64_t travel = kTravelMs;
  // Distance beyond 140 adds 0.6 ms per unit, up to 85: d = 240 gives 95 + 60 = 155 ms. The
  // longest travel, 180 ms, stays below kReleaseMs, so a key let go at once is still reached
  // before the paw turns back.
  if (sprite && d > 140) {
    travel += std::min<std::uint64_t>(static_cast<std::uint64_t>((d - 140) * 0.6f), 85);
  }
  std::erase_if(taps, [code](const PawTap& tap) { return tap.code == code; });
  taps.push_back({.code = std::string(code),
                  .start = now,
                  .end = later(now, kHoldMs),
                  .travel = travel,
                  .kind = TapKind::kKey,
                  .from = from,
                  .held = true});
  return {};
}

PawPose paw_target(const PetState& state, const Layout& layout, int arm, std::uint64_t now,
                   std::array<float, 2> rest, bool simple) {
  if (arm == 0 && now < state.button_until) {
    const auto k = static_cast<float>(std::min(state.button_until - now, kClickMs));
    // Rises for 95 ms, holds for 100 and falls for 95: with 240 ms left, min(240, 50) / 95 is
    // about 0.53.
    const float f = std::min(std::min(k, kClickMs - k) / kClickRiseMs, 1.0f);
    const float r = smooth(f);
    return {rest[0] + r * (kClickPoint[0] - rest[0]), rest[1] + r * (kClickPoint[1] - rest[1]), r};
  }
  const PawTap* tap = nullptr;
  std::array<float, 2> contact{};
  for (auto it = state.typing.taps.rbegin(); it != state.typing.taps.rend(); ++it) {
    const auto target = tap_target(*it, layout);
    if (!target || arm_of((*target)[0]) != arm) continue;
    tap = &*it;
    contact = {(*target)[0], (*target)[1] - kContactLift};
    break;
  }
  if (tap == nullptr) return {rest[0], rest[1], 0};
  if (simple)
    return now < tap->end ? PawPose{contact[0], contact[1], 1} : PawPose{rest[0], rest[1], 0};
  const auto progress = [tap](std::uint64_t elapsed) {
    return tap->travel == 0
               ? 1.0f
               : std::min(static_cast<float>(elapsed) / static_cast<float>(tap->travel), 1.0f);
  };
  float r = 0;
  std::array<float, 2> origin = rest;
  const bool going = now < tap->end;
  if (going) {
    r = smooth(progress(since(now, tap->start)));
    if (tap->from) origin = *tap->from;
  } else {
    r = smooth(1 - progress(since(now, tap->end)));
  }
  PawPose pose{origin[0] + r * (contact[0] - origin[0]), origin[1] + r * (contact[1] - origin[1]),
               going && tap->from ? 1.0f : r};
  // Takes up to 12 off y, at r = 0.5, so the path bows upward and still meets both ends.
  pose.y += kArcLift * std::sin(-std::numbers::pi_v<float> * r);
  return pose;
}

Mood pet_mood(const PetState& state, std::uint64_t now) {
  const TypingRhythm& rhythm = state.typing.rhythm;
  if (state.cover_eyes) return Mood::kCover;
  if (since(now, rhythm.last_press) > 19999) return Mood::kSleep;
  if (rhythm.recent_count == 0 || since(now, rhythm.recent[0]) > 1499) return Mood::kNeutral;
  const std::uint64_t t = rhythm.recent[0];
  if (rhythm.frenzy) {
    if (since(now, rhythm.frenzy_since) < 1200) return Mood::kBonus;
    // After the 1200 ms bonus, a typing level needs a press more than 300 ms into the frenzy: with
    // a start at 5000, a last press at 5200 gives neutral and one at 5400 goes on below.
    if (!(later(rhythm.frenzy_since, 300) < t)) return Mood::kNeutral;
  }
  // The last press is compared, not `now`, so the level holds until the 1.5 s limit above even
  // when the excited time has run out meanwhile.
  if (t < rhythm.very_excited_until) return Mood::kCombo;
  if (t < rhythm.excited_until) return Mood::kFocus;
  return Mood::kTap;
}

MoodWeights face_weights(FaceFade& fade, Mood mood, std::uint64_t now, bool reduced_motion) {
  if (reduced_motion) {
    fade = {.current = mood};
    return one_hot(mood);
  }
  if (mood == fade.current) {
    if (fade.duration == 0 || since(now, fade.start) >= fade.duration) {
      fade.duration = 0;
      return one_hot(mood);
    }
    return blend(fade, now);
  }
  // blend reads the old start, duration and current, so this must come before they are
  // overwritten.
  fade.from = fade.duration == 0 ? one_hot(fade.current) : blend(fade, now);
  fade.start = now;
  fade.duration = kFadeMs[static_cast<std::size_t>(mood)];
  fade.current = mood;
  return blend(fade, now);
}

void expire_pet_state(PetState& state, std::uint64_t now) {
  std::erase_if(state.typing.taps,
                [now](const PawTap& tap) { return later(tap.end, tap.travel) <= now; });
  if (state.shortcut_label && now >= state.shortcut_label->until) state.shortcut_label.reset();
  if (state.gesture_hint && now >= later(state.hint_at, kHintMs)) state.gesture_hint.reset();
}

}  // namespace tw::labs
