/*
 * Draws marks into images, writes the SVG of the two tool bars and crops captures. draw_mark picks
 * a path by kind: mosaic, blur and text change pixels directly, while the shapes become an SVG
 * element in mark_svg and reach the image through draw_mark_within and render_region. mark_bounds
 * limits what the shapes and the mosaic may touch, so it has to cover all that their SVG paints.
 * Mark points and the origin ox, oy share one coordinate system; subtracting the origin gives
 * image pixels. No state is kept between calls.
 */
#include "win/snip/draw.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "core/gesture/recognition/saturating.h"
#include "labs/builtin/assets.h"

namespace tw::win {

namespace {

using recognition::round_to_i32;
using recognition::saturating_i32;
using snip::clamp_to_i32;
using snip::Mark;
using snip::MarkKind;
using snip::Point;
using snip::Rect;
using std::int64_t;

// toolbar_svg indexes this by button id, so the order has to follow the ids. The shapes are laid
// out in a box of 20 by 20 units and take their colour from the group around them.
constexpr std::array<std::string_view, 15> kIcons = {
    R"(<path d="M4 5H16V15H4Z"/>)",
    R"(<ellipse cx="10" cy="10" rx="6.5" ry="5"/>)",
    R"(<path d="M4 16L14.5 5.5M9 5H15V11"/>)",
    R"(<path d="M5 15L14 6L16 8L7 17H4V14Z"/>)",
    R"(<rect x="3" y="11" width="14" height="5" fill="currentColor" stroke="none" opacity=".43"/><path d="M7 11L12 4L15 6L11 11"/>)",
    R"(<g fill="currentColor" stroke="none"><path d="M4 4h6v6H4zM10 10h6v6h-6z"/><path d="M10 4h6v6h-6zM4 10h6v6H4z" opacity=".35"/></g>)",
    R"(<g fill="currentColor" stroke="none"><circle cx="10" cy="10" r="7" opacity=".24"/><circle cx="10" cy="10" r="4.5" opacity=".51"/><circle cx="10" cy="10" r="2"/></g>)",
    R"(<path d="M4.5 4.5H15.5M10 4.5V16M7.5 16H12.5"/>)",
    R"(<path d="M5 9H12Q16 9 16 12.5Q16 16 12 16H8M8 6L5 9L8 12"/>)",
    R"(<path d="M15 9H8Q4 9 4 12.5Q4 16 8 16H12M12 6L15 9L12 12"/>)",
    R"(<path d="M5 5L15 15M15 5L5 15"/>)",
    R"(<path d="M7.5 3.5H12.5M8.5 3.5L8 9L5.5 11.5H14.5L12 9L11.5 3.5M10 11.5V16.5"/>)",
    R"(<path d="M3.5 7V3.5H7M13 3.5H16.5V7M16.5 13V16.5H13M7 16.5H3.5V13M7 7H13M10 7V13.5"/>)",
    R"(<path d="M10 3.5V12M6.5 8.5L10 12L13.5 8.5M4 12.5V16H16V12.5"/>)",
    R"(<path d="M4 10.5L8 14.5L16.5 5.5"/>)",
};

constexpr std::uint32_t kAccent = 0x1E88E5;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The fewest digits that read back as the same value, with a dot in any locale and no exponent:
// 3.0 gives "3", 0.5 gives "0.5".
template <typename T>
std::string shortest(T v) {
  // Wide enough for the longest double in fixed notation.
  std::array<char, 400> buf{};
  const auto [end, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed);
  if (ec != std::errc{}) return "0";
  return {buf.data(), end};
}

// The renderer writes R, G, B, A where the image keeps B, G, R, A.
constexpr raster::Pixel swap_red_blue(raster::Pixel p) {
  // Green and alpha stay in place. The swap undoes itself, so the same function serves the way in
  // and the way back.
  return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

Rect image_rect(const CaptureImage& image) {
  return {0, 0, static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height)};
}

// render_svg of `base` limited to `region`, written into `target` (of
// base's size, may be base) within `kept` only: just those pixels are handed
// to the renderer (and swapped), so a small mark on a big canvas costs what
// the mark covers. `scratch` is working memory, kept by a caller that draws
// often.
void render_region(const CaptureImage& base, CaptureImage& target, const Rect& region,
                   const Rect& kept, double tx, double ty, std::string_view body,
                   std::vector<raster::Pixel>& scratch) {
  // On an invalid base or a target of another size nothing is drawn and the caller is not told.
  if (!is_valid(base) || target.width != base.width || target.height != base.height ||
      target.pixels.size() != base.pixels.size()) {
    return;
  }
  const Rect r = snip::intersection(region, image_rect(base));
  // What is written back lies inside what is rendered; rendered pixels outside it are dropped.
  const Rect out = snip::intersection(kept, r);
  if (snip::is_empty(r) || snip::is_empty(out)) return;
  const auto rw = static_cast<std::size_t>(r.width);
  // Grown only: every pixel used is written before it is read.
  if (scratch.size() < rw * static_cast<std::size_t>(r.height)) {
    scratch.resize(rw * static_cast<std::size_t>(r.height));
  }
  // The base pixels go in first, because the renderer blends over them; a multiplying marker needs
  // the real background.
  for (std::int32_t row = 0; row < r.height; ++row) {
    const std::size_t from = static_cast<std::size_t>(r.y + row) * base.width + r.x;
    std::transform(base.pixels.begin() + static_cast<std::ptrdiff_t>(from),
                   base.pixels.begin() + static_cast<std::ptrdiff_t>(from + rw),
                   scratch.begin() + static_cast<std::ptrdiff_t>(row * rw), swap_red_blue);
  }
  const std::string document =
      fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}">{}</svg>)",
                  base.width, base.height, body);
  // The document keeps the coordinates of the whole image; the shift moves the region's corner to
  // the start of scratch. For a region at x = 300 and tx = 0, a shape at 310 lands in column 10.
  labs::draw_svg(
      {std::span(scratch).first(rw * static_cast<std::size_t>(r.height)), r.width, r.height},
      document, labs::Affine{.x0 = tx - r.x, .y0 = ty - r.y});
  const auto ow = static_cast<std::size_t>(out.width);
  // Reading from base has ended before the first write here, which is what lets base and target be
  // one image.
  for (std::int32_t y = out.y; y < out.y + out.height; ++y) {
    const auto first =
        scratch.begin() + static_cast<std::ptrdiff_t>((y - r.y) * rw + (out.x - r.x));
    std::transform(first, first + static_cast<std::ptrdiff_t>(ow),
                   target.pixels.begin() + static_cast<std::ptrdiff_t>(
                                               static_cast<std::size_t>(y) * target.width + out.x),
                   swap_red_blue);
  }
}

void render_region(CaptureImage& target, const Rect& region, double tx, double ty,
                   std::string_view body) {
  // Base and target are the same image here, and the buffer lives for this one call.
  std::vector<raster::Pixel> scratch;
  render_region(target, target, region, region, tx, ty, body, scratch);
}

// The stroke width for the mark's kind and size level, scaled. Drawing and mark_bounds both take
// it from here, so that the box fits the stroke.
float width_at(const Mark& mark, double scale) {
  return static_cast<float>(snip::stroke_width(mark.kind, mark.size_level) * scale);
}

struct SvgPoint {
  float x = 0;
  float y = 0;
};

// A point as the centre of its pixel relative to the origin.
SvgPoint svg_point(Point p, std::int32_t ox, std::int32_t oy) {
  // Point 100 with origin 90 gives 10.5. The difference is taken in 64 bits, so distant values do
  // not overflow.
  return {static_cast<float>(static_cast<double>(int64_t{p.x} - ox) + 0.5),
          static_cast<float>(static_cast<double>(int64_t{p.y} - oy) + 0.5)};
}

std::string polyline(const Mark& mark, std::int32_t ox, std::int32_t oy, float w, bool marker) {
  std::string points;
  for (const Point& p : mark.points) {
    const SvgPoint q = svg_point(p, ox, oy);
    points += fmt::format("{},{} ", svg_number(q.x), svg_number(q.y));
  }
  // A single point has no length to stroke, so a second one 0.01 to its right makes a segment
  // whose caps paint a dot.
  if (mark.points.size() == 1) {
    const SvgPoint q = svg_point(mark.points.front(), ox, oy);
    points += fmt::format("{},{} ", svg_number(q.x + 0.01f), svg_number(q.y));
  }
  // The marker multiplies with what lies below: white takes the marker's colour and black text
  // stays black. Its square caps reach further at the corners, which mark_bounds allows for.
  return fmt::format(
      R"(<polyline points="{}" fill="none" stroke="{}" stroke-width="{}" stroke-linecap="{}" stroke-linejoin="round"{})",
      points, svg_colour(mark.colour), svg_number(w), marker ? "square" : "round",
      marker ? R"( style="mix-blend-mode:multiply"/>)" : "/>");
}

// A shaft from f and a triangular head with its tip at l. The direction d has length 1, and (-d.y,
// d.x) is the perpendicular that spreads the head's base.
std::string arrow_svg(SvgPoint f, SvgPoint l, float w, std::string_view colour) {
  const float dx = l.x - f.x;
  const float dy = l.y - f.y;
  const float n = std::hypot(dx, dy);
  // Shorter than one pixel there is no usable direction; the negated test also catches NaN. The
  // caller gets an empty string and draws nothing.
  if (!(n >= 1)) return {};
  const SvgPoint d{dx / n, dy / n};
  // The head grows with the stroke but takes at most 60 % of the arrow. With w = 3 it is 20 long
  // on an arrow of 100, and 12 on one of 20.
  const float h = std::min(4 * w + 8, 0.6f * n);
  const SvgPoint base{l.x - h * d.x, l.y - h * d.y};
  // Half the width of the head's base: a head of 20 is 18 wide.
  const float k = 0.45f * h;
  const auto n_ = [](float v) { return svg_number(v); };
  // The shaft ends one unit inside the head, past its base, so that no gap shows between the two.
  return fmt::format(
      R"(<line x1="{}" y1="{}" x2="{}" y2="{}" stroke="{}" stroke-width="{}" stroke-linecap="round"/><polygon points="{},{} {},{} {},{}" fill="{}"/>)",
      n_(f.x), n_(f.y), n_(base.x + d.x), n_(base.y + d.y), colour, n_(w), n_(l.x), n_(l.y),
      n_(base.x - k * d.y), n_(base.y + k * d.x), n_(base.x + k * d.y), n_(base.y - k * d.x),
      colour);
}

// Clipped to the image; the whole image when the mark's box is bigger.
Rect area_in_image(const Rect& bounds, const CaptureImage& image) {
  return snip::intersection(bounds, image_rect(image));
}

// Draws the stroke into a transparent mask, then replaces the pixels under it by the mean colour
// of their block. The mask's alpha decides how much of the mean each pixel takes, which keeps the
// stroke's edge smooth.
void draw_mosaic(CaptureImage& image, const Mark& mark, std::int32_t ox, std::int32_t oy,
                 double scale, const TextLayouts& layouts) {
  const Rect area = area_in_image(mark_bounds(mark, ox, oy, scale, layouts), image);
  if (snip::is_empty(area) || static_cast<std::uint32_t>(area.width) > kMaxImageWidth) return;
  CaptureImage mask{std::vector<raster::Pixel>(static_cast<std::size_t>(area.width) * area.height),
                    static_cast<std::uint32_t>(area.width),
                    static_cast<std::uint32_t>(area.height)};
  // The mask starts at the area's corner, so the stroke is shifted back by that much.
  render_svg(mask, -area.x, -area.y, polyline(mark, ox, oy, width_at(mark, scale), false));

  // The block's side, 9 pixels at scale 1 and 18 at scale 2, but not below 4.
  const int64_t b = std::max(round_to_i32(9 * scale), 4);
  const int64_t iw = image.width;
  const int64_t ih = image.height;
  // Takes image coordinates, which have to lie inside the area.
  const auto coverage = [&](int64_t x, int64_t y) {
    return raster::alpha_of(
        mask.pixels[static_cast<std::size_t>((y - area.y) * area.width + (x - area.x))]);
  };
  // Blocks start at multiples of b from the image's corner, not the mark's, so that strokes side
  // by side share one grid. With b = 9 an area starting at 20 begins with the block at 18. The
  // clipped area is never negative, so the division rounds down.
  for (int64_t by = area.y / b * b; by < int64_t{area.y} + area.height; by += b) {
    for (int64_t bx = area.x / b * b; bx < int64_t{area.x} + area.width; bx += b) {
      const int64_t x0 = std::max<int64_t>(bx, area.x);
      const int64_t y0 = std::max<int64_t>(by, area.y);
      const int64_t x1 = std::min<int64_t>(bx + b, int64_t{area.x} + area.width);
      const int64_t y1 = std::min<int64_t>(by + b, int64_t{area.y} + area.height);
      // A block the stroke does not reach is skipped before its mean is computed.
      bool covered = false;
      for (int64_t y = y0; y < y1 && !covered; ++y) {
        for (int64_t x = x0; x < x1 && !covered; ++x) covered = coverage(x, y) != 0;
      }
      if (!covered) continue;
      std::array<std::uint64_t, 3> sum{};
      // The mean runs over the whole block inside the image, also the part outside the area, so
      // the block's colour does not depend on where the mark ends. Blocks do not overlap, so the
      // pixels summed here are not yet changed by this mark.
      const int64_t ex = std::min(bx + b, iw);
      const int64_t ey = std::min(by + b, ih);
      for (int64_t y = by; y < ey; ++y) {
        for (int64_t x = bx; x < ex; ++x) {
          const raster::Pixel p = image.pixels[static_cast<std::size_t>(y * iw + x)];
          for (int c = 0; c < 3; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
        }
      }
      const auto count = static_cast<std::uint64_t>((ex - bx) * (ey - by));
      for (int64_t y = y0; y < y1; ++y) {
        for (int64_t x = x0; x < x1; ++x) {
          const std::uint32_t a = coverage(x, y);
          raster::Pixel& p = image.pixels[static_cast<std::size_t>(y * iw + x)];
          raster::Pixel out = p & 0xFF000000u;
          for (int c = 0; c < 3; ++c) {
            const std::uint64_t old = (p >> (8 * c)) & 0xFF;
            // Alpha 255 gives the mean and 0 the old value. With a mean of 200, an old value of
            // 100 and alpha 51 the result is (200 · 51 + 100 · 204) / 255 = 120.
            const std::uint64_t mixed = (sum[c] / count * a + old * (255 - a)) / 255;
            out |= static_cast<raster::Pixel>(mixed) << (8 * c);
          }
          p = out;
        }
      }
    }
  }
}

// The sum of the 2r + 1 values around index 0 of `n` values `stride`
// apart, the first value repeated before the start and the last after the
// end.
int64_t first_window(const std::uint8_t* v, std::size_t stride, int64_t n, int64_t r) {
  // When the radius passes the end, the last value fills the rest. With n = 3 and r = 4: four
  // times the first, the three values, then twice the last, 9 in all.
  const int64_t inside = std::min(r, n - 1);
  int64_t sum = r * v[0];
  for (int64_t j = 0; j <= inside; ++j) sum += v[static_cast<std::size_t>(j) * stride];
  return sum + (r - inside) * v[static_cast<std::size_t>(n - 1) * stride];
}

// ⌊sum / span⌋ for the sums of a box of values 0-255: a multiply and a
// shift, exact while span² · 255 < 2³² (radius up to 2051); a division for
// wider boxes.
struct Mean {
  // The factor is 2³² / span rounded up; rounded down, a full box could come out one too low. For
  // a span of 5 it is 858993460, and a sum of 1275 gives 255. A factor of 0 marks a span that has
  // to be divided.
  explicit Mean(int64_t span)
      : span_(span),
        factor_(span < kExactSpan ? ((std::uint64_t{1} << 32) + span - 1) / span : 0) {}
  bool exact() const { return factor_ != 0; }
  std::uint64_t factor() const { return factor_; }
  std::uint8_t operator()(int64_t sum) const {
    if (factor_ == 0) return static_cast<std::uint8_t>(sum / span_);
    return static_cast<std::uint8_t>((static_cast<std::uint64_t>(sum) * factor_) >> 32);
  }

 private:
  static constexpr int64_t kExactSpan = 4104;
  int64_t span_;
  std::uint64_t factor_;
};

// One box-filter pass of `in` into `out` over every row (across) or every
// column: each value becomes the mean of the 2r + 1 around it, the ends
// repeated. Running sums make it cost the same for any radius; columns are
// walked row by row so the reads stay in order.
void box_pass(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out,
              std::vector<int64_t>& sums, std::size_t w, std::size_t h, int64_t r, bool across) {
  // The output has to be a different vector from the input: values leaving the window are read
  // after their place in the output has been written.
  out.resize(in.size());
  const Mean mean(2 * r + 1);
  const auto clamp_at = [](int64_t i, int64_t n) {
    return static_cast<std::size_t>(std::clamp<int64_t>(i, 0, n - 1));
  };
  if (across) {
    const auto n = static_cast<int64_t>(w);
    // Where neither end of the window passes an end of the row.
    const int64_t lo = std::min(r, n);
    // For n = 100 and r = 3 the middle runs from 3 to 95, where x + r + 1 is at most 99. In a row
    // shorter than the window it is empty and the clamped steps do all the work.
    const int64_t hi = std::max(lo, n - r - 1);
    for (std::size_t y = 0; y < h; ++y) {
      const std::uint8_t* row = in.data() + y * w;
      std::uint8_t* to = out.data() + y * w;
      int64_t sum = first_window(row, 1, n, r);
      // The mean is stored before the window moves on: the value at x + r + 1 enters and the one
      // at x - r leaves.
      const auto step = [&](int64_t x) {
        to[x] = mean(sum);
        sum += row[clamp_at(x + r + 1, n)] - row[clamp_at(x - r, n)];
      };
      int64_t x = 0;
      for (; x < lo; ++x) step(x);
      if (mean.exact()) {
        const std::uint64_t factor = mean.factor();
        for (; x < hi; ++x) {
          to[x] = static_cast<std::uint8_t>((static_cast<std::uint64_t>(sum) * factor) >> 32);
          sum += row[x + r + 1] - row[x - r];
        }
      }
      // Runs for spans without a factor; after the loop above x has already reached hi.
      for (; x < hi; ++x) {
        to[x] = mean(sum);
        sum += row[x + r + 1] - row[x - r];
      }
      for (; x < n; ++x) step(x);
    }
    return;
  }
  const auto n = static_cast<int64_t>(h);
  sums.resize(w);
  std::vector<std::uint32_t> narrow;
  // One running sum for each column, all moved down together by one row at a time.
  for (std::size_t x = 0; x < w; ++x) sums[x] = first_window(in.data() + x, w, n, r);
  for (int64_t y = 0; y < n; ++y) {
    std::uint8_t* to = out.data() + static_cast<std::size_t>(y) * w;
    const std::uint8_t* enter = in.data() + clamp_at(y + r + 1, n) * w;
    const std::uint8_t* leave = in.data() + clamp_at(y - r, n) * w;
    if (mean.exact()) {
      // 32-bit sums and no branch inside: several columns at once.
      const auto factor = static_cast<std::uint32_t>(mean.factor());
      if (y == 0) narrow.assign(sums.begin(), sums.end());
      for (std::size_t x = 0; x < w; ++x) {
        to[x] = static_cast<std::uint8_t>((std::uint64_t{narrow[x]} * factor) >> 32);
        // The difference may wrap below zero, but the sum is right again modulo 2³². The sums
        // themselves stay small: at most 4103 · 255.
        narrow[x] += static_cast<std::uint32_t>(enter[x]) - leave[x];
      }
      continue;
    }
    for (std::size_t x = 0; x < w; ++x) {
      to[x] = mean(sums[x]);
      sums[x] += enter[x] - leave[x];
    }
  }
}

// Blurs the whole box around the mark's points, not just the path between them. The box is clipped
// first, and its edge values are repeated outwards, so pixels outside it do not bleed in.
void draw_blur(CaptureImage& image, const Mark& mark, std::int32_t ox, std::int32_t oy,
               double scale) {
  const Rect points = snip::bounds_of_points(mark.points);
  const Rect moved{clamp_to_i32(int64_t{points.x} - ox), clamp_to_i32(int64_t{points.y} - oy),
                   points.width, points.height};
  const Rect box = area_in_image(moved, image);
  if (snip::is_empty(box)) return;
  // The stroke width serves as the blur radius, with a floor of 2 that box_pass depends on.
  const int64_t r = std::max(round_to_i32(width_at(mark, scale)), 2);
  const auto w = static_cast<std::size_t>(box.width);
  const auto h = static_cast<std::size_t>(box.height);
  // Means of bytes stay bytes: planes of them keep the passes small.
  std::array<std::vector<std::uint8_t>, 3> channels;
  for (auto& c : channels) c.resize(w * h);
  for (std::size_t y = 0; y < h; ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      const raster::Pixel p = image.pixels[(box.y + y) * image.width + box.x + x];
      for (int c = 0; c < 3; ++c) channels[c][y * w + x] = static_cast<std::uint8_t>(p >> (8 * c));
    }
  }
  std::vector<std::uint8_t> scratch;
  std::vector<int64_t> sums;
  // Three rounds of box filters come close to a Gaussian blur. Each round goes across into scratch
  // and down back into values, so the result ends up in the plane it came from.
  for (auto& values : channels) {
    for (int round = 0; round < 3; ++round) {
      box_pass(values, scratch, sums, w, h, r, true);
      box_pass(scratch, values, sums, w, h, r, false);
    }
  }
  for (std::size_t y = 0; y < h; ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      raster::Pixel& p = image.pixels[(box.y + y) * image.width + box.x + x];
      // Alpha is taken from the image as it was; the planes hold just the three colour bytes.
      p = (p & 0xFF000000u) | static_cast<raster::Pixel>(channels[0][y * w + x]) |
          (static_cast<raster::Pixel>(channels[1][y * w + x]) << 8) |
          (static_cast<raster::Pixel>(channels[2][y * w + x]) << 16);
    }
  }
}

std::shared_ptr<const snip::TextLayout> layout_of(const Mark& mark, double scale,
                                                  const TextLayouts& layouts) {
  // Null without a provider. Measuring and drawing both ask through here, with the same font size,
  // so the bounds match the text drawn.
  if (!layouts) return nullptr;
  return layouts(mark.text, snip::text_font_size(mark.size_level, scale));
}

void draw_text(CaptureImage& image, const Mark& mark, std::int32_t ox, std::int32_t oy,
               double scale, const TextLayouts& layouts) {
  const auto layout = layout_of(mark, scale, layouts);
  // A mask whose size does not match its width and height would be read out of range, so nothing
  // is drawn.
  if (!layout || layout->width == 0 || layout->height == 0 ||
      layout->mask.size() != std::size_t{layout->width} * layout->height || !is_valid(image)) {
    return;
  }
  const auto c0 = static_cast<std::uint32_t>(mark.colour & 0xFF);
  const auto c1 = static_cast<std::uint32_t>((mark.colour >> 8) & 0xFF);
  const auto c2 = static_cast<std::uint32_t>((mark.colour >> 16) & 0xFF);
  // The first point is the text's top left corner. It may lie outside the image, so rows and
  // columns are tested one by one.
  const int64_t left = int64_t{mark.points.front().x} - ox;
  const int64_t top = int64_t{mark.points.front().y} - oy;
  for (std::uint32_t y = 0; y < layout->height; ++y) {
    const int64_t iy = top + y;
    if (iy < 0 || iy >= image.height) continue;
    for (std::uint32_t x = 0; x < layout->width; ++x) {
      const int64_t ix = left + x;
      if (ix < 0 || ix >= image.width) continue;
      const std::uint32_t a = layout->mask[std::size_t{y} * layout->width + x];
      if (a == 0) continue;
      // The colour is multiplied by the coverage before blending, as raster::over is given a pixel
      // whose alpha is that coverage.
      const raster::Pixel src = raster::pack_bgra(
          static_cast<std::uint8_t>(c0 * a / 255), static_cast<std::uint8_t>(c1 * a / 255),
          static_cast<std::uint8_t>(c2 * a / 255), static_cast<std::uint8_t>(a));
      raster::Pixel& dst = image.pixels[static_cast<std::size_t>(iy * image.width + ix)];
      dst = raster::over(src, dst);
    }
  }
}

std::string background(double width, double height, double scale) {
  // Moved in by half a pixel so that the one-pixel border fills whole pixels: a width of 200 gives
  // a rectangle from 0.5 to 199.5 and a border reaching from 0 to 200.
  return fmt::format(
      R"(<rect x="0.5" y="0.5" width="{}" height="{}" rx="{}" fill="#FFFFFF" stroke="#000000" stroke-opacity=".16"/>)",
      svg_number(width - 1), svg_number(height - 1), svg_number(6 * scale));
}

// The square behind an active, hovered or current cell.
std::string cell_background(double bx, double by, double side, double scale,
                            std::string_view fill) {
  // Leaves a gap of 2 units around: a cell of 32 at scale 1 gets a square of 28.
  return fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" rx="{}" fill="{}"/>)",
                     svg_number(bx + 2 * scale), svg_number(by + 2 * scale),
                     svg_number(side - 4 * scale), svg_number(side - 4 * scale),
                     svg_number(4 * scale), fill);
}

}  // namespace

bool is_valid(const CaptureImage& image) {
  // The product is taken in size_t, because two 32-bit sides could overflow it. An image without
  // width or height is invalid too.
  return image.width > 0 && image.height > 0 && image.width <= kMaxImageWidth &&
         image.pixels.size() == std::size_t{image.width} * image.height;
}

std::string svg_colour(std::uint32_t colour) {
  return fmt::format("#{:02X}{:02X}{:02X}", colour & 0xFF, (colour >> 8) & 0xFF,
                     (colour >> 16) & 0xFF);
}

// Kept apart from the double version: 0.1f prints as "0.1", but widened to double it would print
// as 0.10000000149011612.
std::string svg_number(float v) {
  return shortest(v);
}
std::string svg_number(double v) {
  return shortest(v);
}

void render_svg(CaptureImage& target, double tx, double ty, std::string_view body) {
  // The region is the whole image, so the cost grows with the image and not with the body.
  render_region(target, image_rect(target), tx, ty, body);
}

// Gives a single element in image coordinates, or an empty string for no points and for the kinds
// that are not drawn as SVG. Rectangle, ellipse and arrow use the first and last point; the points
// between count for pen and marker.
std::string mark_svg(const Mark& mark, std::int32_t ox, std::int32_t oy, double scale) {
  if (mark.points.empty()) return {};
  const float w = width_at(mark, scale);
  const SvgPoint f = svg_point(mark.points.front(), ox, oy);
  const SvgPoint l = svg_point(mark.points.back(), ox, oy);
  const std::string colour = svg_colour(mark.colour);
  switch (mark.kind) {
    case MarkKind::kRect:
      return fmt::format(
          R"(<rect x="{}" y="{}" width="{}" height="{}" fill="none" stroke="{}" stroke-width="{}"/>)",
          svg_number(std::min(f.x, l.x)), svg_number(std::min(f.y, l.y)),
          svg_number(std::max(std::abs(l.x - f.x), 1.0f)),
          svg_number(std::max(std::abs(l.y - f.y), 1.0f)), colour, svg_number(w));
    case MarkKind::kEllipse:
      return fmt::format(
          R"(<ellipse cx="{}" cy="{}" rx="{}" ry="{}" fill="none" stroke="{}" stroke-width="{}"/>)",
          svg_number((f.x + l.x) * 0.5f), svg_number((f.y + l.y) * 0.5f),
          svg_number(std::max(std::abs(l.x - f.x) * 0.5f, 0.5f)),
          svg_number(std::max(std::abs(l.y - f.y) * 0.5f, 0.5f)), colour, svg_number(w));
    case MarkKind::kArrow:
      return arrow_svg(f, l, w, colour);
    case MarkKind::kPen:
      return polyline(mark, ox, oy, w, false);
    case MarkKind::kMarker:
      return polyline(mark, ox, oy, w, true);
    default:
      return {};
  }
}

void draw_mark(CaptureImage& image, const Mark& mark, std::int32_t ox, std::int32_t oy,
               double scale, const TextLayouts& layouts) {
  if (mark.points.empty() || !is_valid(image)) return;
  switch (mark.kind) {
    case MarkKind::kMosaic:
      draw_mosaic(image, mark, ox, oy, scale, layouts);
      return;
    case MarkKind::kBlur:
      draw_blur(image, mark, ox, oy, scale);
      return;
    case MarkKind::kText:
      draw_text(image, mark, ox, oy, scale, layouts);
      return;
    default:
      // Base and image are the same here and the area is the mark's full bounds, so the whole mark
      // lands on what is already drawn.
      std::vector<raster::Pixel> scratch;
      (void)draw_mark_within(image, image, mark, ox, oy, scale,
                             mark_bounds(mark, ox, oy, scale, layouts), scratch);
  }
}

// Draws the part of a shape inside area, taking the background from base. False means that the
// kind cannot be drawn in parts and the caller has to use draw_mark; true means handled, even when
// there was nothing to draw.
bool draw_mark_within(const CaptureImage& base, CaptureImage& image, const Mark& mark,
                      std::int32_t ox, std::int32_t oy, double scale, const Rect& area,
                      std::vector<raster::Pixel>& scratch) {
  switch (mark.kind) {
    case MarkKind::kMosaic:
    case MarkKind::kBlur:
    case MarkKind::kText:
      return false;
    case MarkKind::kRect:
    case MarkKind::kEllipse:
    case MarkKind::kArrow:
    case MarkKind::kPen:
    case MarkKind::kMarker:
      break;
  }
  if (mark.points.empty() || !is_valid(base)) return true;
  const std::string element = mark_svg(mark, ox, oy, scale);
  if (element.empty()) return true;
  // Outside its bounds the mark leaves every pixel as it is.
  const Rect bounds = mark_bounds(mark, ox, oy, scale, {});
  // Just this part of image is written; the rest of area keeps what it held.
  const Rect drawn = snip::intersection(area, bounds);
  // How the rasteriser smooths a row also depends on the edges it carries in
  // from the rows above (it works down the rows), so a band drawn alone can
  // come out a level or so off the same rows of the whole mark: a stroke's
  // width of rows above it is drawn too, and thrown away.
  const int64_t margin = int64_t{round_to_i32(std::ceil(width_at(mark, scale)))} + 2;
  // For a stroke of 4 the margin is 6, so a band at y = 200, 50 high, is rendered from 194 with a
  // height of 56. The bounds cut off margin rows above the mark.
  const Rect rendered =
      snip::intersection({drawn.x, clamp_to_i32(int64_t{drawn.y} - margin), drawn.width,
                          clamp_to_i32(int64_t{drawn.height} + margin)},
                         bounds);
  // No shift is needed: the element already has the origin subtracted.
  render_region(base, image, rendered, drawn, 0, 0, element, scratch);
  return true;
}

// The box in image coordinates that holds the mark with its stroke. It may reach past the image,
// so callers clip it. Too small a pad would cut strokes off, as drawing stops at this box.
Rect mark_bounds(const Mark& mark, std::int32_t ox, std::int32_t oy, double scale,
                 const TextLayouts& layouts) {
  if (mark.points.empty()) return {};
  const double t = width_at(mark, scale);
  Rect box = snip::bounds_of_points(mark.points);
  int64_t pad = 0;
  switch (mark.kind) {
    case MarkKind::kRect:
    case MarkKind::kEllipse:
    case MarkKind::kPen:
    case MarkKind::kMosaic:
      // Half the stroke lies outside the path, rounded up: 3 for a width of 5.
      pad = saturating_i32(std::ceil(0.5 * t));
      break;
    case MarkKind::kArrow:
      // The head can be wider than the stroke, up to 0.45 · (4t + 8) on each side. For t = 4 that
      // is 10.8, well within the pad of 22.
      pad = int64_t{saturating_i32(5 * t)} + 2;
      break;
    case MarkKind::kMarker:
      // A square cap on a slanted stroke reaches half the width times √2: for a width of 20 that
      // is 14.14, padded to 15.
      pad = saturating_i32(std::ceil(0.70710677 * t));
      break;
    case MarkKind::kBlur:
      // No pad, because draw_blur changes nothing outside the box of the points.
      break;
    case MarkKind::kText: {
      const auto layout = layout_of(mark, scale, layouts);
      // The points give no size for a text, so the layout does; without one a single pixel stands
      // in at the first point.
      box = {mark.points.front().x, mark.points.front().y, layout ? clamp_to_i32(layout->width) : 1,
             layout ? clamp_to_i32(layout->height) : 1};
      pad = 2;
      break;
    }
  }
  return {clamp_to_i32(int64_t{box.x} - ox - pad), clamp_to_i32(int64_t{box.y} - oy - pad),
          clamp_to_i32(box.width + 2 * pad), clamp_to_i32(box.height + 2 * pad)};
}

// Builds the bar as SVG with its top left corner at (0, 0): the bar's screen position is
// subtracted from separators and buttons. Later parts paint over earlier ones, so the background
// comes first and an icon follows its cell's square.
std::string toolbar_svg(const snip::ToolbarLayout& layout, bool can_undo, bool can_redo,
                        std::uint8_t tool, std::uint8_t hovered_button, double scale) {
  const Rect& bar = layout.rect;
  const double height = bar.height;
  std::string out = background(bar.width, height, scale);
  for (const std::int32_t sx : layout.separators) {
    // The half pixel puts the line on the centre of a column, so it fills one column sharply: a
    // separator at 140 in a bar at 100 is drawn at 40.5.
    out += fmt::format(R"(<path d="M{} {}V{}" stroke="#DDDDDD"/>)",
                       svg_number(static_cast<double>(int64_t{sx} - bar.x) + 0.5),
                       svg_number(9 * scale), svg_number(height - 9 * scale));
  }
  for (const snip::ToolbarButton& button : layout.buttons) {
    const double bx = static_cast<double>(int64_t{button.rect.x} - bar.x);
    const double by = static_cast<double>(int64_t{button.rect.y} - bar.y);
    const double side = button.rect.width;
    const bool disabled = (button.id == std::to_underlying(snip::BarButton::kUndo) && !can_undo) ||
                          (button.id == std::to_underlying(snip::BarButton::kRedo) && !can_redo);
    std::uint32_t icon = 0x333333;
    if (disabled) {
      icon = 0xB8B8B8;
    } else if (button.id == std::to_underlying(snip::BarButton::kCopy)) {
      icon = kAccent;
    }
    // Ids below kMarkKindCount stand for tools, and just those can be active. An active tool keeps
    // its look under the pointer, and a disabled button shows no hover.
    if (button.id < snip::kMarkKindCount && button.id == tool) {
      out += cell_background(bx, by, side, scale, svg_colour(kAccent));
      icon = kWhite;
    } else if (button.id == hovered_button && !disabled) {
      out += cell_background(bx, by, side, scale, svg_colour(0xEDEDED));
    }
    // Centres the icon's 20 units in the button: a side of 48 at scale 1.5 leaves 9 on each side.
    const double m = (side - 20 * scale) * 0.5;
    // The raw string needs its own delimiter because the text itself contains a bracket followed
    // by a quote. An id beyond the icon table gives an empty group.
    out += fmt::format(
        R"svg(<g transform="translate({} {}) scale({})" color="{}" fill="none" stroke="currentColor" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round">{}</g>)svg",
        svg_number(bx + m), svg_number(by + m), svg_number(scale), svg_colour(icon),
        button.id < kIcons.size() ? kIcons[button.id] : std::string_view{});
  }
  return out;
}

std::string property_bar_svg(const snip::PropertyBarLayout& layout, std::uint64_t size_level,
                             std::uint32_t colour, std::optional<MarkKind> tool, double scale) {
  const Rect& bar = layout.rect;
  std::string out = background(bar.width, bar.height, scale);
  // Mosaic and blur do not use the chosen colour, so their size dots are a neutral grey.
  const bool plain = tool == MarkKind::kMosaic || tool == MarkKind::kBlur;
  const std::uint32_t dot = plain ? 0x333333 : colour;
  // A white dot would vanish on the white bar, so it gets a grey outline.
  const std::string_view dot_outline = dot == kWhite ? R"( stroke="#BBBBBB")" : "";
  constexpr std::array<double, 3> kRadii = {2.5, 4, 6};
  // Stops at the shorter of the two lists, so a layout with more sizes than radii is not read past
  // the end.
  for (std::size_t i = 0; i < layout.sizes.size() && i < kRadii.size(); ++i) {
    const snip::SizeButton& cell = layout.sizes[i];
    const double bx = static_cast<double>(int64_t{cell.x} - bar.x);
    const double by = static_cast<double>(int64_t{cell.y} - bar.y);
    if (cell.level == size_level) {
      out += cell_background(bx, by, cell.width, scale, svg_colour(0xE3EEFB));
    }
    out += fmt::format(R"(<circle cx="{}" cy="{}" r="{}" fill="{}"{}/>)",
                       svg_number(bx + cell.width * 0.5), svg_number(by + cell.height * 0.5),
                       svg_number(kRadii[i] * scale), svg_colour(dot), dot_outline);
  }
  // Without colours in the layout the bar ends after the sizes.
  if (layout.colours) {
    for (const snip::Swatch& cell : *layout.colours) {
      const double bx = static_cast<double>(int64_t{cell.x} - bar.x);
      const double by = static_cast<double>(int64_t{cell.y} - bar.y);
      const bool current = cell.colour == colour;
      // The current colour is inset less and so looks larger: in a cell of 28 at scale 1 its
      // square is 22, the others 16.
      const double u = (current ? 3 : 6) * scale;
      std::string extra;
      if (current) {
        extra = fmt::format(R"( stroke="{}" stroke-width="{}")", svg_colour(kAccent),
                            svg_number(1.5 * scale));
      } else if (cell.colour == kWhite) {
        extra = R"( stroke="#BBBBBB")";
      }
      out += fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" rx="{}" fill="{}"{}/>)",
                         svg_number(bx + u), svg_number(by + u), svg_number(cell.width - 2 * u),
                         svg_number(cell.width - 2 * u), svg_number(3 * scale),
                         svg_colour(cell.colour), extra);
    }
  }
  return out;
}

// Copies the rectangle out, or gives nullopt when it does not lie fully inside; nothing is
// clipped. The stride is the number of pixels in a row. With a stride of 100 and 1050 pixels there
// are 10 full rows, so y = 8 with a height of 3 is refused.
std::optional<CaptureImage> crop_region(std::span<const raster::Pixel> screen, std::size_t stride,
                                        const Rect& rect) {
  if (rect.width <= 0 || rect.height <= 0 ||
      static_cast<std::uint32_t>(rect.width) > kMaxImageWidth || rect.x < 0 || rect.y < 0 ||
      stride == 0) {
    return std::nullopt;
  }
  // Negative values are ruled out above, so the casts keep the numbers.
  const auto x = static_cast<std::size_t>(rect.x);
  const auto y = static_cast<std::size_t>(rect.y);
  const auto w = static_cast<std::size_t>(rect.width);
  const auto h = static_cast<std::size_t>(rect.height);
  // Inside the buffer: within a row, and the last row present.
  if (x + w > stride || (y + h) > screen.size() / stride) return std::nullopt;
  CaptureImage out{{}, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
  out.pixels.reserve(w * h);
  for (std::size_t row = y; row < y + h; ++row) {
    const auto first = screen.begin() + static_cast<std::ptrdiff_t>(row * stride + x);
    out.pixels.insert(out.pixels.end(), first, first + static_cast<std::ptrdiff_t>(w));
  }
  return out;
}

// Like crop_region, but for a rectangle in screen coordinates: with the screen's origin at -1920,
// x = -1900 becomes column 20.
std::optional<CaptureImage> crop_screen_rect(std::span<const raster::Pixel> pixels,
                                             const Rect& screen, const Rect& rect) {
  const std::int64_t x = std::int64_t{rect.x} - screen.x;
  const std::int64_t y = std::int64_t{rect.y} - screen.y;
  // Checked in 64 bits before the casts below narrow the values; a rectangle that starts left of
  // or above the screen is refused.
  if (x < 0 || y < 0 || x > INT32_MAX || y > INT32_MAX || screen.width <= 0) return std::nullopt;
  return crop_region(
      pixels, static_cast<std::size_t>(screen.width),
      {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), rect.width, rect.height});
}

}  // namespace tw::win
