// The gesture list's picture for one model: the card with its texts drawn in,
// ready to present. Pure apart from the fonts it opens; any one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell/cheatsheet/panel_model.h"
#include "core/shell/raster/pixel.h"
#include "labs/panel/panel.h"
#include "platform/text_raster/text_raster.h"

namespace tw::win {

// What the list shows of its program: the description of its executable
// and its icon, side × side premultiplied pixels.
struct ProgramInfo {
  std::optional<std::string> description;
  std::int32_t icon_side = 0;
  std::vector<raster::Pixel> icon;  // empty: no icon
};

// The icon side the list asks for at a monitor scale: ceil(20 × scale).
[[nodiscard]] std::int32_t panel_icon_side(float scale);

// The card of `model` in the dark or light look; texts not drawn yet.
[[nodiscard]] labs::CheatsheetImage paint_panel(const cheatsheet::PanelModel& model, bool dark,
                                                const ProgramInfo* program);

// `text` when it fits `width` pixels in `font`; else its longest start of
// whole characters that fits with an ellipsis after it, or the ellipsis.
[[nodiscard]] Result<std::string> fit_text(platform::TextFont& font, std::string_view text,
                                           std::int32_t width);

// Draws each text run into the picture in `face` (bold runs semi-bold):
// in its box of w × ceil(1.6 × size), aligned and centred vertically, cut
// with an ellipsis when wider, clipped to the picture. False when a font
// could not be had; the runs before it stay drawn.
bool draw_panel_texts(labs::CheatsheetImage& image, platform::FontCache& fonts,
                      std::string_view face);

}  // namespace tw::win
