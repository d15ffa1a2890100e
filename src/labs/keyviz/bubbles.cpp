/*
 * Lays out and paints the key labels as a stack of pills. A first pass over the labels makes the
 * texts and estimates their widths, because the surface needs the widest one before it can be
 * created. A second pass fills each pill and adds its text to the frame at the same centre and
 * alpha, leaving the text itself to be drawn later.
 */
#include "labs/keyviz/bubbles.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/base/text/utf8.h"
#include "labs/render/draw.h"
#include "labs/runtime/time.h"

namespace tw::labs {

namespace {

struct BubbleStyle {
  std::uint32_t bubble;
  std::uint32_t text;
};
constexpr BubbleStyle kDark{0x172439, 0xFFFFFF};
constexpr BubbleStyle kLight{0xF2F6FC, 0x15263B};

constexpr double kFontBase[] = {18, 25, 34};

// A rough advance: narrow for ASCII, a full em for the rest.
double text_width(std::string_view text, double font) {
  // Starts with 1.7 em of room besides the characters. "ab" at font 18 gives 18 × (1.7 + 2 × 0.68)
  // = 55.08.
  double units = 1.7;
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = text::decode_utf8(text, at);
    units += decoded.code_point < 0x80 ? 0.68 : 1.0;
    // Steps at least one byte, so a decoded length of 0 cannot stall the loop.
    at += std::max<std::size_t>(decoded.length, 1);
  }
  return font * units;
}

double bubble_x(std::string_view position, double image_width, double bubble_width) {
  if (position.size() >= 5 && position.ends_with("right")) return image_width - bubble_width;
  if (position == "bottom_center") return (image_width - bubble_width) / 2;
  return 0;
}

}  // namespace

std::string shown_label_text(const KeyLabel& label) {
  if (label.count < 2) return label.text;
  return label.text + " \u00D7" + std::to_string(label.count);
}

double bubble_font_size(const config::KeyvizSettings& settings, float scale) {
  // Sizes above 2 use the last entry instead of reading past the table.
  return kFontBase[std::min<std::size_t>(settings.size, 2)] * scale;
}

SceneFrame draw_key_labels(const KeyLabels& labels, const config::KeyvizSettings& settings,
                           std::uint64_t now, float scale) {
  const double font = bubble_font_size(settings, scale);
  const double row = std::ceil(1.8 * font);
  std::vector<std::string> texts;
  std::vector<double> widths;
  double widest = 1;
  for (const KeyLabel& label : labels.labels) {
    texts.push_back(shown_label_text(label));
    // The minimum of 1.4 rows keeps a one-letter label wider than it is high.
    widths.push_back(std::max(text_width(texts.back(), font), 1.4 * row));
    widest = std::max(widest, std::ceil(widths.back()));
  }
  const auto rows = std::max<std::size_t>(labels.labels.size(), 1);
  SceneFrame frame;
  frame.width = static_cast<std::uint32_t>(widest);
  frame.height = static_cast<std::uint32_t>(rows * row);
  auto surface = Surface::make(static_cast<std::int32_t>(frame.width),
                               static_cast<std::int32_t>(frame.height));
  if (!surface) {
    // Without a surface the frame keeps its size but is fully transparent and has no texts.
    frame.pixels.assign(std::size_t{frame.width} * frame.height, 0);
    return frame;
  }
  const BubbleStyle style = settings.light ? kLight : kDark;
  const std::uint64_t hold = label_hold_ms(settings);
  const std::uint64_t opacity = std::clamp<std::uint64_t>(settings.opacity, 15, 100);
  const double gap = 3.0 * scale;
  for (std::size_t i = 0; i < labels.labels.size(); ++i) {
    const KeyLabel& label = labels.labels[i];
    const double x = bubble_x(settings.position, widest, widths[i]);
    const double y = static_cast<double>(i) * row;
    // The cap at kLabelFadeMs keeps the unsigned subtraction below from wrapping. A label past its
    // fade has alpha 0 yet still takes up its row until it leaves the list.
    const std::uint64_t fading = std::min(since(now, later(label.updated_at, hold)), kLabelFadeMs);
    // Integer steps from left to right: 50 ms into a 150 ms fade at 80 % opacity, 100 × 255 / 150
    // = 170, then 170 × 80 / 100 = 136.
    const auto alpha =
        static_cast<std::uint8_t>((kLabelFadeMs - fading) * 255 / kLabelFadeMs * opacity / 100);
    fill_pill(*surface, x, y, widths[i], row - gap, style.bubble, alpha);
    // The gap is taken from the bottom of the row, so the text is centred on the pill and not on
    // the row.
    push_text(frame, texts[i], x + widths[i] / 2, y + (row - gap) / 2, font, style.text, alpha);
  }
  frame.pixels = std::move(*surface).take_pixels();
  return frame;
}

}  // namespace tw::labs
