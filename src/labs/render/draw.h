// The labs' drawing primitives over a vector rasteriser (cairo image
// surfaces): anti-aliased fills and strokes composed source-over onto
// premultiplied 0xAARRGGBB pixels under an affine transform. One surface per
// thread at a time; surfaces themselves are independent.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/shell/raster/distance.h"
#include "core/shell/raster/pixel.h"
#include "labs/builtin/assets.h"

// The rasteriser's own context, for drawing that goes beyond the primitives.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace tw::labs {

// Control points of a quarter circle drawn as a cubic lie this far along the
// tangents from the arc's ends, as a share of the radius.
inline constexpr double kArcHandle = 0.5523;

// A path in user units: sub-paths of lines and cubic Béziers.
class Path {
 public:
  enum class Verb : std::uint8_t { kMove, kLine, kCubic, kClose };

  void move_to(double x, double y);
  void line_to(double x, double y);
  void cubic_to(double x1, double y1, double x2, double y2, double x, double y);
  // Raised to the cubic that traces the same curve.
  void quad_to(double x1, double y1, double x, double y);
  void close();

  std::span<const Verb> verbs() const { return verbs_; }
  // One point per move or line, three per cubic, none per close.
  std::span<const raster::PointD> points() const { return points_; }
  // Every coordinate is finite; a path that is not draws nothing.
  bool finite() const { return finite_; }

 private:
  void add(double x, double y);

  std::vector<Verb> verbs_;
  std::vector<raster::PointD> points_;
  raster::PointD last_{};
  bool finite_ = true;
};

enum class ImageFilter : std::uint8_t { kNearest, kBilinear, kBicubic };

// Pixels with the rasteriser over them, transparent when made.
class Surface {
 public:
  // The rasteriser's limit for a side.
  static constexpr std::int32_t kMaxSide = 32767;

  // None when a side is below 1 or above kMaxSide.
  static std::optional<Surface> make(std::int32_t width, std::int32_t height);

  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface();

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  // Width × height pixels, top row first, with every drawing so far done.
  std::span<const raster::Pixel> pixels();
  std::vector<raster::Pixel> take_pixels() &&;

  // For drawing beyond the primitives; the caller leaves its state (matrix,
  // source, operator) as it found it, as cairo_save/cairo_restore do.
  cairo_t* context();
  // Called after drawing on context(): a context that has fallen into an
  // error state is replaced so later drawing still lands.
  void recover();

 private:
  Surface(std::vector<raster::Pixel> pixels, std::int32_t width, std::int32_t height,
          cairo_surface_t* surface);
  void release();

  std::vector<raster::Pixel> pixels_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// Opaque fill of the rectangle; a non-finite value or a negative width or
// height draws nothing.
void fill_rect_rgb(Surface& surface, double x, double y, double w, double h, std::uint32_t colour,
                   const Affine& transform);

// Stroke with round caps and joins (miter limit 4); opaque unless `alpha`
// says otherwise.
void stroke_round(Surface& surface, const Path& path, std::uint32_t colour, double width,
                  const Affine& transform, std::uint8_t alpha = 255);

// A stadium h high: the line along its middle stroked h wide with round caps,
// untransformed. w = h is a disc.
void fill_pill(Surface& surface, double x, double y, double w, double h, std::uint32_t colour,
               std::uint8_t alpha);

// The points joined by straight lines, stroked with round caps and joins.
// The list must not be empty.
void stroke_polyline(Surface& surface, std::span<const raster::PointD> points, std::uint32_t colour,
                     std::uint8_t alpha, double width, const Affine& transform);

// Closed, clockwise from (x + r, y): straight edges and four quarter circles,
// each a cubic with its handles kArcHandle × r long. None when a value is not
// finite. A circle is the square of side 2r with corner radius r.
[[nodiscard]] std::optional<Path> rounded_rect_path(double x, double y, double w, double h,
                                                    double r);

// Non-zero fill; none draws nothing.
void fill_path_rgb(Surface& surface, const std::optional<Path>& path, std::uint32_t colour,
                   std::uint8_t alpha, const Affine& transform);

// A picture of width × height premultiplied pixels drawn at full opacity,
// its pixel (0, 0) at the origin before `transform`. A picture whose pixel
// count is not width × height draws nothing.
void draw_image(Surface& surface, std::span<const raster::Pixel> pixels, std::int32_t width,
                std::int32_t height, const Affine& transform, ImageFilter filter);

}  // namespace tw::labs
