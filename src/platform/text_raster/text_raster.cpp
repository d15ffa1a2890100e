/*
 * Lays out and draws single lines of text as 8-bit coverage. FontCache hands out fonts, a font's
 * shape gives placed glyphs with an extent and pen stops, and draw_text paints those glyphs into
 * the caller's image. The box font works by arithmetic alone, so its results do not depend on
 * installed fonts. Glyphs may point at coverage they do not own, so the cache has to outlive the
 * shaped text.
 */
#include "platform/text_raster/text_raster.h"

#include <algorithm>
#include <cmath>

#include "platform/detail/pen_stops.h"
#include "platform/text/utf16.h"

namespace tw::platform {

// ---- drawing ----------------------------------------------------------------

void draw_text(const ShapedText& text, CoverageImage image) {
  for (const PlacedGlyph& g : text.glyphs) {
    // Clips the glyph to the image. A glyph wholly outside leaves an empty range, so the loops
    // below do nothing.
    const std::int32_t x0 = std::max(g.left, 0);
    const std::int32_t y0 = std::max(g.top, 0);
    const std::int32_t x1 = std::min(g.left + g.width, image.width);
    const std::int32_t y1 = std::min(g.top + g.height, image.height);
    for (std::int32_t y = y0; y < y1; ++y) {
      std::uint8_t* row = image.bytes.data() + static_cast<std::size_t>(y) * image.stride;
      // Shifted back by `left`, so that the image column `x` indexes the glyph's row directly.
      // With left = 5, column 5 reads the row's first byte.
      const std::uint8_t* src =
          g.coverage == nullptr
              ? nullptr
              : g.coverage + static_cast<std::size_t>(y - g.top) * g.width - g.left;
      for (std::int32_t x = x0; x < x1; ++x) {
        const std::uint8_t c = src == nullptr ? 255 : src[x];
        // Taking the larger value keeps a glyph's empty margin from erasing a neighbour it
        // overlaps.
        row[x] = std::max(row[x], c);
      }
    }
  }
}

// ---- partial extents --------------------------------------------------------

std::vector<PenStop> detail::pen_stops(std::string_view utf8,
                                       std::span<const GlyphCluster> clusters, std::int32_t width) {
  const std::vector<std::size_t> ends = utf8_char_ends(utf8);
  std::vector<PenStop> out;
  out.reserve(ends.size());
  double pen = 0;
  std::int32_t x = 0;
  auto cluster = clusters.begin();
  std::size_t in_cluster = 0;  // characters of `cluster` passed
  for (const std::size_t end : ends) {
    // Moves on once all characters of a cluster are passed; a loop, so that clusters without
    // characters still add their advance.
    while (cluster != clusters.end() && in_cluster == cluster->chars) {
      pen += cluster->advance;
      ++cluster;
      in_cluster = 0;
    }
    // A cluster of two characters with advance 9 puts its stops 4.5 and 9 past `pen`, which round
    // up to 5 and 9 when it starts at 0. Once the clusters run out, further characters stay at
    // `pen`.
    double at = pen;
    if (cluster != clusters.end()) {
      ++in_cluster;
      at +=
          cluster->advance * static_cast<double>(in_cluster) / static_cast<double>(cluster->chars);
    }
    // The previous stop is the lower bound, so stops never fall even where an advance is negative.
    // `width` must not be negative, or the bounds would cross.
    x = std::clamp(static_cast<std::int32_t>(std::ceil(at)), x, width);
    out.push_back({end, x});
  }
  // Rounding may leave the last stop short of the extent, so it is set to match.
  if (!out.empty()) out.back().x = width;
  return out;
}

// ---- the box-glyph font -----------------------------------------------------

namespace {

class BoxFont final : public TextFont {
 public:
  explicit BoxFont(std::uint32_t size) : size_(size) {}

  Result<ShapedText> shape(std::string_view utf8) override {
    const std::u32string text = to_utf32(utf8);
    const double advance = 0.6 * size_;
    ShapedText out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == U' ') continue;
      // Both edges are rounded from the character's index, not from a running sum, so rounding
      // errors do not build up. At size 16 the advance is 9.6 and the boxes start at 0, 10, 19 and
      // 29.
      const auto left = static_cast<std::int32_t>(std::lround(static_cast<double>(i) * advance));
      const auto next =
          static_cast<std::int32_t>(std::lround(static_cast<double>(i + 1) * advance));
      // The last column stays free as a gap: at size 10 the first box covers columns 0 to 4 and
      // the next starts at 6. At size 1 no column is left, so no box is made.
      if (next - 1 > left) {
        out.glyphs.push_back({left, 0, next - 1 - left, static_cast<std::int32_t>(size_), nullptr});
      }
    }
    out.extent = {
        static_cast<std::int32_t>(std::lround(static_cast<double>(text.size()) * advance)),
        static_cast<std::int32_t>(size_)};
    // Exact: the extent of each prefix.
    const std::vector<std::size_t> ends = utf8_char_ends(utf8);
    // One end per character of `text`, as both come from the same decoder; the last stop therefore
    // equals the extent's width.
    out.partial_extents.reserve(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
      out.partial_extents.push_back(
          {ends[i], static_cast<std::int32_t>(std::lround(static_cast<double>(i + 1) * advance))});
    }
    return out;
  }
  std::uint32_t pixel_size() const override { return size_; }
  std::int32_t line_height() const override { return static_cast<std::int32_t>(size_); }

 private:
  std::uint32_t size_;
};

}  // namespace

// ---- the cache --------------------------------------------------------------

Result<TextFont*> FontCache::font(std::string_view face, std::uint32_t pixel_size,
                                  FontWeight weight) {
  // Comes before the size check and the lookup, so refused requests and cache hits are noted too.
  note_request(face, pixel_size, weight);
  if (pixel_size < 1) return fail(ErrorCode::kInvalidArgument, "font size 0");
  Key key(std::string(face), pixel_size, weight);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  std::unique_ptr<TextFont> opened_font;
  if (source_ == FontSource::kBoxGlyphs) {
    opened_font = std::make_unique<BoxFont>(pixel_size);
  } else {
    auto opened = open_installed(face, pixel_size, weight);
    // A failure is not stored, so the next request for this font tries to open it again.
    if (!opened) return std::unexpected(std::move(opened).error());
    opened_font = std::move(*opened);
  }
  // Taken before the move below empties `opened_font`. The map owns the font through a pointer, so
  // this address holds while more fonts are added.
  TextFont* made = opened_font.get();
  fonts_.emplace(std::move(key), std::move(opened_font));
  return made;
}

}  // namespace tw::platform
