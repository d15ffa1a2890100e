#include "win/snip/text.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/config/i18n/active.h"
#include "core/shell/overlay_style/label.h"
#include "core/shell/snip/layout_cache.h"
#include "platform/ime/ime.h"

namespace tw::win {

namespace {

struct Line {
  std::size_t start = 0;
  std::string_view text;
};

// An empty text and a trailing "\n" each give an empty line.
std::vector<Line> lines_of(std::string_view text) {
  std::vector<Line> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t brk = text.find('\n', start);
    if (brk == std::string_view::npos) {
      out.push_back({start, text.substr(start)});
      return out;
    }
    out.push_back({start, text.substr(start, brk - start)});
    start = brk + 1;
  }
}

}  // namespace

std::shared_ptr<const snip::TextLayout> build_text_layout(platform::FontCache& fonts,
                                                          std::string_view face,
                                                          std::string_view text,
                                                          std::int32_t font_size) {
  if (font_size < 1) return nullptr;
  auto font =
      fonts.font(face, static_cast<std::uint32_t>(font_size), platform::FontWeight::kMedium);
  if (!font) return nullptr;
  auto layout = std::make_shared<snip::TextLayout>();
  layout->line_height = std::max((*font)->line_height(), 1);
  const std::int32_t pad = std::max(font_size / 6, 2);

  std::vector<platform::ShapedText> shaped;
  std::int32_t widest = pad;
  for (const Line& line : lines_of(text)) {
    auto whole = (*font)->shape(line.text);
    if (!whole) return nullptr;
    // A stop before every character and one at the line's end.
    std::vector<snip::CaretStop> stops{{line.start, pad}};
    for (const platform::PenStop& after : whole->partial_extents) {
      stops.push_back({line.start + after.end, pad + after.x});
    }
    widest = std::max(widest, stops.back().x);
    layout->lines.push_back(std::move(stops));
    shaped.push_back(std::move(*whole));
  }
  layout->width = static_cast<std::uint32_t>(widest + pad);
  layout->height = static_cast<std::uint32_t>(layout->lines.size()) *
                   static_cast<std::uint32_t>(layout->line_height);
  layout->mask.assign(std::size_t{layout->width} * layout->height, 0);
  const auto w = static_cast<std::int32_t>(layout->width);
  for (std::size_t i = 0; i < shaped.size(); ++i) {
    const std::size_t top = i * static_cast<std::size_t>(layout->line_height);
    platform::CoverageImage image{
        std::span(layout->mask).subspan(top * layout->width + static_cast<std::size_t>(pad)),
        w - pad, layout->line_height, w};
    platform::draw_text(shaped[i], image);
  }
  return layout;
}

std::shared_ptr<const snip::TextLayout> text_layout(std::string_view text, std::int32_t font_size) {
  thread_local platform::FontCache fonts;
  thread_local snip::TextLayoutCache cache([](std::string_view t, std::int32_t size) {
    return build_text_layout(fonts, overlay::label_font(i18n::active_language_index()).face, t,
                             size);
  });
  return cache.get(text, font_size);
}

bool place_ime_at_caret(platform::Window w, snip::Point caret, std::int32_t line_height,
                        snip::Point origin) {
  const platform::PointI at{snip::clamp_to_i32(std::int64_t{caret.x} - origin.x),
                            snip::clamp_to_i32(std::int64_t{caret.y} - origin.y)};
  return platform::place_ime(w, at, {at.x, snip::clamp_to_i32(std::int64_t{at.y} + line_height)});
}

}  // namespace tw::win
