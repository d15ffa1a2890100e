// Cutting portraits and poses out of the sprite characters' sheets: the
// cut's alpha cleaned so that soft edges become hard, then scaled with
// bilinear filtering. Pure.
#pragma once

#include <array>

#include "core/base/error/error.h"
#include "core/shell/png/png.h"
#include "labs/builtin/manifest.h"

namespace tw::labs {

// The rectangle cut out of `sheet`: alpha below 129 becomes transparent,
// any other a' = min((21a − 2688) / 10, 255) with each channel c becoming
// (c·a' + a/2) / a. A rectangle that is empty or leaves the sheet is an
// error ("portrait tile").
[[nodiscard]] Result<png::Image> portrait_tile(const png::Image& sheet, const TileRect& rect);

// `image` drawn at `factor` onto a transparent width × height image, bilinear.
png::Image scale_image(const png::Image& image, float factor, std::int32_t width,
                       std::int32_t height);

// The four 160 × 152 poses of a reach sheet, at (0, 0), (160, 0), (320, 0)
// and (320, 160), each cleaned and scaled to a height of portraitBase's y ×
// scale. A scale that is not positive, or a result too large to decode, is
// an error ("reach sheet").
[[nodiscard]] Result<std::array<png::Image, 4>> reach_tiles(const png::Image& sheet, float scale,
                                                            const Anchors& anchors);

}  // namespace tw::labs
