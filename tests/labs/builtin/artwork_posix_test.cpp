// The project's SVG artwork held against librsvg: every drawing parses there
// too, and the program's own SVG drawing paints nearly the same pixels.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "labs/builtin/assets.h"
#include "labs/builtin/detail/documents.h"

namespace tw::labs {
namespace {

// Whole viewBox units; any fraction is cut off when the size is read.
struct Size {
  int width = 0;
  int height = 0;
};

// The viewBox size of the drawing, through librsvg; none when it cannot read it.
std::optional<Size> rsvg_size(RsvgHandle* handle) {
  gboolean has_width = FALSE, has_height = FALSE, has_viewbox = FALSE;
  RsvgLength width{}, height{};
  RsvgRectangle viewbox{};
  rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &width, &has_height, &height,
                                       &has_viewbox, &viewbox);
  // The drawing's width and height attributes are fetched but not used: without a viewBox there is
  // no size, and the test fails for that file.
  if (!has_viewbox) return std::nullopt;
  return Size{static_cast<int>(viewbox.width), static_cast<int>(viewbox.height)};
}

// Renders into a transparent buffer of size × scale, truncated. Cairo draws straight into the
// vector's memory, so the vector has to outlive the surface. ARGB32 holds premultiplied pixels as
// native 32-bit words, which lets them be compared directly with the program's own.
std::vector<std::uint32_t> rsvg_draw(RsvgHandle* handle, Size size, double scale) {
  const int w = static_cast<int>(size.width * scale), h = static_cast<int>(size.height * scale);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
  cairo_t* cr = cairo_create(surface);
  // The context does the scaling and the viewport stays in viewBox units. Scaling the viewport too
  // would apply the factor twice.
  cairo_scale(cr, scale, scale);
  const RsvgRectangle viewport{0, 0, static_cast<double>(size.width),
                               static_cast<double>(size.height)};
  GError* error = nullptr;
  EXPECT_TRUE(rsvg_handle_render_document(handle, cr, &viewport, &error));
  g_clear_error(&error);
  // Both are released before the pixels are returned, so cairo has finished with the memory by the
  // time the caller reads it.
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return pixels;
}

TEST(Artwork, EverySvgParsesInLibrsvgAndDrawsAlikeHere) {
  constexpr double kScale = 0.5;
  int drawings = 0;
  for (const detail::EmbeddedFile& file : detail::embedded_assets()) {
    // The embedded files also include PNG sheets, which librsvg is not asked to read.
    if (!file.key.ends_with(".svg")) continue;
    ++drawings;
    const std::string_view bytes = asset_bytes(file.key);
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()),
                                                   bytes.size(), &error);
    ASSERT_NE(handle, nullptr) << file.key;
    const auto size = rsvg_size(handle);
    ASSERT_TRUE(size) << file.key;
    const std::vector<std::uint32_t> reference = rsvg_draw(handle, *size, kScale);
    g_object_unref(handle);

    // Truncated just as in rsvg_draw, so both buffers have the same length and index i means the
    // same pixel in both.
    const int w = static_cast<int>(size->width * kScale),
              h = static_cast<int>(size->height * kScale);
    std::vector<raster::Pixel> ours(static_cast<std::size_t>(w) * h, 0);
    draw_svg({ours, w, h}, bytes, {.xx = kScale, .yy = kScale});
    // `painted` counts the pixels librsvg touched, and `differing` those where some channel is off
    // by more than 48 of 255. The limit is one in 200 of the painted ones: 20,000 painted pixels
    // allow 100 that differ.
    std::size_t painted = 0, differing = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      painted += reference[i] != 0;
      int worst = 0;
      // Steps through the four 8-bit channels and keeps the largest gap, so an error in one
      // channel is not averaged away.
      for (int k = 0; k < 32; k += 8) {
        worst = std::max(worst, std::abs(static_cast<int>((ours[i] >> k) & 0xFF) -
                                         static_cast<int>((reference[i] >> k) & 0xFF)));
      }
      differing += worst > 48;
    }
    EXPECT_GT(painted, 0u) << file.key;
    // Anti-aliased edges may differ a little; shapes may not.
    EXPECT_LE(differing * 200, painted) << file.key << ": " << differing << " of " << painted;
  }
  // Without this the test would pass with no SVG embedded at all.
  EXPECT_GT(drawings, 0);
}

}  // namespace
}  // namespace tw::labs
