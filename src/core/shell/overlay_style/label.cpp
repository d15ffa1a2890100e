/*
 * Works out a label from settings and measured text to pixels. The measured size gives the text
 * bitmap and, through pill_size, the pill; that size then feeds pill_position for the place and
 * pill_pixel for the background, over which text_over_pill lays the text. The functions keep no
 * state, and sizes and positions are computed in 64 bits where sums could leave the 32-bit range.
 */
#include "core/shell/overlay_style/label.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "core/config/i18n/active.h"
#include "core/config/i18n/language.h"

namespace tw::overlay {
namespace {

// By active language index (the order of tw::i18n::Language, then the pseudo-locale).
constexpr std::array<LabelFont, 12> kLabelFonts{{
    {"zh-CN", "Microsoft YaHei UI"},
    {"zh-TW", "Microsoft JhengHei UI"},
    {"en-US", "Segoe UI"},
    {"es-ES", "Segoe UI"},
    {"fr-FR", "Segoe UI"},
    {"de-DE", "Segoe UI"},
    {"ja-JP", "Yu Gothic UI"},
    {"pt-BR", "Segoe UI"},
    {"ru-RU", "Segoe UI"},
    {"it-IT", "Segoe UI"},
    {"ko-KR", "Malgun Gothic"},
    {"qps-ploc", "Segoe UI"},
}};

// A language added without a row in the table stops the build here; the next check ties the
// pseudo-locale to the last row.
static_assert(kLabelFonts.size() == i18n::kLanguageCount + 1);
static_assert(i18n::kPseudoLocaleIndex == i18n::kLanguageCount);

constexpr std::int32_t kMinTextBitmapWidth = 256;
constexpr std::int32_t kMinTextBitmapHeight = 64;

std::int32_t power_of_two_at_least(std::int32_t v, std::int32_t floor) {
  if (v <= floor) return floor;
  // bit_ceil leaves a power of two as it is: 300 becomes 512, and 512 stays 512.
  return static_cast<std::int32_t>(std::bit_ceil(static_cast<std::uint32_t>(v)));
}

std::int32_t clamp_to(std::int64_t v, std::int64_t hi) {
  // std::clamp needs its low bound not above its high one, so a negative hi is raised to 0; a pill
  // wider than the overlay then sits at 0.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, std::max<std::int64_t>(hi, 0)));
}

}  // namespace

LabelFont label_font(std::uint8_t language_index) {
  return language_index < kLabelFonts.size() ? kLabelFonts[language_index] : kLabelFonts[0];
}

std::uint32_t clamp_font_size(std::uint32_t size) {
  return std::clamp(size, kMinFontSize, kMaxFontSize);
}

SizeI text_bitmap_size(std::int32_t cx, std::int32_t cy) {
  return {power_of_two_at_least(cx, kMinTextBitmapWidth),
          power_of_two_at_least(cy, kMinTextBitmapHeight)};
}

std::optional<SizeI> pill_size(std::int32_t cx, std::int32_t cy, SizeI overlay) {
  const std::int64_t w = std::int64_t{cx} + kPillPadX;
  const std::int64_t h = std::int64_t{cy} + kPillPadY;
  // Past this test both sums are at most the overlay's size, so narrowing them loses nothing.
  if (cx < 0 || cy < 0 || w > overlay.width || h > overlay.height) return std::nullopt;
  return SizeI{static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
}

PointI pill_position(PointI centre, PointI origin, SizeI pill, SizeI overlay) {
  // Screen position less the overlay's origin, then half the pill: centre 500, origin 100 and
  // width 81 give 360, as 81 / 2 truncates to 40.
  const std::int64_t left = std::int64_t{centre.x} - origin.x - pill.width / 2;
  const std::int64_t top = std::int64_t{centre.y} - origin.y - pill.height / 2;
  return {clamp_to(left, std::int64_t{overlay.width} - pill.width),
          clamp_to(top, std::int64_t{overlay.height} - pill.height)};
}

raster::Pixel pill_pixel(std::int32_t col, std::int32_t row, SizeI pill) {
  const float half_w = static_cast<float>(pill.width) / 2.0f;
  const float half_h = static_cast<float>(pill.height) / 2.0f;
  // dx and dy measure from the pixel's centre to the rectangle left when each side is moved in by
  // the corner radius. Taking the radius off again at the end gives dist, the signed distance to
  // the rounded outline: negative inside, positive outside.
  const float dx =
      std::fabs(static_cast<float>(col) + 0.5f - half_w) - (half_w - kPillCornerRadius);
  const float dy =
      std::fabs(static_cast<float>(row) + 0.5f - half_h) - (half_h - kPillCornerRadius);
  // Outside the corners one term is 0, and the hypotenuse is the other
  // exactly: the root is only needed at the corners.
  const float ex = std::max(dx, 0.0f);
  const float ey = std::max(dy, 0.0f);
  const float outside = ex == 0.0f ? ey : ey == 0.0f ? ex : std::hypot(ex, ey);
  const float dist = std::min(std::max(dx, dy), 0.0f) + outside - kPillCornerRadius;
  // Half a pixel inside the outline is full coverage, half a pixel outside none. On a pill 100
  // wide, column 0 beside the straight edge has dist -0.5 and is full, while the corner pixel (0,
  // 0) has hypot(8.5, 8.5) - 9, about 3, and stays empty.
  const float coverage = std::clamp(0.5f - dist, 0.0f, 1.0f);
  if (!(coverage > 0.0f)) return 0;
  const auto alpha = static_cast<std::uint32_t>(
      std::clamp(coverage * static_cast<float>(kPillColor.alpha), 0.0f, 255.0f));
  // Premultiplies by the alpha already reduced by coverage: at the full 200, blue 28 becomes 21.
  const auto scaled = [alpha](std::uint8_t c) {
    return static_cast<std::uint8_t>(alpha * c / 255);
  };
  return raster::pack_bgra(scaled(kPillColor.blue), scaled(kPillColor.green),
                           scaled(kPillColor.red), static_cast<std::uint8_t>(alpha));
}

raster::Pixel text_over_pill(std::uint8_t coverage, Color text, raster::Pixel pill) {
  if (coverage <= kTextCoverageFloor) return pill;
  // Coverage and the colour's own alpha multiply: 128 with alpha 128 gives 64. The channels are
  // scaled by this same value to keep the pixel premultiplied.
  const std::uint32_t a = std::uint32_t{coverage} * text.alpha / 255;
  const auto scaled = [a](std::uint8_t c) { return static_cast<std::uint8_t>(a * c / 255); };
  return raster::over(raster::pack_bgra(scaled(text.blue), scaled(text.green), scaled(text.red),
                                        static_cast<std::uint8_t>(a)),
                      pill);
}

}  // namespace tw::overlay
