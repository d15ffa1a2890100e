/*
 * Picks a built-in keyboard layout, places its caps on the canvas, and turns key presses into a
 * typing rhythm and paw taps. The lookups return pointers or views into the caller's layout data,
 * so that data must outlive them. The rhythm is state the caller owns: note_press updates it, and
 * typing_tap calls note_press before it queues a tap.
 */
#include "labs/pet/board.h"

#include <algorithm>

#include "labs/runtime/time.h"

namespace tw::labs {

namespace {

constexpr std::uint64_t kWindowMs = 1000;
constexpr std::uint64_t kExcitedMs = 1380;
constexpr std::uint64_t kFrenzyGapMs = 7999;
constexpr std::uint64_t kTapLengthMs = 155;
constexpr std::uint64_t kTapTravelMs = 95;
constexpr float kTapPoints[2][2] = {{360, 355}, {523, 355}};

}  // namespace

const Cap* find_cap(const Layout& layout, std::string_view code) {
  const auto it = std::ranges::find(layout.keys, code, &Cap::code);
  return it == layout.keys.end() ? nullptr : &*it;
}

CapBox cap_box(const Layout& layout, const Cap& cap) {
  const auto [bx, by, bw, bh] = layout.bounds;
  // Canvas units per key unit on each axis: bounds 300 wide over 15 units give 20, so a cap at x =
  // 2 with width 1.5 starts 40 from the left edge and spans 30.
  const double kx = bw / layout.units[0], ky = bh / layout.units[1];
  return {bx + cap.x * kx, by + cap.y * ky, cap.width * kx, cap.height * ky};
}

Result<const Layout*> board_layout(const Layouts& layouts, const config::PetSettings& pet,
                                   bool numpad_seen, bool iso_seen) {
  const std::string size = pet.layout == "auto" ? (numpad_seen ? "100" : "tkl") : pet.layout;
  const std::string shape = pet.enter == "auto" ? (iso_seen ? "iso" : "ansi") : pet.enter;
  if (const auto it = layouts.layouts.find(size + "-" + shape); it != layouts.layouts.end()) {
    return &it->second;
  }
  if (const auto it = layouts.layouts.find("tkl-ansi"); it != layouts.layouts.end()) {
    return &it->second;
  }
  return fail(ErrorCode::kInternal, "built-in layouts: no entry found for key \"tkl-ansi\"");
}

// The result may view `code` itself, so the caller's string must stay alive as long as the legend
// is used.
std::string_view cap_legend(const Layouts& layouts, std::string_view code, std::string_view set) {
  auto legends = layouts.keycaps.find(set);
  if (legends == layouts.keycaps.end()) legends = layouts.keycaps.find("us");
  if (legends == layouts.keycaps.end()) return code;
  const auto it = legends->second.find(code);
  return it == legends->second.end() ? code : std::string_view(it->second);
}

void note_press(TypingRhythm& rhythm, std::uint64_t now) {
  rhythm.last_press = now;
  std::shift_right(rhythm.recent.begin(), rhythm.recent.end(), 1);
  rhythm.recent[0] = now;
  rhythm.recent_count = std::min<std::uint64_t>(rhythm.recent_count + 1, rhythm.recent.size());
  std::uint64_t k = 0;
  while (k < rhythm.recent_count && since(now, rhythm.recent[k]) < kWindowMs) ++k;
  // k counts the newest presses less than 1000 ms old, this one included. Presses at 1000, 1100
  // and 1200 give k = 3 and excited_until = 1000 + 1380 = 2380.
  if (k >= 3) rhythm.excited_until = later(rhythm.recent[2], kExcitedMs);
  if (k >= 6) rhythm.very_excited_until = later(rhythm.recent[5], kExcitedMs);
  // Once a frenzy has begun, a new one needs more than 7999 ms since its start; until then nine
  // quick presses leave frenzy_since alone.
  if (k == 9 && !(rhythm.frenzy && since(now, rhythm.frenzy_since) <= kFrenzyGapMs)) {
    rhythm.frenzy = true;
    rhythm.frenzy_since = now;
  }
}

void typing_tap(PetTyping& typing, std::uint64_t now) {
  note_press(typing.rhythm, now);
  const float x = kTapPoints[typing.paw_toggle & 1][0];
  const float y = kTapPoints[typing.paw_toggle & 1][1];
  typing.paw_toggle ^= 1;
  std::erase_if(typing.taps, [x, y](const PawTap& tap) {
    return tap.kind == TapKind::kPosition && tap.x == x && tap.y == y;
  });
  typing.taps.push_back({.code = {},
                         .start = now,
                         .end = later(now, kTapLengthMs),
                         .travel = kTapTravelMs,
                         .kind = TapKind::kPosition,
                         .x = x,
                         .y = y,
                         .held = false});
}

bool tap_held(const PetTyping& typing, std::string_view code) {
  return std::ranges::any_of(typing.taps,
                             [code](const PawTap& tap) { return tap.held && tap.code == code; });
}

}  // namespace tw::labs
