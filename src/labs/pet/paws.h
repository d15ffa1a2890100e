// The pet's reactions shared by every character: a paw tap per shown key,
// where each paw is (with its travel curve), the mood its face shows and the
// cross-fade between faces. Labs thread; times are milliseconds of the
// runtime clock, differences saturating.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/error/error.h"
#include "core/config/config/labs_settings.h"
#include "labs/builtin/layouts.h"
#include "labs/keyviz/key_code.h"
#include "labs/pet/board.h"
#include "labs/pet/hints.h"

namespace tw::labs {

// The shortcut bubble over the pet, as the scene draws it.
struct PetBubble {
  std::string text;
  std::optional<std::string> code = std::nullopt;  // the key it shows, if any
  std::uint64_t until = 0;
};

// What the pet's picture reacts to; the runtime owns it.
struct PetState {
  PetTyping typing;          // taps and rhythm; the rhythm's last_press also counts clicks
  bool numpad_seen = false;  // survive resets
  bool iso_seen = false;
  std::optional<PetBubble> shortcut_label;
  std::optional<GestureHint> gesture_hint;
  std::uint64_t hint_at = 0;
  std::uint64_t button_until = 0;  // end of the click pose
  std::uint64_t wheel_until = 0;
  bool cover_eyes = false;  // a password field has the focus
};

enum class Mood : std::uint8_t { kNeutral, kTap, kFocus, kCombo, kBonus, kSleep, kCover };
inline constexpr std::size_t kMoodCount = 7;
using MoodWeights = std::array<float, kMoodCount>;

// A face cross-fade in progress (duration 0: none).
struct FaceFade {
  std::uint64_t start = 0;
  std::uint64_t duration = 0;
  MoodWeights from{};
  Mood current = Mood::kNeutral;
};

// Arm 0 is screen left; a point at x 385 or more belongs to arm 1.
inline constexpr float kHandSplitX = 385;
inline constexpr float kContactLift = 25;  // a paw rests this far above a key's centre

struct PawPose {
  float x = 0;
  float y = 0;
  float reach = 0;  // 0 at rest, 1 on the key
};

// The canvas point a tap aims at: a position tap's point, a key tap's cap
// centre less 0.25 in y; none for a key the layout lacks.
std::optional<std::array<float, 2>> tap_target(const PawTap& tap, const Layout& layout);

// Records a key event for the pet: a fresh down starts a tap that holds its
// key for 8 s (repeats renew it), a key-up lets go 215 ms later. Keys the
// current board lacks are ignored. `sprite`: the character is drawn from a
// sheet, whose paws travel longer for far keys.
[[nodiscard]] Result<void> key_tap(PetState& state, const Layouts& layouts, std::uint64_t now,
                                   const config::PetSettings& pet, bool sprite,
                                   std::string_view code, KeyWord word);

// Where arm `arm`'s paw is at `now`, resting on `rest`; `simple` (reduced
// motion) jumps instead of travelling.
PawPose paw_target(const PetState& state, const Layout& layout, int arm, std::uint64_t now,
                   std::array<float, 2> rest, bool simple);

// Cover when a password field has the focus, sleep after 20 s without input,
// neutral 1.5 s after the last press, else the typing level.
Mood pet_mood(const PetState& state, std::uint64_t now);

// The seven face weights (summing to 1) for `mood`, advancing the fade; a
// change mid-fade starts from what is shown. Reduced motion never fades.
MoodWeights face_weights(FaceFade& fade, Mood mood, std::uint64_t now, bool reduced_motion);

// Forgets taps whose paw is back home, a bubble past its time and a hint
// after 1050 ms.
void expire_pet_state(PetState& state, std::uint64_t now);

}  // namespace tw::labs
