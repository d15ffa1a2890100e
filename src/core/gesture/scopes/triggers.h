// What can start a gesture at all: the mouse buttons and screen edges that
// the configuration's patterns begin with, and the test for patterns that
// start on the left button (chords, which the engine treats apart).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/config/config/config.h"

namespace tw {

// Returns the buttons that begin an enabled pattern in any scope, disabled
// scopes included, once each in order of first appearance; the left button
// never counts.
std::vector<config::MouseButton> trigger_buttons(const config::Config& config);

// Returns the edge masks that begin an enabled pattern, once each in order
// of first appearance.
std::vector<std::uint8_t> trigger_edges(const config::Config& config);

// Tells whether a pattern is a left-button chord: a left press followed by
// one wheel press alone, or by presses each of a non-left mouse button or a
// non-modifier key.
bool is_left_chord_pattern(std::span<const config::Step> pattern);

}  // namespace tw
