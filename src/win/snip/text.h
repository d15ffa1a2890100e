// Text marks laid out in pixels: each line's caret stops and the coverage
// mask the mark is drawn from, in the interface language's face, kept in a
// per-thread cache of the most recent layouts.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/shell/snip/geometry.h"
#include "core/shell/snip/text_layout.h"
#include "platform/text_raster/text_raster.h"
#include "platform/types/types.h"

namespace tw::win {

// The layout of `text` (lines split at "\n") at `font_size` pixels in
// `face`: a margin of font_size / 6 (at least 2) around the lines, a stop
// before every character and one at each line's end. None when no font
// can be had.
std::shared_ptr<const snip::TextLayout> build_text_layout(platform::FontCache& fonts,
                                                          std::string_view face,
                                                          std::string_view text,
                                                          std::int32_t font_size);

// build_text_layout in the active language's face through this thread's
// cache; what draw_mark takes as its TextLayouts.
std::shared_ptr<const snip::TextLayout> text_layout(std::string_view text, std::int32_t font_size);

// Puts the input method's composition window at the caret (screen point)
// and its candidates one line below, in the client coordinates of a window
// whose top-left lies at `origin`; false when the window has no context.
bool place_ime_at_caret(platform::Window w, snip::Point caret, std::int32_t line_height,
                        snip::Point origin);

}  // namespace tw::win
