// The gesture list's card: from a snapshot of the panel model, a
// premultiplied picture (shadow, background, borders, search box, highlights,
// shape glyphs, scroll thumb) and the text items the window draws on top.
// Logical pixels scaled by the render scale. Pure; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/config/config/pattern_label.h"
#include "core/config/config/step.h"
#include "core/shell/raster/distance.h"
#include "core/shell/raster/pixel.h"

namespace tw::labs {

enum class SectionGroup : std::uint8_t {
  kOwn,     // the application's own scope: no header
  kShared,  // the global scope
  kNamed,   // a named group
};

// 0 collapsed, 1 all entries shown, 2 limited.
enum class SectionState : std::uint8_t { kCollapsed = 0, kAll = 1, kLimited = 2 };

struct CheatsheetEntry {
  std::string name;
  std::vector<config::Step> pattern;
};

struct CheatsheetSection {
  SectionGroup group = SectionGroup::kShared;
  std::string name;  // of a named group
  SectionState state = SectionState::kAll;
  std::vector<CheatsheetEntry> entries;
};

enum class RowKind : std::uint8_t { kGesture = 0, kHeader = 1, kMore = 2, kNoMatch = 3 };

// A gesture row's index counts entries across all sections; a header's or
// more row's is its section's.
struct CheatsheetRow {
  RowKind kind = RowKind::kGesture;
  std::uint32_t index = 0;
  friend bool operator==(const CheatsheetRow&, const CheatsheetRow&) = default;
};

// A gesture's shape as points inside the box, or a short text (button and
// key names) when it has no drawable shape.
using CheatsheetGlyph = std::variant<std::string, std::vector<raster::PointD>>;
// (pattern, box size, margin) → the glyph.
using GlyphMaker = std::function<CheatsheetGlyph(std::span<const config::Step>, double, double)>;

// What the drawing reads of the panel model.
struct CheatsheetSnapshot {
  std::vector<CheatsheetSection> sections;
  std::vector<CheatsheetRow> rows;  // the model's whole row list
  std::string query;
  std::optional<CheatsheetRow> selection;
  std::uint32_t scroll_offset = 0;  // first row shown
  double work_area_height = 0;
  double layout_scale = 1;
  double render_scale = 1;
  std::string model_title;
  bool title_from_model = false;
  GlyphMaker glyph;
  config::StepDescriber describe;  // for a row's name, as pattern_label takes it
};

// The target application; `icon` is side × side premultiplied pixels.
struct CheatsheetApp {
  std::string name;
  std::int32_t icon_side = 0;
  std::vector<raster::Pixel> icon;
};

enum class TextAlign : std::uint8_t { kLeft = 0, kCentre = 1, kRight = 2 };

// One line of text in device pixels: from x, w wide (ellipsis past it),
// vertically centred on y, in a box ceil(1.6 × size) high.
struct PanelText {
  std::string text;
  double x = 0;
  double y = 0;
  double w = 0;
  double size = 0;
  std::uint32_t colour = 0;  // 0xRRGGBB
  bool bold = false;
  TextAlign align = TextAlign::kLeft;
  friend bool operator==(const PanelText&, const PanelText&) = default;
};

struct CheatsheetImage {
  std::vector<raster::Pixel> pixels;  // width × height 0xAARRGGBB, premultiplied, top row first
  std::vector<PanelText> texts;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// How many rows fit in 70 % of the work area under the title, search bar
// and margin; at least 1.
[[nodiscard]] std::uint32_t cheatsheet_rows_max(double work_area_height, double layout_scale);

// The card. A render scale that is not positive (or too large to draw) gives
// an empty image; a gesture row outside the sections is skipped.
[[nodiscard]] CheatsheetImage draw_cheatsheet(const CheatsheetSnapshot& panel, bool dark,
                                              const CheatsheetApp* app);

// An icon's colour rows (blue, green, red and, with `has_alpha`, alpha
// bytes) and optional AND mask (the first byte of each 32-bit value) to
// premultiplied pixels; empty for fewer than 3 bytes a pixel.
[[nodiscard]] std::vector<raster::Pixel> icon_pixels(std::span<const std::uint8_t> bitmap,
                                                     std::uint32_t bytes_per_pixel, bool has_alpha,
                                                     std::span<const std::uint32_t> mask);

}  // namespace tw::labs
