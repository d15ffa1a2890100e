/*
 * Draws the floater button into a square surface: the user's picture or the built-in icon first,
 * then the ring over it. The resulting pixels go to the window as they are, or through the data
 * URL code for the preview. Opacity is a separate step on finished pixels, so one drawing can be
 * dimmed without knowing how it was made.
 */
#include "labs/controls/floater.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "labs/controls/data_url.h"
#include "labs/render/draw.h"

namespace tw::labs {

namespace {

constexpr std::uint32_t kDiscBlue = 0x009EF2;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRingShade = 0x141414;
// The zig-zag on a 32-unit design square.
constexpr std::array<raster::PointD, 4> kZigZag = {{{7, 11}, {13.5, 21}, {19, 13}, {25, 21}}};

void draw_default_icon(Surface& surface, double n) {
  const double c = n / 2;
  // A corner radius of half the side turns the rounded square into a disc, one pixel clear of each
  // edge.
  fill_path_rgb(surface, rounded_rect_path(1, 1, n - 2, n - 2, c - 1), kDiscBlue, 255, {});
  // The design square, centred, takes 68 % of the button.
  const double u = 0.68 * n / 32;
  // Puts the design point (16, 16) at the centre of the button. For n = 64, u is 1.36 and the
  // offset 10.24, so the first point (7, 11) lands at (19.76, 25.2).
  const double offset = c - 16 * u;
  std::array<raster::PointD, kZigZag.size()> points;
  for (std::size_t i = 0; i < kZigZag.size(); ++i) {
    points[i] = {kZigZag[i].x * u + offset, kZigZag[i].y * u + offset};
  }
  stroke_polyline(surface, points, kWhite, 255, 3.8 * u, {});
}

void draw_custom(Surface& surface, double n, const png::Image& picture) {
  // The longer side fills the button and the shorter one is centred. A 200 × 100 picture at n = 50
  // gets k = 0.25 and starts at y = 12.5.
  const double k = n / std::max(picture.width, picture.height);
  const Affine fit{
      .xx = k, .yy = k, .x0 = (n - picture.width * k) / 2, .y0 = (n - picture.height * k) / 2};
  draw_image(surface, picture.pixels, picture.width, picture.height, fit, ImageFilter::kBicubic);
}

void draw_ring(Surface& surface, double n) {
  const double r = 0.45 * n;
  const auto circle = rounded_rect_path(n / 2 - r, n / 2 - r, 2 * r, 2 * r, r);
  if (!circle) return;
  // The wider dark stroke must come first: the white one covers its middle and leaves a dark rim
  // on both sides, which keeps the ring visible on light and dark pictures.
  stroke_round(surface, *circle, kRingShade, 0.1 * n, {}, 160);
  stroke_round(surface, *circle, kWhite, 0.06 * n, {}, 255);
}

}  // namespace

std::optional<png::Image> draw_floater(std::uint32_t side, const png::Image* custom, bool ring) {
  // A configured size is not trusted with more memory than a decoded picture.
  if (side == 0 || side > static_cast<std::uint32_t>(png::kMaxSide) ||
      std::int64_t{side} * side > png::kMaxPixels) {
    return std::nullopt;
  }
  const auto n_px = static_cast<std::int32_t>(side);
  auto surface = Surface::make(n_px, n_px);
  if (!surface) return std::nullopt;
  const double n = side;
  if (custom != nullptr) {
    draw_custom(*surface, n, *custom);
  } else {
    draw_default_icon(*surface, n);
  }
  if (ring) draw_ring(*surface, n);
  return png::Image{n_px, n_px, std::move(*surface).take_pixels()};
}

std::vector<raster::Pixel> floater_pixels(std::uint32_t side, const png::Image* custom, bool ring) {
  // The surface already holds 0xAARRGGBB words.
  auto image = draw_floater(side, custom, ring);
  return image ? std::move(image->pixels) : std::vector<raster::Pixel>{};
}

void apply_opacity(std::span<raster::Pixel> pixels, std::uint32_t percent, bool keep_hit_testable) {
  // Percent becomes a factor of 0 to 255, rounded down: 50 gives 127. One factor scales colour and
  // alpha alike, so premultiplied colours stay no greater than their alpha.
  const std::uint32_t f = std::min<std::uint32_t>(percent, 100) * 255 / 100;
  // (f·x + 127) / 255 for 8-bit f and x, without a division.
  auto scale = [f](std::uint32_t x) { return ((f * x + 127) * 32897) >> 23; };
  for (raster::Pixel& p : pixels) {
    p = raster::pack_bgra(static_cast<std::uint8_t>(scale(raster::blue_of(p))),
                          static_cast<std::uint8_t>(scale(raster::green_of(p))),
                          static_cast<std::uint8_t>(scale(raster::red_of(p))),
                          static_cast<std::uint8_t>(scale(raster::alpha_of(p))));
    // A value below 0x01000000 has alpha 0. The whole pixel is replaced, so it ends as black at
    // alpha 1.
    if (keep_hit_testable && p < 0x01000000) p = 0x01000000;
  }
}

std::optional<std::string> floater_preview(std::string_view image, std::uint32_t side) {
  const auto custom = decode_data_url(image);
  const auto picture =
      draw_floater(std::clamp<std::uint32_t>(side, 16, 256), custom ? &*custom : nullptr, false);
  if (!picture) return std::nullopt;
  return encode_data_url(*picture);
}

}  // namespace tw::labs
