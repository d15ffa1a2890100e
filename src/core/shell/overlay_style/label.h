// The label's rules that need no drawing surface: font size limits and the
// label font of each interface language, the text bitmap size, the pill's
// size, place and pixels, and how text coverage is laid over the pill.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/shell/overlay_style/color.h"
#include "core/shell/raster/pixel.h"

namespace tw::overlay {

inline constexpr std::uint32_t kDefaultFontSize = 24;
inline constexpr std::uint32_t kMinFontSize = 16;
inline constexpr std::uint32_t kMaxFontSize = 96;

// The pill adds kPillPadX × kPillPadY to the text size; the text sits at
// (kTextLeft, kTextTop) inside it.
inline constexpr std::int32_t kPillPadX = 24;
inline constexpr std::int32_t kPillPadY = 10;
inline constexpr std::int32_t kTextLeft = 12;
inline constexpr std::int32_t kTextTop = 5;
inline constexpr float kPillCornerRadius = 9.0f;
inline constexpr Color kPillColor{200, 20, 24, 28};  // alpha is the most the pill reaches
// Text coverage at or below this is left out (keeps the pill clean of halo noise).
inline constexpr std::uint8_t kTextCoverageFloor = 7;

struct SizeI {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const SizeI&, const SizeI&) = default;
};

struct PointI {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PointI&, const PointI&) = default;
};

// A label font: the language tag it is made for and the face asked for.
struct LabelFont {
  std::string_view tag;
  std::string_view face;
};

// The label font for an active language index (0-10 a language, 11 the
// pseudo-locale); an index outside the table gets the Simplified Chinese one.
[[nodiscard]] LabelFont label_font(std::uint8_t language_index);

// A font size from the settings limited to kMinFontSize..kMaxFontSize.
[[nodiscard]] std::uint32_t clamp_font_size(std::uint32_t size);

// The text bitmap for a measured text of cx × cy: each side the next power of
// two, at least 256 × 64, so it is reused as labels grow.
[[nodiscard]] SizeI text_bitmap_size(std::int32_t cx, std::int32_t cy);

// The pill for a text of cx × cy on an overlay of `overlay`; none when the
// pill would not fit (the label is then not drawn).
[[nodiscard]] std::optional<SizeI> pill_size(std::int32_t cx, std::int32_t cy, SizeI overlay);

// The pill's top-left corner in overlay coordinates for a label centred on
// `centre` (screen) over an overlay at `origin`: kept wholly inside.
[[nodiscard]] PointI pill_position(PointI centre, PointI origin, SizeI pill, SizeI overlay);

// The premultiplied pill pixel (col, row) of a pill of `pill`: a rectangle with
// corners of radius 9 and a one-pixel soft edge, 0 outside it.
[[nodiscard]] raster::Pixel pill_pixel(std::int32_t col, std::int32_t row, SizeI pill);

// `pill` with text of coverage `coverage` (0..255) in `text` laid over it.
[[nodiscard]] raster::Pixel text_over_pill(std::uint8_t coverage, Color text, raster::Pixel pill);

}  // namespace tw::overlay
