/*
 * Cuts rectangles from a sprite sheet, sharpens their alpha and resamples them. reach_tiles drives
 * the rest: it works out one factor and one output size, then passes each fixed pose through
 * portrait_tile and scale_image. Cleaning comes before scaling, so the filter blends pixels whose
 * faint fringe is already gone. Pixels stay premultiplied throughout, which lets the four bytes of
 * a pixel share the same weights. No state is kept between calls.
 */
#include "labs/builtin/sprite_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tw::labs {

namespace {

constexpr TileRect kReachPoses[4] = {
    {0, 0, 160, 152}, {160, 0, 160, 152}, {320, 0, 160, 152}, {320, 160, 160, 152}};

raster::Pixel clean(raster::Pixel p) {
  const std::uint32_t a = raster::alpha_of(p);
  // Besides dropping faint pixels, this keeps the unsigned subtraction below from wrapping and the
  // division by a from meeting zero.
  if (a < 129) return 0;
  // The ramp is steep: 129 gives 2, 200 gives 151, and 250 or more gives 255.
  const std::uint32_t a2 = std::min<std::uint32_t>((21 * a - 2688) / 10, 255);
  const auto channel = [a, a2](std::uint32_t c) {
    // Colours are premultiplied, so they follow the alpha; a / 2 rounds to nearest. With a = 200
    // and a2 = 151, c = 100 becomes 15200 / 200 = 76.
    return static_cast<std::uint8_t>(std::min<std::uint32_t>((c * a2 + a / 2) / a, 255));
  };
  return raster::pack_bgra(channel(raster::blue_of(p)), channel(raster::green_of(p)),
                           channel(raster::red_of(p)), static_cast<std::uint8_t>(a2));
}

// Where output pixel i samples along one axis: the lower source index and
// the weights of it and the next.
struct Tap {
  std::int64_t lower = 0;
  float next = 0;  // the fraction towards lower + 1
  float here = 1;  // 1 − next
};

Tap tap(std::int32_t i, float factor) {
  // Pixel centres are matched, not corners: at factor 2, output 0 samples at -0.25, so lower is -1
  // and next is 0.75. A cast without floor would give lower 0 and a negative weight.
  const float u = (static_cast<float>(i) + 0.5f) / factor - 0.5f;
  const auto lower = static_cast<std::int64_t>(std::floor(u));
  const float next = u - static_cast<float>(lower);
  return {lower, next, 1 - next};
}

// `c` (not negative, below 2^23) rounded half away from zero and limited to
// 255: what clamp(round(c), 0, 255) gives, without a library call per channel.
std::uint32_t rounded_channel(float c) {
  auto n = static_cast<std::uint32_t>(c);
  if (c - static_cast<float>(n) >= 0.5f) ++n;
  return std::min<std::uint32_t>(n, 255);
}

}  // namespace

Result<png::Image> portrait_tile(const png::Image& sheet, const TileRect& rect) {
  const auto [x, y, w, h] = rect;
  // The sums are taken in 64 bits so that a large x + w cannot wrap and pass the check.
  if (w == 0 || h == 0 || std::uint64_t{x} + w > static_cast<std::uint64_t>(sheet.width) ||
      std::uint64_t{y} + h > static_cast<std::uint64_t>(sheet.height)) {
    return fail(ErrorCode::kInternal, "portrait tile");
  }
  png::Image out{.width = static_cast<std::int32_t>(w),
                 .height = static_cast<std::int32_t>(h),
                 .pixels = std::vector<raster::Pixel>(std::size_t{w} * h)};
  for (std::uint32_t row = 0; row < h; ++row) {
    for (std::uint32_t col = 0; col < w; ++col) {
      out.pixels[std::size_t{row} * w + col] =
          clean(sheet.pixels[(std::size_t{y} + row) * sheet.width + x + col]);
    }
  }
  return out;
}

png::Image scale_image(const png::Image& image, float factor, std::int32_t width,
                       std::int32_t height) {
  png::Image out{.width = std::max(width, 0),
                 .height = std::max(height, 0),
                 .pixels = std::vector<raster::Pixel>(static_cast<std::size_t>(std::max(width, 0)) *
                                                      std::max(height, 0))};
  // Written as a negation so that NaN also ends here, with a transparent image.
  if (!(factor > 0)) return out;
  std::vector<Tap> across(static_cast<std::size_t>(out.width));
  // The horizontal taps are the same for each row, so they are computed once.
  for (std::int32_t i = 0; i < out.width; ++i) across[static_cast<std::size_t>(i)] = tap(i, factor);
  // The premultiplied pixel at (x, y), transparent outside.
  const auto at = [&image](std::int64_t x, std::int64_t y) -> raster::Pixel {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return image.pixels[static_cast<std::size_t>(y * image.width + x)];
  };
  for (std::int32_t j = 0; j < out.height; ++j) {
    const Tap down = tap(j, factor);
    raster::Pixel* row = out.pixels.data() + static_cast<std::size_t>(j) * out.width;
    for (std::int32_t i = 0; i < out.width; ++i) {
      const Tap& t = across[static_cast<std::size_t>(i)];
      const raster::Pixel p00 = at(t.lower, down.lower);
      const raster::Pixel p01 = at(t.lower + 1, down.lower);
      const raster::Pixel p10 = at(t.lower, down.lower + 1);
      const raster::Pixel p11 = at(t.lower + 1, down.lower + 1);
      // Nothing to blend; the output pixel is already zero.
      if ((p00 | p01 | p10 | p11) == 0) continue;
      raster::Pixel p = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const auto channel = [shift](raster::Pixel q) {
          return static_cast<float>((q >> shift) & 0xFF);
        };
        const float top = channel(p00) * t.here + channel(p01) * t.next;
        const float bottom = channel(p10) * t.here + channel(p11) * t.next;
        p |= rounded_channel(top * down.here + bottom * down.next) << shift;
      }
      row[i] = p;
    }
  }
  return out;
}

Result<std::array<png::Image, 4>> reach_tiles(const png::Image& sheet, float scale,
                                              const Anchors& anchors) {
  const float height = anchors.portrait_base[1] * scale;
  const float factor = height / 152.0f;
  const float width = std::ceil(160.0f * factor);
  // The sizes are checked before the casts below, since converting a float beyond the integer's
  // range is undefined. A height of 76 gives factor 0.5 and width 80.
  if (!(height > 0) || std::ceil(height) > static_cast<float>(png::kMaxSide) ||
      width > static_cast<float>(png::kMaxSide)) {
    return fail(ErrorCode::kInternal, "reach sheet");
  }
  std::array<png::Image, 4> tiles;
  for (std::size_t k = 0; k < 4; ++k) {
    auto cut = portrait_tile(sheet, kReachPoses[k]);
    if (!cut) return fail(ErrorCode::kInternal, "reach sheet: " + cut.error().message());
    tiles[k] = scale_image(*cut, factor, static_cast<std::int32_t>(width),
                           static_cast<std::int32_t>(std::ceil(height)));
  }
  return tiles;
}

}  // namespace tw::labs
