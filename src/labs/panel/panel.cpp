/*
 * Paints the gesture list's card in logical pixels, which Card scales to device pixels. Shapes go
 * straight onto one Surface, while texts are only collected for the window to draw on top.
 * draw_cheatsheet picks how many rows fit, sizes the surface, then paints back to front: frame,
 * title, search box, rows, thumb. The rows come ready-made from the snapshot; the helpers only
 * look up the entry or section that each one points to. icon_pixels stands apart and converts a
 * bitmap to the premultiplied form that an application icon needs.
 */
#include "labs/panel/panel.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string_view>

#include "core/config/i18n/translate.h"
#include "labs/render/draw.h"

namespace tw::labs {

namespace {

// Colours are 0xRRGGBB; the two alphas are for the accent fill behind the selected row and the
// primary fill of the search box.
struct Palette {
  std::uint32_t background, primary, secondary, accent;
  std::uint8_t selection_alpha, search_alpha;
};
constexpr Palette kDark{0x172439, 0xFFFFFF, 0x9FB3CC, 0x18C8FF, 46, 26};
constexpr Palette kLight{0xF2F6FC, 0x15263B, 0x5B6B80, 0x057EBC, 30, 14};

constexpr double kWidth = 352;
constexpr double kRowHeight = 32;
// 16 for the shadow, 76 for the title and search bars, then 6, half of the bottom margin. The
// other 6 lie below the last row.
constexpr double kRowsTop = 98;
// Title bar 40, search bar 36, bottom margin 12.
constexpr double kChrome = 88;
constexpr std::uint32_t kLimit = 15;

// Counts all entries of the earlier sections, shown or not.
std::size_t entries_before(const CheatsheetSnapshot& panel, std::size_t section) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < section; ++i) total += panel.sections[i].entries.size();
  return total;
}

// How many of a section's entries the list shows.
std::size_t shown_entries(const CheatsheetSnapshot& panel, std::size_t section) {
  const CheatsheetSection& s = panel.sections[section];
  switch (s.state) {
    case SectionState::kCollapsed:
      return 0;
    case SectionState::kAll:
      return s.entries.size();
    case SectionState::kLimited:
      break;
  }
  // The 15 places are shared by the sections in order. With limited sections of 6, 12 and 5
  // entries, the first shows 6, the second 9 and the third none. The comparison before the
  // subtraction keeps the unsigned value from wrapping. This only feeds the header arrow and the
  // "more" count, so it has to agree with the row list in the snapshot.
  const std::size_t before = entries_before(panel, section);
  const std::size_t limit = section == 0 ? kLimit : (before >= kLimit ? 0 : kLimit - before);
  return std::min(s.entries.size(), limit);
}

// Turns an index over all sections into an entry: with sections of 4 and 3 entries, index 5 is the
// second section's entry 1. Past the end gives null.
const CheatsheetEntry* entry_at(const CheatsheetSnapshot& panel, std::size_t index) {
  for (const CheatsheetSection& s : panel.sections) {
    if (index < s.entries.size()) return &s.entries[index];
    index -= s.entries.size();
  }
  return nullptr;
}

std::string count_text(std::size_t n) {
  return std::to_string(n);
}

// Borrows the surface, palette and text list, so all three must outlive it. Shapes are scaled by
// the transform `t_`; text positions and sizes are multiplied by the scale directly, since no
// drawing call sees them here.
class Card {
 public:
  Card(Surface& surface, double scale, const Palette& palette, std::vector<PanelText>& texts)
      : surface_(surface), s_(scale), p_(palette), texts_(texts), t_{.xx = scale, .yy = scale} {}

  const Palette& palette() const { return p_; }

  void fill_round(double x, double y, double w, double h, double r, std::uint32_t colour,
                  std::uint8_t alpha) {
    fill_path_rgb(surface_, rounded_rect_path(x, y, w, h, r), colour, alpha, t_);
  }
  void stroke_round_rect(double x, double y, double w, double h, double r, std::uint32_t colour,
                         std::uint8_t alpha, double width) {
    if (auto path = rounded_rect_path(x, y, w, h, r)) {
      stroke_round(surface_, *path, colour, width, t_, alpha);
    }
  }
  void line(double x0, double y0, double x1, double y1, std::uint32_t colour, std::uint8_t alpha,
            double width) {
    const raster::PointD points[] = {{x0, y0}, {x1, y1}};
    stroke_polyline(surface_, points, colour, alpha, width, t_);
  }
  void polyline(std::span<const raster::PointD> points, double dx, double dy, std::uint32_t colour,
                double width) {
    // Shifts a copy, so the caller's points stay relative to their box.
    std::vector<raster::PointD> moved(points.begin(), points.end());
    for (auto& p : moved) p = {p.x + dx, p.y + dy};
    stroke_polyline(surface_, moved, colour, 255, width, t_);
  }
  void fill(const Path& path, std::uint32_t colour) {
    fill_path_rgb(surface_, path, colour, 255, t_);
  }
  void icon(const CheatsheetApp& app, double x, double y, double size) {
    // Logical pixels per icon pixel. A 40-pixel icon at size 20 gives 0.5, and at scale 1.5 it
    // covers 30 device pixels. `icon_side` must not be 0; draw_title checks that.
    const double k = size / app.icon_side;
    draw_image(surface_, app.icon, app.icon_side, app.icon_side,
               {.xx = s_ * k, .yy = s_ * k, .x0 = s_ * x, .y0 = s_ * y}, ImageFilter::kBilinear);
  }
  void text(std::string value, double x, double y, double w, double size, std::uint32_t colour,
            bool bold, TextAlign align) {
    texts_.push_back({std::move(value), x * s_, y * s_, w * s_, size * s_, colour, bold, align});
  }

 private:
  Surface& surface_;
  double s_;
  const Palette& p_;
  std::vector<PanelText>& texts_;
  Affine t_;
};

void draw_frame(Card& card, double h) {
  // Six faint black layers, each 2 further in on every side, overlap to a shadow that darkens
  // towards the card. They sit 3 lower than the card, reaching 9 above it and 15 below, inside the
  // 16 margin.
  for (int k = 0; k < 6; ++k) {
    card.fill_round(4 + 2 * k, 7 + 2 * k, 344 - 4 * k, h + 24 - 4 * k, 22 - 2 * k, 0x000000, 7);
  }
  card.fill_round(16, 16, 320, h, 10, card.palette().background, 255);
  card.stroke_round_rect(16.5, 16.5, 319, h - 1, 9.5, card.palette().primary, 36, 1);
}

void draw_title(Card& card, const CheatsheetSnapshot& panel, const CheatsheetApp* app) {
  const Palette& p = card.palette();
  double title_x = 30;
  // The pixel count must match the side, or drawing would read past the icon. The cast comes first
  // so that the product is computed in size_t.
  if (app != nullptr && app->icon_side > 0 &&
      app->icon.size() == static_cast<std::size_t>(app->icon_side) * app->icon_side) {
    card.icon(*app, 30, 26, 20);
    title_x = 58;
  }
  const bool own_count = !panel.sections.empty() && panel.sections[0].group == SectionGroup::kOwn &&
                         !panel.sections[0].entries.empty();
  std::string title = app == nullptr || panel.title_from_model ? panel.model_title : app->name;
  // The title ends where the count begins, at 212, or else runs to 322. With an icon and a count
  // it gets 154, with neither 292.
  card.text(std::move(title), title_x, 36, (own_count ? 212 : 322) - title_x, 14, p.primary, true,
            TextAlign::kLeft);
  if (own_count) {
    const std::string n = count_text(panel.sections[0].entries.size());
    card.text(i18n::translate("cheatsheet.own_count", {{"n", n}}), 212, 36, 110, 12, p.secondary,
              false, TextAlign::kRight);
  }
  card.line(16, 56, 336, 56, p.primary, 28, 1);
}

void draw_search(Card& card, const CheatsheetSnapshot& panel) {
  const Palette& p = card.palette();
  card.fill_round(26, 61, 300, 26, 6, p.primary, p.search_alpha);
  // A corner radius of half the side makes this a circle, the lens; the short line after it is the
  // handle.
  card.stroke_round_rect(34.5, 68.5, 9, 9, 4.5, p.secondary, 255, 1.5);
  card.line(42.5, 76.5, 45.5, 79.5, p.secondary, 255, 1.5);
  if (panel.query.empty()) {
    card.text(i18n::translate("cheatsheet.search_placeholder"), 52, 74, 270, 13, p.secondary, false,
              TextAlign::kLeft);
  } else {
    card.text(panel.query, 52, 74, 270, 13, p.primary, false, TextAlign::kLeft);
  }
  card.line(16, 92, 336, 92, p.primary, 28, 1);
}

void draw_shape_glyph(Card& card, std::span<const raster::PointD> points, double y) {
  if (points.empty()) return;
  const std::uint32_t accent = card.palette().accent;
  // Centres the 22-wide glyph box on x 60, the middle of the column used for text glyphs, and with
  // `dy` in the 32-high row.
  const double dx = 49;
  const double dy = y + 5;
  card.polyline(points, dx, dy, accent, 1.8);
  const raster::PointD first{points[0].x + dx, points[0].y + dy};
  // The disc marks where the gesture starts; a single point gets no arrow head.
  if (auto disc = rounded_rect_path(first.x - 2.16, first.y - 2.16, 4.32, 4.32, 2.16)) {
    card.fill(*disc, accent);
  }
  if (points.size() < 2) return;
  const raster::PointD last{points.back().x + dx, points.back().y + dy};
  const raster::PointD prev = points[points.size() - 2];
  // The head follows the last segment only. `prev` has not been shifted yet, so the offset is
  // added here; without it the angle would be wrong. For a segment pointing right the angle is 0
  // and the back corners lie about 5.05 behind the tip and 2.76 to either side.
  const double theta = std::atan2(last.y - (prev.y + dy), last.x - (prev.x + dx));
  Path head;
  head.move_to(last.x, last.y);
  head.line_to(last.x - 5.76 * std::cos(theta + 0.5), last.y - 5.76 * std::sin(theta + 0.5));
  head.line_to(last.x - 5.76 * std::cos(theta - 0.5), last.y - 5.76 * std::sin(theta - 0.5));
  head.close();
  card.fill(head, accent);
}

void draw_gesture_row(Card& card, const CheatsheetSnapshot& panel, const CheatsheetEntry& entry,
                      double y) {
  const Palette& p = card.palette();
  const double c = y + 16;
  // `glyph` may be unset; the row then shows only its name.
  if (panel.glyph) {
    const CheatsheetGlyph glyph = panel.glyph(entry.pattern, 22, 3);
    if (const auto* label = std::get_if<std::string>(&glyph)) {
      card.text(*label, 28, c, 64, 11, p.secondary, false, TextAlign::kCentre);
    } else {
      draw_shape_glyph(card, std::get<std::vector<raster::PointD>>(glyph), y);
    }
  }
  card.text(config::pattern_label(entry.name, entry.pattern, panel.describe), 102, c, 220, 13,
            p.primary, false, TextAlign::kLeft);
}

void draw_header_row(Card& card, const CheatsheetSnapshot& panel, std::size_t section, double y,
                     bool first) {
  const Palette& p = card.palette();
  // `first` means the top visible row, not the first section: there the line under the search box
  // already separates it.
  if (!first) card.line(28, y + 0.5, 324, y + 0.5, p.primary, 28, 1);
  const CheatsheetSection& s = panel.sections[section];
  const std::string n = count_text(s.entries.size());
  std::string label = s.group == SectionGroup::kShared
                          ? i18n::translate("cheatsheet.shared", {{"n", n}})
                          : i18n::translate("cheatsheet.group", {{"name", s.name}, {"n", n}});
  // The arrow follows what is shown, so a limited section with no places left looks the same as a
  // collapsed one.
  label += shown_entries(panel, section) > 0 ? " ▾" : " ▸";
  card.text(std::move(label), 30, y + 16, 292, 12, p.secondary, true, TextAlign::kLeft);
}

void draw_more_row(Card& card, const CheatsheetSnapshot& panel, std::size_t section, double y) {
  // Cannot wrap, as shown_entries never exceeds the section's size: 12 entries with 9 shown leave
  // 3.
  const std::size_t hidden = panel.sections[section].entries.size() - shown_entries(panel, section);
  std::string label = i18n::translate("cheatsheet.more", {{"n", count_text(hidden)}});
  label += " ▾";
  card.text(std::move(label), 102, y + 16, 220, 12, card.palette().secondary, false,
            TextAlign::kLeft);
}

bool selected(const CheatsheetSnapshot& panel, const CheatsheetRow& row) {
  // The kind must match as well, since the same index means an entry in a gesture row and a
  // section in a header.
  if (!panel.selection || panel.selection->kind != row.kind) return false;
  return row.kind == RowKind::kNoMatch || panel.selection->index == row.index;
}

// `first + count` must not exceed the number of rows.
void draw_rows(Card& card, const CheatsheetSnapshot& panel, std::size_t first, std::size_t count) {
  const Palette& p = card.palette();
  for (std::size_t i = 0; i < count; ++i) {
    const CheatsheetRow& row = panel.rows[first + i];
    const double y = kRowsTop + kRowHeight * static_cast<double>(i);
    // Painted before the row's content, which would otherwise be covered.
    if (selected(panel, row)) card.fill_round(22, y + 2, 308, 28, 6, p.accent, p.selection_alpha);
    // Meaningful for header and "more" rows only; a gesture row's index counts entries and may
    // well be larger. With asserts compiled out, a row with a bad index is left blank.
    const bool section_ok = row.index < panel.sections.size();
    switch (row.kind) {
      case RowKind::kGesture:
        if (const CheatsheetEntry* entry = entry_at(panel, row.index)) {
          draw_gesture_row(card, panel, *entry, y);
        } else {
          assert(false && "row index comes from this panel");
        }
        break;
      case RowKind::kHeader:
        assert(section_ok && "row index comes from this panel");
        if (section_ok) draw_header_row(card, panel, row.index, y, i == 0);
        break;
      case RowKind::kMore:
        assert(section_ok && "row index comes from this panel");
        if (section_ok) draw_more_row(card, panel, row.index, y);
        break;
      case RowKind::kNoMatch:
        card.text(i18n::translate("cheatsheet.no_match"), 30, y + 16, 292, 13, p.secondary, false,
                  TextAlign::kLeft);
        break;
    }
  }
}

// Needs more rows than are visible, or the division below would be by zero. With 30 rows, 10
// visible and `first` 20, the track is 320 and the thumb about 107, and its lower end meets the
// track's end. The minimum of 16 keeps that true, because the travel is the track less the thumb.
void draw_thumb(Card& card, const CheatsheetSnapshot& panel, std::size_t first,
                std::size_t visible) {
  const double rows = static_cast<double>(panel.rows.size());
  const double track = kRowHeight * static_cast<double>(visible);
  const double thumb = std::max(track * static_cast<double>(visible) / rows, 16.0);
  const double top = kRowsTop + (track - thumb) * static_cast<double>(first) /
                                    (rows - static_cast<double>(visible));
  card.fill_round(329, top, 3, thumb, 1.5, card.palette().primary, 90);
}

}  // namespace

std::uint32_t cheatsheet_rows_max(double work_area_height, double layout_scale) {
  // A work area 1080 high at scale 1 gives 756 - 88 = 668, so 20 rows.
  const double fit = std::floor((work_area_height / layout_scale * 0.7 - kChrome) / kRowHeight);
  // NaN (no layout scale) and anything below one row give one row.
  if (!(fit >= 1)) return 1;
  // Capped before the cast, because converting infinity or a too large double to an integer is
  // undefined.
  return fit >= 65535 ? 65535 : static_cast<std::uint32_t>(fit);
}

CheatsheetImage draw_cheatsheet(const CheatsheetSnapshot& panel, bool dark,
                                const CheatsheetApp* app) {
  const double s = panel.render_scale;
  assert(s > 0 && "render scale is positive");
  // Written as a negation so that NaN is refused too.
  if (!(s > 0) || !std::isfinite(s)) return {};
  const std::size_t visible = std::min<std::size_t>(
      panel.rows.size(), cheatsheet_rows_max(panel.work_area_height, panel.layout_scale));
  const double rows_h = kRowHeight * static_cast<double>(visible);
  const double width = std::ceil(kWidth * s);
  // The rows plus 120: the bars, the bottom margin and 16 of shadow room above and below. Ten rows
  // at scale 1.5 give 440 × 1.5 = 660. Rounding up keeps a fractional last line.
  const double height = std::ceil(s * (rows_h + 76 + 12 + 32));
  // Compared as doubles, before the casts to 32 bits could overflow.
  if (width > Surface::kMaxSide || height > Surface::kMaxSide) return {};
  auto surface = Surface::make(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  assert(surface && "panel size is never zero");
  if (!surface) return {};

  CheatsheetImage image;
  Card card(*surface, s, dark ? kDark : kLight, image.texts);
  draw_frame(card, rows_h + kChrome);
  draw_title(card, panel, app);
  draw_search(card, panel);
  // Rows from the scroll offset on; an offset past the end shows the last ones.
  const std::size_t first = std::min<std::size_t>(panel.scroll_offset, panel.rows.size() - visible);
  draw_rows(card, panel, first, visible);
  if (panel.rows.size() > visible) draw_thumb(card, panel, first, visible);

  // The size is read before the pixels are moved out of the surface; nothing may draw through
  // `card` after that.
  image.width = surface->width();
  image.height = surface->height();
  image.pixels = std::move(*surface).take_pixels();
  return image;
}

// Reads the bitmap as one unbroken run of pixels, so rows must come without padding. Leftover
// bytes that do not fill a pixel are ignored.
std::vector<raster::Pixel> icon_pixels(std::span<const std::uint8_t> bitmap,
                                       std::uint32_t bytes_per_pixel, bool has_alpha,
                                       std::span<const std::uint32_t> mask) {
  if (bytes_per_pixel < 3) return {};
  // Exact (a·x) / 255, rounded down, for 8-bit a and x.
  auto times = [](std::uint32_t a, std::uint32_t x) {
    // Multiply and shift in place of a division: 128 and 200 give 25600 / 255, so 100. Even 255 ×
    // 255 × 32897 fits in 32 bits.
    return static_cast<std::uint8_t>((a * x * 32897) >> 23);
  };
  const std::size_t count = bitmap.size() / bytes_per_pixel;
  std::vector<raster::Pixel> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* px = &bitmap[i * bytes_per_pixel];
    std::uint32_t a = 255;
    // An alpha byte takes precedence and the mask is then not consulted. Without one, a pixel is
    // opaque unless its mask value is set, also where the mask is shorter than the bitmap.
    if (has_alpha && bytes_per_pixel >= 4) {
      a = px[3];
    } else if (i < mask.size() && (mask[i] & 0xFF) != 0) {
      a = 0;
    }
    // Alpha 0 turns the colours to 0 as well, as premultiplied pixels require.
    out[i] = raster::pack_bgra(times(a, px[0]), times(a, px[1]), times(a, px[2]),
                               static_cast<std::uint8_t>(a));
  }
  return out;
}

}  // namespace tw::labs
