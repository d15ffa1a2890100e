/*
 * Draws shapes and pictures through cairo into a pixel vector that each Surface owns. The
 * primitives check their numbers first, so bad input returns before the context is touched. They
 * then make a Pen, which saves the context and sets matrix and colour; a Path is replayed through
 * it and filled or stroked, and the Pen's destructor restores the context and replaces it if it
 * has failed. A Surface must keep its pixels alive as long as the cairo objects, which write
 * straight into them, and it flushes before handing them out.
 */
#include "labs/render/draw.h"

#include <cairo.h>

#include <cassert>
#include <cmath>
#include <utility>

namespace tw::labs {

namespace {

// One NaN or infinity fails the whole list.
bool finite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// cairo refuses a singular matrix by poisoning the context, so such a
// transform is caught before it gets there.
bool usable(const Affine& t) {
  if (!finite({t.xx, t.yx, t.xy, t.yy, t.x0, t.y0})) return false;
  // Finite entries can still overflow here: xx = yy = 1e200 gives an infinite product, so the
  // determinant is tested for that as well as for zero. A scale of 0 on either axis of a plain
  // scaling gives 0.
  const double det = t.xx * t.yy - t.xy * t.yx;
  return std::isfinite(det) && det != 0;
}

// One drawing operation: the context's state saved, the transform and the
// colour set, everything undone (and a poisoned context replaced) after.
class Pen {
 public:
  Pen(Surface& surface, const Affine& t, std::uint32_t colour, std::uint8_t alpha)
      : surface_(surface), cr_(surface.context()) {
    cairo_save(cr_);
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.xx, t.yx, t.xy, t.yy, t.x0, t.y0);
    // Replaces the current matrix instead of multiplying into it, so the result does not depend on
    // what was set before.
    cairo_set_matrix(cr_, &m);
    // The colour is 0xRRGGBB and not premultiplied; cairo applies the alpha itself. 0x18C8FF
    // becomes 24/255, 200/255 and 1.
    cairo_set_source_rgba(cr_, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                          (colour & 0xFF) / 255.0, alpha / 255.0);
  }
  // Restore has to come first, as recover() may destroy the context that cr_ points to. The
  // current path is not part of what cairo saves; the fill or stroke before this point has already
  // consumed it.
  ~Pen() {
    cairo_restore(cr_);
    surface_.recover();
  }
  // A copy would restore a second time, without a save to match.
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;

  cairo_t* cr() const { return cr_; }

  // `at` runs through the points separately from the verbs, since each verb uses a different
  // number of them: move, line, cubic, close takes 1 + 1 + 3 + 0 = 5. It relies on Path adding
  // verbs and points together.
  void trace(const Path& path) {
    const auto pts = path.points();
    std::size_t at = 0;
    for (Path::Verb verb : path.verbs()) {
      switch (verb) {
        case Path::Verb::kMove:
          cairo_move_to(cr_, pts[at].x, pts[at].y);
          at += 1;
          break;
        case Path::Verb::kLine:
          cairo_line_to(cr_, pts[at].x, pts[at].y);
          at += 1;
          break;
        case Path::Verb::kCubic:
          cairo_curve_to(cr_, pts[at].x, pts[at].y, pts[at + 1].x, pts[at + 1].y, pts[at + 2].x,
                         pts[at + 2].y);
          at += 3;
          break;
        case Path::Verb::kClose:
          cairo_close_path(cr_);
          break;
      }
    }
  }

  void stroke(double width, cairo_line_cap_t cap, cairo_line_join_t join) {
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, cap);
    cairo_set_line_join(cr_, join);
    cairo_set_miter_limit(cr_, 4);
    cairo_stroke(cr_);
  }

 private:
  Surface& surface_;
  cairo_t* cr_;
};

bool strokable(double width) {
  return std::isfinite(width) && width > 0;
}

}  // namespace

// Once a coordinate is not finite the flag stays false. The point is stored all the same, so that
// verbs and points keep matching.
void Path::add(double x, double y) {
  finite_ = finite_ && std::isfinite(x) && std::isfinite(y);
  points_.push_back({x, y});
  last_ = {x, y};
}

void Path::move_to(double x, double y) {
  verbs_.push_back(Verb::kMove);
  add(x, y);
}

void Path::line_to(double x, double y) {
  verbs_.push_back(Verb::kLine);
  add(x, y);
}

void Path::cubic_to(double x1, double y1, double x2, double y2, double x, double y) {
  verbs_.push_back(Verb::kCubic);
  add(x1, y1);
  add(x2, y2);
  add(x, y);
}

// Each cubic handle lies two thirds of the way from an end to the quadratic's control point. From
// (0, 0) with control (3, 3) to (6, 0) the handles are (2, 2) and (4, 2). The start is the last
// point added, so a move_to belongs before it.
void Path::quad_to(double x1, double y1, double x, double y) {
  const raster::PointD p0 = last_;
  cubic_to(p0.x + 2.0 / 3.0 * (x1 - p0.x), p0.y + 2.0 / 3.0 * (y1 - p0.y), x + 2.0 / 3.0 * (x1 - x),
           y + 2.0 / 3.0 * (y1 - y), x, y);
}

void Path::close() {
  verbs_.push_back(Verb::kClose);
}

std::optional<Surface> Surface::make(std::int32_t width, std::int32_t height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  std::vector<raster::Pixel> pixels(static_cast<std::size_t>(width) * height, 0);
  // ARGB32 rows are exactly width × 4 bytes, so the words are the surface.
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                          CAIRO_FORMAT_ARGB32, width, height, width * 4);
  // On failure cairo returns an error object rather than null, and that object is destroyed like a
  // real one.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  // Moving a vector hands over its heap buffer without relocating it, so the address cairo was
  // given stays valid here and in the moves below.
  return Surface(std::move(pixels), width, height, surface);
}

Surface::Surface(std::vector<raster::Pixel> pixels, std::int32_t width, std::int32_t height,
                 cairo_surface_t* surface)
    : pixels_(std::move(pixels)),
      width_(width),
      height_(height),
      surface_(surface),
      cr_(cairo_create(surface)) {}

// The source is left with null handles and size 0, so its destructor has nothing to release.
Surface::Surface(Surface&& other) noexcept
    : pixels_(std::move(other.pixels_)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      surface_(std::exchange(other.surface_, nullptr)),
      cr_(std::exchange(other.cr_, nullptr)) {}

Surface& Surface::operator=(Surface&& other) noexcept {
  if (this != &other) {
    // The old cairo objects go before the old pixels they write to are freed by the next
    // assignment.
    release();
    pixels_ = std::move(other.pixels_);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    surface_ = std::exchange(other.surface_, nullptr);
    cr_ = std::exchange(other.cr_, nullptr);
  }
  return *this;
}

// Runs before the members are destroyed, so cairo lets go while the pixel buffer still exists.
Surface::~Surface() {
  release();
}

// Setting each handle to null makes a second call harmless, which happens when the destructor runs
// after take_pixels.
void Surface::release() {
  if (cr_ != nullptr) cairo_destroy(std::exchange(cr_, nullptr));
  if (surface_ != nullptr) cairo_surface_destroy(std::exchange(surface_, nullptr));
}

// The flush completes pending drawing. The span looks into the live buffer, so later drawing
// changes what it shows.
std::span<const raster::Pixel> Surface::pixels() {
  if (surface_ != nullptr) cairo_surface_flush(surface_);
  return pixels_;
}

std::vector<raster::Pixel> Surface::take_pixels() && {
  if (surface_ != nullptr) cairo_surface_flush(surface_);
  // The cairo objects must be gone before the buffer passes to the caller; the surface is then
  // empty and has no context.
  release();
  width_ = height_ = 0;
  return std::move(pixels_);
}

cairo_t* Surface::context() {
  return cr_;
}

// A cairo error is sticky: a failed context ignores all further drawing. The new one works on the
// same surface, so the pixels drawn so far remain, but it starts with cairo's default state.
void Surface::recover() {
  if (cr_ == nullptr || cairo_status(cr_) == CAIRO_STATUS_SUCCESS) return;
  cairo_destroy(cr_);
  cr_ = cairo_create(surface_);
}

void fill_rect_rgb(Surface& surface, double x, double y, double w, double h, std::uint32_t colour,
                   const Affine& transform) {
  if (!finite({x, y, w, h}) || w < 0 || h < 0 || !usable(transform)) return;
  Pen pen(surface, transform, colour, 255);
  cairo_rectangle(pen.cr(), x, y, w, h);
  cairo_fill(pen.cr());
}

void stroke_round(Surface& surface, const Path& path, std::uint32_t colour, double width,
                  const Affine& transform, std::uint8_t alpha) {
  if (!path.finite() || !strokable(width) || !usable(transform)) return;
  Pen pen(surface, transform, colour, alpha);
  pen.trace(path);
  pen.stroke(width, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND);
}

void fill_pill(Surface& surface, double x, double y, double w, double h, std::uint32_t colour,
               std::uint8_t alpha) {
  // h is left to strokable, which also demands that it be above 0.
  if (!finite({x, y, w}) || !strokable(h)) return;
  Pen pen(surface, {}, colour, alpha);
  // A zero-length line with round caps is a disc, which is the w = h pill.
  cairo_move_to(pen.cr(), x + h / 2, y + h / 2);
  // With x = 610, w = 300 and h = 64 the line runs from 642 to 878, and the caps add 32 at each
  // end, filling 610 to 910.
  cairo_line_to(pen.cr(), x + w - h / 2, y + h / 2);
  pen.stroke(h, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_MITER);
}

void stroke_polyline(Surface& surface, std::span<const raster::PointD> points, std::uint32_t colour,
                     std::uint8_t alpha, double width, const Affine& transform) {
  assert(!points.empty() && "a polyline has a point");
  // The assert vanishes in release builds, where an empty list draws nothing. A single point draws
  // nothing either, because cairo does not stroke a lone move.
  if (points.empty()) return;
  Path path;
  path.move_to(points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) path.line_to(points[i].x, points[i].y);
  stroke_round(surface, path, colour, width, transform, alpha);
}

std::optional<Path> rounded_rect_path(double x, double y, double w, double h, double r) {
  if (!finite({x, y, w, h, r})) return std::nullopt;
  // For r = 10 the handles are 5.523 long, so the top right corner leaves (right - 10, y) with
  // control points (right - 4.477, y) and (right, y + 4.477).
  const double k = kArcHandle * r;
  const double right = x + w;
  const double bottom = y + h;
  Path path;
  path.move_to(x + r, y);
  path.line_to(right - r, y);
  path.cubic_to(right - r + k, y, right, y + r - k, right, y + r);
  path.line_to(right, bottom - r);
  path.cubic_to(right, bottom - r + k, right - r + k, bottom, right - r, bottom);
  path.line_to(x + r, bottom);
  path.cubic_to(x + r - k, bottom, x, bottom - r + k, x, bottom - r);
  path.line_to(x, y + r);
  path.cubic_to(x, y + r - k, x + r - k, y, x + r, y);
  path.close();
  return path;
}

void fill_path_rgb(Surface& surface, const std::optional<Path>& path, std::uint32_t colour,
                   std::uint8_t alpha, const Affine& transform) {
  if (!path || !path->finite() || !usable(transform)) return;
  Pen pen(surface, transform, colour, alpha);
  pen.trace(*path);
  cairo_set_fill_rule(pen.cr(), CAIRO_FILL_RULE_WINDING);
  cairo_fill(pen.cr());
}

void draw_image(Surface& surface, std::span<const raster::Pixel> pixels, std::int32_t width,
                std::int32_t height, const Affine& transform, ImageFilter filter) {
  // The size check matters for memory as well: cairo will read width × height words from the lent
  // pointer.
  if (width < 1 || height < 1 || width > Surface::kMaxSide || height > Surface::kMaxSide ||
      pixels.size() != static_cast<std::size_t>(width) * height || !usable(transform)) {
    return;
  }
  // cairo only reads a source surface, so the constant pixels are lent.
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<raster::Pixel*>(pixels.data())),
      CAIRO_FORMAT_ARGB32, width, height, width * 4);
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    // The colour is a placeholder, replaced by the picture on the next line. The Pen ends with
    // this block, so its restore drops the picture as source before the image is destroyed below.
    Pen pen(surface, transform, 0, 255);
    cairo_set_source_surface(pen.cr(), image, 0, 0);
    cairo_filter_t f = CAIRO_FILTER_NEAREST;
    if (filter == ImageFilter::kBilinear) f = CAIRO_FILTER_BILINEAR;
    if (filter == ImageFilter::kBicubic) f = CAIRO_FILTER_BEST;
    cairo_pattern_set_filter(cairo_get_source(pen.cr()), f);
    // Repeats the border pixels outwards, so that filtering at the edges does not mix in
    // transparency; the rectangle keeps the repeated part from showing.
    cairo_pattern_set_extend(cairo_get_source(pen.cr()), CAIRO_EXTEND_PAD);
    cairo_rectangle(pen.cr(), 0, 0, width, height);
    cairo_fill(pen.cr());
  }
  cairo_surface_destroy(image);
}

}  // namespace tw::labs
