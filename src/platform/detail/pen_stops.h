// The partial extents of a shaped text from its glyph clusters, shared by
// the text_raster backends. Nothing here draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/text_raster/text_raster.h"

namespace tw::platform::detail {

// One glyph cluster in text order: how many code points it draws and its
// advance in pixels.
struct GlyphCluster {
  std::size_t chars = 0;
  double advance = 0;
};

// The pen after each character of `utf8` (as to_utf32 reads it), the
// characters of a cluster sharing its advance evenly, each rounded up and
// none past `width`, the text's extent width, which the last stop takes.
std::vector<PenStop> pen_stops(std::string_view utf8, std::span<const GlyphCluster> clusters,
                               std::int32_t width);

}  // namespace tw::platform::detail
