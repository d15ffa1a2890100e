// The pet's keyboard: which built-in layout the board shows, the text of
// each cap, and the typing rhythm and paw taps the pet plays. Labs thread;
// times are milliseconds of the runtime's monotonic clock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "core/config/config/labs_settings.h"
#include "labs/builtin/layouts.h"

namespace tw::labs {

// The layout named size-shape: `layout` "auto" is "100" once a number-pad key
// was seen, else "tkl"; `enter` "auto" is "iso" once IntlBackslash was seen,
// else "ansi". A name the document lacks falls back to "tkl-ansi"; a
// document without that one is an error.
[[nodiscard]] Result<const Layout*> board_layout(const Layouts& layouts,
                                                 const config::PetSettings& pet, bool numpad_seen,
                                                 bool iso_seen);

// The cap of `code` on the board; none when the board lacks it.
const Cap* find_cap(const Layout& layout, std::string_view code);

// A cap's rectangle on the canvas (the two axes scale differently).
struct CapBox {
  double x = 0, y = 0, w = 0, h = 0;
};
CapBox cap_box(const Layout& layout, const Cap& cap);

// The legend of `code` in the set (the "us" set when there is no such set);
// a code the set lacks shows itself.
std::string_view cap_legend(const Layouts& layouts, std::string_view code, std::string_view set);

struct TypingRhythm {
  std::array<std::uint64_t, 9> recent{};  // newest first
  std::uint64_t recent_count = 0;
  std::uint64_t excited_until = 0;
  std::uint64_t very_excited_until = 0;
  std::uint64_t last_press = 0;
  bool frenzy = false;
  std::uint64_t frenzy_since = 0;

  friend bool operator==(const TypingRhythm&, const TypingRhythm&) = default;
};

enum class TapKind : std::uint32_t { kKey = 0, kPosition = 1 };

struct PawTap {
  std::string code;  // "" for a position tap
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t travel = 0;  // time the paw takes to reach its target
  TapKind kind = TapKind::kKey;
  float x = 0;  // a position tap's target on the canvas
  float y = 0;
  // A key tap's start when its paw comes straight from another key's
  // contact point instead of from rest.
  std::optional<std::array<float, 2>> from = std::nullopt;
  bool held = false;  // the key is still down (key taps)

  friend bool operator==(const PawTap&, const PawTap&) = default;
};

struct PetTyping {
  TypingRhythm rhythm;
  std::vector<PawTap> taps;
  std::uint8_t paw_toggle = 0;  // which point the next typing tap goes to
};

// Counts one key-press into the rhythm: three within a second excite the
// pet until the third-newest + 1380 ms, six very much; nine start a frenzy,
// at most once per 8 s.
void note_press(TypingRhythm& rhythm, std::uint64_t now);

// A plain typing key-down: note_press, then a position tap at (360, 355) and
// (523, 355) in turn, replacing an earlier tap at the same point.
void typing_tap(PetTyping& typing, std::uint64_t now);

// Whether a held key tap of `code` is in progress.
bool tap_held(const PetTyping& typing, std::string_view code);

}  // namespace tw::labs
