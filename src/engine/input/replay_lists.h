// The two lists around replayed clicks: skip entries that absorb copies of
// the engine's own button events re-sent by other programs, and the guard
// that stops two mouse tools from replaying each other's clicks forever.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "core/config/config/mouse_button.h"
#include "engine/state/engine.h"

namespace tw::engine {

// Drops entries whose deadline is not later than `now`, then appends one
// expecting `button`'s `event` until now + 500 ms.
void add_skip_entry(std::vector<SkipEntry>& list, ButtonEvent event, config::MouseButton button,
                    Instant now);

// Drops entries whose deadline is not later than `now`, then removes the
// first entry for `button` and `event`. True when one was found.
bool take_skip_entry(std::vector<SkipEntry>& list, ButtonEvent event, config::MouseButton button,
                     Instant now);

// Forgets replays one second old or older; false when more than five are
// left (no replay now), else records `now` and gives true.
bool admit_replay(std::deque<Instant>& history, Instant now);

}  // namespace tw::engine
