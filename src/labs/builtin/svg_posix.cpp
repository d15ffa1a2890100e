/*
 * Parses an SVG text with librsvg and paints it through cairo straight into the caller's pixels.
 * Text that is empty, compressed or not UTF-8, a target of the wrong size, and a document without
 * a usable size leave the target as it was. The handle supplies the viewport first, then renders
 * into it under the caller's transform.
 */
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>

#include "core/base/text/utf8.h"
#include "labs/builtin/assets.h"

namespace tw::labs {

namespace {

bool compressed(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
         static_cast<unsigned char>(bytes[1]) == 0x8B;
}

// The pixel rectangle at the origin that the viewBox (else the document's
// size in pixels) fills one unit per pixel.
bool viewport_of(RsvgHandle* handle, RsvgRectangle& viewport) {
  gboolean has_width = FALSE, has_height = FALSE, has_viewbox = FALSE;
  RsvgLength width{}, height{};
  RsvgRectangle viewbox{};
  rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &width, &has_height, &height,
                                       &has_viewbox, &viewbox);
  // A viewBox decides alone: with an empty one the answer is false, even if the document also has
  // a width and height. A viewBox of "10 10 24 24" gives {0, 0, 24, 24}, so its corner lands on
  // the origin before the transform.
  if (has_viewbox) {
    viewport = {0, 0, viewbox.width, viewbox.height};
    return viewport.width > 0 && viewport.height > 0;
  }
  double w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) return false;
  viewport = {0, 0, w, h};
  return true;
}

}  // namespace

void draw_svg(PixelTarget target, std::string_view svg, const Affine& transform) {
  if (svg.empty() || compressed(svg) || !text::validate_utf8(svg)) return;
  // Cairo gets a bare pointer and cannot check its length, so the span must hold exactly width ×
  // height pixels. The cast comes before the product, which is thus not computed in 32-bit int.
  if (target.width <= 0 || target.height <= 0 ||
      target.pixels.size() != static_cast<std::size_t>(target.width) * target.height) {
    return;
  }
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (handle == nullptr) {
    g_clear_error(&error);
    return;
  }
  RsvgRectangle viewport{};
  if (viewport_of(handle, viewport)) {
    // The surface borrows the target's memory and copies nothing; rows are packed, four bytes per
    // pixel.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(target.pixels.data()), CAIRO_FORMAT_ARGB32, target.width,
        target.height, target.width * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_matrix_t m;
    cairo_matrix_init(&m, transform.xx, transform.yx, transform.xy, transform.yy, transform.x0,
                      transform.y0);
    cairo_set_matrix(cr, &m);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) g_clear_error(&error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
  }
  g_object_unref(handle);
}

}  // namespace tw::labs
