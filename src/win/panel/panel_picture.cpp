/*
 * Paints the cheatsheet panel in two stages. paint_panel turns the panel model into a snapshot and
 * has labs::draw_cheatsheet paint the card; the image also carries text runs, which
 * draw_panel_texts then draws over its pixels with the platform's fonts. A run is shortened to its
 * width by fit_text, shaped, rasterised into a coverage box and blended in, clipped at the image's
 * edges. A text that cannot be laid out is skipped, but a missing font stops the drawing.
 */
#include "win/panel/panel_picture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <variant>

#include "core/base/numeric/nearest.h"
#include "core/shell/cheatsheet/cheatsheet.h"

namespace tw::win {

namespace {

constexpr double kTextBoxHeight = 1.6;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

labs::SectionGroup section_group(const cheatsheet::GroupLabel& label) {
  if (std::holds_alternative<cheatsheet::OwnGroup>(label)) return labs::SectionGroup::kOwn;
  if (std::holds_alternative<cheatsheet::SharedGroup>(label)) return labs::SectionGroup::kShared;
  return labs::SectionGroup::kNamed;
}

labs::SectionState section_state(cheatsheet::GroupState state) {
  switch (state) {
    case cheatsheet::GroupState::kCollapsed:
      return labs::SectionState::kCollapsed;
    case cheatsheet::GroupState::kExpanded:
      return labs::SectionState::kAll;
    case cheatsheet::GroupState::kAutomatic:
      break;
  }
  return labs::SectionState::kLimited;
}

// The kind is cast by number, so the enums of cheatsheet and labs must give matching kinds the
// same values; a change in one alone would turn rows into the wrong kind.
labs::CheatsheetRow card_row(const cheatsheet::PanelItem& item) {
  return {static_cast<labs::RowKind>(item.kind), static_cast<std::uint32_t>(item.value)};
}

labs::CheatsheetGlyph card_glyph(std::span<const config::Step> pattern, double size,
                                 double margin) {
  auto glyph =
      cheatsheet::entry_glyph(pattern, static_cast<float>(size), static_cast<float>(margin));
  if (auto* label = std::get_if<std::string>(&glyph)) return std::move(*label);
  std::vector<raster::PointD> points;
  for (const cheatsheet::GlyphPoint& p : std::get<cheatsheet::GlyphLine>(glyph).points) {
    points.push_back({p.x, p.y});
  }
  return points;
}

labs::CheatsheetSnapshot snapshot(const cheatsheet::PanelModel& model) {
  labs::CheatsheetSnapshot out;
  for (std::size_t g = 0; g < model.groups.size(); ++g) {
    const cheatsheet::CheatsheetGroup& group = model.groups[g];
    labs::CheatsheetSection section;
    section.group = section_group(group.label);
    if (const auto* named = std::get_if<cheatsheet::NamedGroup>(&group.label)) {
      section.name = named->name;
    }
    // There may be fewer states than groups; a section without one keeps its default.
    if (g < model.group_states.size()) section.state = section_state(model.group_states[g]);
    for (const cheatsheet::CheatsheetEntry& entry : group.entries) {
      section.entries.push_back({entry.name, entry.pattern});
    }
    out.sections.push_back(std::move(section));
  }
  for (const cheatsheet::PanelItem& item : cheatsheet::panel_items(model)) {
    out.rows.push_back(card_row(item));
  }
  out.query = model.query;
  if (model.selection) out.selection = card_row(*model.selection);
  out.scroll_offset = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(model.scroll, std::numeric_limits<std::uint32_t>::max()));
  // The model decides how many rows fit (its hit test relies on it); the
  // card is given a logical height that fits exactly that many, so that
  // rounding in its own sum cannot lose a row.
  const double rows = static_cast<double>(cheatsheet::visible_row_limit(model));
  out.work_area_height = (rows * cheatsheet::kPanelRowHeight + 88 + 16) / 0.7;
  out.layout_scale = 1;
  out.render_scale = model.monitor.scale;
  out.model_title = model.title;
  out.title_from_model = model.title_from_scope;
  out.glyph = card_glyph;
  out.describe = cheatsheet::trigger_label;
  return out;
}

// Steps over UTF-8 continuation bytes (10xxxxxx), so a cut does not fall inside a code point: in
// "é", stored as C3 A9, 0 leads to 2. The position passed in must be below text.size().
std::size_t next_boundary(std::string_view text, std::size_t at) {
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

std::int32_t saturated_ceil(double v) {
  // NaN, zero and negatives give 0, and large values stop at 2^20, so the cast stays in range;
  // 12.1 gives 13.
  if (!(v > 0)) return 0;
  return v >= 1 << 20 ? 1 << 20 : static_cast<std::int32_t>(std::ceil(v));
}

// The coverage `c` of the text colour over the picture's pixel.
raster::Pixel blend(raster::Pixel target, std::uint32_t colour, std::uint32_t c) {
  // Weighted mean of ink and background: ink 200 over 100 with c = 128 is (200 × 128 + 100 × 127)
  // / 255 = 150.
  const auto mix = [c](std::uint32_t fg, std::uint32_t bg) {
    return static_cast<std::uint8_t>((fg * c + bg * (255 - c)) / 255);
  };
  return raster::pack_bgra(
      mix(colour & 0xFF, raster::blue_of(target)),
      mix((colour >> 8) & 0xFF, raster::green_of(target)),
      mix((colour >> 16) & 0xFF, raster::red_of(target)),
      static_cast<std::uint8_t>(c + raster::alpha_of(target) * (255 - c) / 255));
}

// Draws one run in a box run.w wide and 1.6 times the text size high, where run.x is the left edge
// and run.y the vertical middle. For size 10 and y = 50 the box is 16 high and starts at 42.
void draw_run(labs::CheatsheetImage& image, const labs::PanelText& run, platform::TextFont& font) {
  const std::int32_t width = saturated_ceil(run.w);
  const std::int32_t height = saturated_ceil(run.size * kTextBoxHeight);
  if (width < 1 || height < 1) return;
  auto fitted = fit_text(font, run.text, width);
  if (!fitted) return;
  auto shaped = font.shape(*fitted);
  if (!shaped) return;  // a text that cannot be laid out is left out
  std::vector<std::uint8_t> box(static_cast<std::size_t>(width) * height, 0);
  std::int32_t dx = 0;
  if (run.align == labs::TextAlign::kCentre) dx = (width - shaped->extent.width) / 2;
  if (run.align == labs::TextAlign::kRight) dx = width - shaped->extent.width;
  const std::int32_t dy = (height - shaped->extent.height) / 2;
  // Drawn at its offset inside the box, cut by the box.
  for (platform::PlacedGlyph& g : shaped->glyphs) {
    // A lone ellipsis can be wider than the box; dx is then negative, and the text starts at the
    // left edge instead. A text 60 wide in a box of 100 moves by 20 when centred and by 40 when
    // right-aligned.
    g.left += std::max(dx, 0);
    g.top += dy;
  }
  platform::draw_text(*shaped, {box, width, height, width});
  const std::int32_t left = numeric::nearest_i32(run.x);
  const std::int32_t top = numeric::nearest_i32(run.y - height / 2.0);
  for (std::int32_t y = 0; y < height; ++y) {
    const std::int64_t ty = std::int64_t{top} + y;
    if (ty < 0 || ty >= image.height) continue;
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint8_t c = box[static_cast<std::size_t>(y) * width + x];
      const std::int64_t tx = std::int64_t{left} + x;
      if (c == 0 || tx < 0 || tx >= image.width) continue;
      raster::Pixel& target = image.pixels[static_cast<std::size_t>(ty) * image.width + tx];
      target = blend(target, run.colour, c);
    }
  }
}

}  // namespace

// Tries the whole text first, then searches by halves over the cut positions, which relies on a
// longer start not being narrower. A shaping error at any step is returned.
Result<std::string> fit_text(platform::TextFont& font, std::string_view text, std::int32_t width) {
  auto whole = font.shape(text);
  if (!whole) return std::unexpected(std::move(whole).error());
  if (whole->extent.width <= width) return std::string(text);
  std::vector<std::size_t> cuts{0};
  for (std::size_t at = 0; at < text.size();) cuts.push_back(at = next_boundary(text, at));
  const auto cut = [&](std::size_t i) {
    return std::string(text.substr(0, cuts[i])) + std::string(kEllipsis);
  };
  // The longest start that fits with its ellipsis; when none does, the
  // ellipsis alone.
  std::size_t lo = 0;
  std::size_t hi = cuts.size() - 1;
  while (lo < hi) {
    // Rounding up guarantees progress: with lo = 2 and hi = 3, mid is 3, while 2 could set lo to 2
    // again without end.
    const std::size_t mid = (lo + hi + 1) / 2;
    auto trial = font.shape(cut(mid));
    if (!trial) return std::unexpected(std::move(trial).error());
    if (trial->extent.width <= width) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return cut(lo);
}

std::int32_t panel_icon_side(float scale) {
  return saturated_ceil(20.0 * static_cast<double>(scale));
}

labs::CheatsheetImage paint_panel(const cheatsheet::PanelModel& model, bool dark,
                                  const ProgramInfo* program) {
  const labs::CheatsheetSnapshot card = snapshot(model);
  // A program with neither description nor icon is treated like none. If just the icon is there,
  // the model's title stands in for the description.
  if (program == nullptr || (!program->description && program->icon.empty())) {
    return labs::draw_cheatsheet(card, dark, nullptr);
  }
  labs::CheatsheetApp app{program->description.value_or(model.title), program->icon_side,
                          program->icon};
  return labs::draw_cheatsheet(card, dark, &app);
}

// Returns false at the first font that cannot be had; runs before it are already in the image. An
// image whose pixel count does not match its size is left as it is, with true.
bool draw_panel_texts(labs::CheatsheetImage& image, platform::FontCache& fonts,
                      std::string_view face) {
  if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) return true;
  for (const labs::PanelText& run : image.texts) {
    // A size of 12.5 asks for 13; sizes that round below 1, and NaN, are skipped, and 4096 is the
    // upper limit.
    const double size = std::round(run.size);
    if (!(size >= 1)) continue;
    auto font =
        fonts.font(face, size > 4096 ? 4096u : static_cast<std::uint32_t>(size),
                   run.bold ? platform::FontWeight::kSemiBold : platform::FontWeight::kRegular);
    if (!font) return false;
    draw_run(image, run, **font);
  }
  return true;
}

}  // namespace tw::win
