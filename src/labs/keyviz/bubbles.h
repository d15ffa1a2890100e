// The key visualiser's picture: the current labels as a stack of rounded
// bubbles, oldest at the top, with their texts as items for the window to
// draw. Pure; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "core/config/config/labs_settings.h"
#include "labs/keyviz/labels.h"
#include "labs/render/frame.h"

namespace tw::labs {

// The text a label shows: with a count of 2 or more, " ×" and the count.
std::string shown_label_text(const KeyLabel& label);

// Font size (18, 25 or 34 for size 0, 1, 2+) × scale.
double bubble_font_size(const config::KeyvizSettings& settings, float scale);

// Draws the labels at `now` (ms on the runtime clock) and `scale`: rows of
// ceil(1.8 × font) pixels, the image as wide as the widest bubble (1 × one
// row when there are none). Bubbles line up right for a position ending in
// "right", centred for bottom_center, else left; each fades out over 150 ms
// once its hold time has passed, times opacity (15-100 %).
SceneFrame draw_key_labels(const KeyLabels& labels, const config::KeyvizSettings& settings,
                           std::uint64_t now, float scale);

}  // namespace tw::labs
