/*
 * Draws the trail and the label into an in-memory surface of premultiplied pixels and sends the
 * changed parts to a layered window. Screen points are shifted by the window's origin, drawing
 * records its reach in drawn_, and present() sends rectangles out, joined with those it held back
 * in pending_. A label saves the pixels it covers, so the trail can go on growing underneath and
 * the label can be lifted off. Fading runs on a window timer: overlay_proc hands its ticks to
 * fade_tick through the engine slot. begin_trail must come before extend_trail, which otherwise
 * does nothing.
 */
#include "win/overlay/trail_overlay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/config/i18n/active.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/overlay_style/color.h"
#include "core/shell/overlay_style/curve.h"
#include "core/shell/overlay_style/label.h"
#include "core/shell/overlay_style/trail.h"
#include "core/shell/raster/distance.h"
#include "core/shell/raster/pixel.h"
#include "engine/slot/engine_slot.h"
#include "platform/clock/desktop_clock.h"
#include "platform/layered/layered.h"
#include "platform/message/message.h"
#include "platform/monitor/monitor.h"
#include "platform/window/window.h"
#include "win/activity/activity.h"

namespace tw::win {
namespace {

namespace lt = logtext::win;
namespace p = platform;
using raster::Pixel;
using raster::PointD;
using Rect = p::RectI;

constexpr std::uintptr_t kFadeTimer = 1;
// Tells the Windows shell not to treat this screen-sized window as a full-screen application; it
// has to be set before the window is first shown, as create_trail_overlay does.
constexpr std::string_view kNonRudeProp = "NonRudeHWND";
// How far past the surface the drawn area may reach.
constexpr std::int32_t kDrawnSlack = 8;
// Presented when a label goes with nothing drawn: a token area, so the
// window still gets a present.
constexpr Rect kCornerRect{0, 0, 8, 8};

// When a present goes out: at once, or held back to go out with the next
// when the last one was too recent.
enum class Present : std::uint8_t { kNow, kMerged };

// Activity steps of the drawing operations.
enum Step : std::uint32_t {
  kBeginStep = 1,
  kExtendStep,
  kClearStep,
  kFadeStep,
  kFadeTickStep,
  kShowLabelStep,
  kHideLabelStep,
};

bool is_empty(const Rect& r) {
  return r.left >= r.right || r.top >= r.bottom;
}

// Empty inputs are not skipped: a zero rectangle still pulls the result to the origin, which is
// why Area carries a flag.
Rect unite(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// A rectangle wholly outside collapses to an empty one at the edge: 2000 to 2100 with a limit of
// 1920 becomes 1920 to 1920, so loops over it do nothing.
Rect clamp_rect(const Rect& r, std::int32_t lo_x, std::int32_t lo_y, std::int32_t hi_x,
                std::int32_t hi_y) {
  return {std::clamp(r.left, lo_x, hi_x), std::clamp(r.top, lo_y, hi_y),
          std::clamp(r.right, lo_x, hi_x), std::clamp(r.bottom, lo_y, hi_y)};
}

// A united rectangle that starts out as nothing.
struct Area {
  bool set = false;
  Rect rect{};
  void add(const Rect& r) {
    rect = set ? unite(rect, r) : r;
    set = true;
  }
};

std::int32_t saturate_i32(double v) {
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  // Written so that NaN lands here too; casting NaN or an out-of-range double to an integer is
  // undefined.
  if (!(v > lo)) return std::numeric_limits<std::int32_t>::min();
  if (v >= hi) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

// Owns the window and its pixels. Two rules hold between the methods: what has been drawn lies
// inside drawn_, and while a label is up with its buffers filled, under_label_ holds the surface
// as it would look without the label.
class TrailOverlay final : public engine::Overlay {
 public:
  TrailOverlay(p::Window window, std::vector<Pixel> surface, Rect screen,
               std::string_view trail_color, double trail_width, p::FontCache* fonts)
      : window_(window),
        surface_(std::move(surface)),
        width_(screen.width()),
        height_(screen.height()),
        origin_x_(screen.left),
        origin_y_(screen.top),
        color_(overlay::parse_color(trail_color)),
        radius_(overlay::trail_radius(trail_width)),
        fonts_(fonts) {
    if (fonts_ == nullptr) {
      own_fonts_ = std::make_unique<p::FontCache>();
      fonts_ = own_fonts_.get();
    }
  }

  ~TrailOverlay() override {
    (void)p::kill_timer(window_, kFadeTimer);
    (void)p::destroy_window(window_);
  }

  TrailOverlay(const TrailOverlay&) = delete;
  TrailOverlay& operator=(const TrailOverlay&) = delete;

  void set_trail_color(std::string_view color) override { color_ = overlay::parse_color(color); }

  void set_trail_width(double width) override { radius_ = overlay::trail_radius(width); }

  void set_label_font_size(std::uint32_t size) override {
    const std::uint32_t clamped = overlay::clamp_font_size(size);
    if (clamped == font_size_) return;
    font_size_ = clamped;
    // Forgetting the language makes the next show_label fetch a font of the new size; a label
    // already up is left alone.
    font_language_.clear();
  }

  // Erases what the last gesture left and starts a new pen at the point, drawing nothing yet. The
  // area to erase is gathered before forget_surface resets drawn_ and label_shown_, and presented
  // after it. That call may drop pending_, because a held-back area lies inside drawn_.
  void begin_trail(std::int32_t x, std::int32_t y) override {
    ActivityScope mark(Phase::kOverlay, kBeginStep);
    stop_fade();
    Area erase;
    if (drawn_.set) erase.add(drawn_.rect);
    if (label_shown_) erase.add(label_rect_);
    if (erase.set) clear_area(erase.rect);
    forget_surface();
    if (erase.set && shown_) present(erase.rect, Present::kNow);
    if (shown_) (void)p::raise_window(window_);  // over windows made topmost since
    trail_active_ = true;
    pen_.emplace(to_overlay(x, y));
  }

  // Adds the curve up to the new point in three passes: cut it into pieces, measure each pixel's
  // distance to the nearest piece, turn the distances into glow. Calls are ignored until
  // begin_trail has run, and again after a clear or a fade.
  void extend_trail(std::int32_t x, std::int32_t y) override {
    if (!trail_active_ || !pen_) return;
    ActivityScope mark(Phase::kOverlay, kExtendStep);
    const overlay::TrailCurve curve = pen_->advance(to_overlay(x, y));
    const std::int32_t n = overlay::piece_count(curve.control_length());
    if (n < 1) return;
    const overlay::GlowProfile glow = overlay::GlowProfile::for_radius(radius_);
    // Overlapping pieces keep the strongest value, which is the one of the
    // nearest piece: measure every piece first, then write each pixel once.
    std::array<Piece, overlay::kMaxPieces> pieces;
    // pieces is filled without a bounds check, so piece_count must stay within kMaxPieces.
    std::size_t count = 0;
    Area bounds;
    PointD from = curve.start;
    for (std::int32_t i = 1; i <= n; ++i) {
      // For n = 4 the pieces end at 0.25, 0.5, 0.75 and 1 of the curve, each starting where the
      // last one ended.
      const PointD to = curve.at(static_cast<double>(i) / n);
      if (auto box = piece_box(from, to, glow.box_margin)) {
        pieces[count++] = {raster::SegmentMeasure(from, to),
                           {std::min(from.x, to.x), std::min(from.y, to.y)},
                           {std::max(from.x, to.x), std::max(from.y, to.y)},
                           *box};
        bounds.add(*box);
      }
      from = to;
    }
    if (!bounds.set) return;
    measure_pieces(std::span(pieces.data(), count), bounds.rect, glow.outer_limit);
    draw_glow(bounds.rect, glow);
    add_drawn(bounds.rect);
    present(bounds.rect, Present::kMerged);
  }

  void clear_trail() override {
    ActivityScope mark(Phase::kOverlay, kClearStep);
    clear_now();
  }

  // Ends the gesture and starts the timer that dims what is drawn. The label's buffers are dropped
  // but label_shown_ stays: its pixels now fade with the trail, and label_rect_ is still needed to
  // erase them at the end.
  void fade_trail() override {
    ActivityScope mark(Phase::kOverlay, kFadeStep);
    end_trail();
    label_pixels_.clear();
    under_label_.clear();
    if (!drawn_.set) return;
    if (!shown_) {
      clear_now();
      return;
    }
    fade_steps_left_ = overlay::kFadeSteps;
    const auto interval = static_cast<std::uint32_t>(overlay::kFadeInterval.count());
    if (!p::set_timer(window_, kFadeTimer, interval)) {
      // Without a timer the trail would stay up until the next gesture.
      clear_now();
    }
  }

  // Does one step: dims the pixels of the drawn area and presents it. With no steps left it
  // returns at once, because a timer message may still arrive after the timer was killed.
  void fade_tick() override {
    if (fade_steps_left_ == 0) return;
    ActivityScope mark(Phase::kOverlay, kFadeTickStep);
    if (drawn_.set) {
      const Rect r = clamp_rect(drawn_.rect, 0, 0, width_, height_);
      for (std::int32_t y = r.top; y < r.bottom; ++y) {
        Pixel* row = row_of(y);
        for (std::int32_t x = r.left; x < r.right; ++x) row[x] = overlay::fade_pixel(row[x]);
      }
      Area out;
      out.add(drawn_.rect);
      if (label_shown_) out.add(label_rect_);
      present(out.rect, Present::kNow);
    }
    // The last step wipes the area to zero, so no remainder of the dimming stays, and copies
    // drawn_ before forget_surface empties it.
    if (--fade_steps_left_ > 0) return;
    (void)p::kill_timer(window_, kFadeTimer);
    const Area drawn = drawn_;
    Area erase = drawn_;
    if (label_shown_) erase.add(label_rect_);
    if (erase.set) clear_area(erase.rect);
    forget_surface();
    if (drawn.set) present(drawn.rect, Present::kNow);
  }

  // Composes the label pixel by pixel and lays it on the surface, saving what it covers. The old
  // label comes off first, so that the saved pixels do not include it; if the new one cannot be
  // made, no label is left.
  void show_label(std::string_view text, std::int32_t x, std::int32_t y,
                  std::string_view color) override {
    ActivityScope mark(Phase::kOverlay, kShowLabelStep);
    // Coming ticks would dim the new label as well, so a running fade is cut short and its trail
    // erased.
    if (fade_steps_left_ > 0) clear_now();
    const overlay::LabelFont want = overlay::label_font(i18n::active_language_index());
    // The font is fetched again only after a change of language or size. After a failure the tag
    // is left empty, so the next label tries again.
    if (font_language_ != want.tag) {
      auto font = fonts_->font(want.face, font_size_);
      label_font_ = font ? *font : nullptr;
      font_language_ = font ? std::string(want.tag) : std::string();
    }
    const bool had_label = label_shown_;
    const Rect previous = label_rect_;
    remove_label();

    std::optional<p::ShapedText> shaped;
    if (label_font_ != nullptr) {
      if (auto s = label_font_->shape(text)) shaped = std::move(*s);
    }
    const std::optional<overlay::SizeI> pill =
        shaped ? overlay::pill_size(shaped->extent.width, shaped->extent.height, {width_, height_})
               : std::nullopt;
    if (!pill || !prepare_text_bitmap(*shaped)) {
      // The old label is off the surface; let the screen show that too.
      if (had_label) present(previous, Present::kNow);
      return;
    }

    const overlay::Color ink = overlay::parse_color(color);
    // The loop below does no clipping, so the pill must lie wholly within the surface; pill_size
    // and pill_position are both given the surface's size for this.
    const overlay::PointI at =
        overlay::pill_position({x, y}, {origin_x_, origin_y_}, *pill, {width_, height_});
    const std::int32_t cx = shaped->extent.width;
    const std::int32_t cy = shaped->extent.height;
    const std::vector<Pixel>& blank = pill_pixels(*pill);
    label_pixels_.resize(blank.size());
    under_label_.resize(blank.size());
    for (std::int32_t row = 0; row < pill->height; ++row) {
      Pixel* dst = row_of(at.y + row) + at.x;
      const std::size_t base = static_cast<std::size_t>(row) * pill->width;
      // Row of the text bitmap; outside the text's extent the blank pill shows. Bitmap rows are
      // text_width_ apart, which can be wider than cx after a longer label.
      const std::int32_t j = row - overlay::kTextTop;
      const std::uint8_t* text_row =
          j >= 0 && j < cy ? text_bitmap_.data() + static_cast<std::size_t>(j) * text_width_
                           : nullptr;
      for (std::int32_t col = 0; col < pill->width; ++col) {
        Pixel px = blank[base + col];
        const std::int32_t i = col - overlay::kTextLeft;
        if (text_row != nullptr && i >= 0 && i < cx) {
          px = overlay::text_over_pill(text_row[i], ink, px);
        }
        label_pixels_[base + col] = px;
        // Saved before the pixel is overwritten, or remove_label would put the label back instead
        // of the trail.
        under_label_[base + col] = dst[col];
        dst[col] = dst[col] == 0 ? px : raster::over(px, dst[col]);
      }
    }
    label_shown_ = true;
    label_rect_ = {at.x, at.y, at.x + pill->width, at.y + pill->height};

    Rect changed{label_rect_.left - 1, label_rect_.top - 1, label_rect_.right + 1,
                 label_rect_.bottom + 1};
    if (had_label) changed = unite(changed, previous);
    add_drawn(changed);
    present(changed, Present::kNow);
  }

  void hide_label() override {
    ActivityScope mark(Phase::kOverlay, kHideLabelStep);
    remove_label();
    present(drawn_.set ? drawn_.rect : kCornerRect, Present::kNow);
  }

  zones::Rect bounds() override { return {origin_x_, origin_y_, width_, height_}; }

 private:
  // Subtracts in 64 bits, since an int32 difference could overflow. On a screen starting at -1920,
  // x = -1900 becomes 20.
  PointD to_overlay(std::int32_t x, std::int32_t y) const {
    return {static_cast<double>(std::int64_t{x} - origin_x_),
            static_cast<double>(std::int64_t{y} - origin_y_)};
  }

  Pixel* row_of(std::int32_t y) { return surface_.data() + static_cast<std::size_t>(y) * width_; }

  void end_trail() {
    trail_active_ = false;
    pen_.reset();
  }

  void stop_fade() {
    if (fade_steps_left_ == 0) return;
    fade_steps_left_ = 0;
    (void)p::kill_timer(window_, kFadeTimer);
  }

  struct Piece {
    raster::SegmentMeasure measure{{}, {}};
    PointD lo{};  // the piece's extent
    PointD hi{};
    Rect box{};  // the pixels it may reach, right and bottom exclusive
  };

  // The pixel box of a piece from `a` to `b`: its extent grown by `margin`,
  // within the surface; none when that is empty.
  std::optional<Rect> piece_box(PointD a, PointD b, double margin) const {
    // For x from 10.2 to 14.7 and a margin of 3 the box runs from floor(7.2) = 7 to ceil(17.7) =
    // 18, returned as 7 to 19.
    const std::int32_t x0 = std::max(saturate_i32(std::floor(std::min(a.x, b.x) - margin)), 0);
    const std::int32_t x1 =
        std::min(saturate_i32(std::ceil(std::max(a.x, b.x) + margin)), width_ - 1);
    const std::int32_t y0 = std::max(saturate_i32(std::floor(std::min(a.y, b.y) - margin)), 0);
    const std::int32_t y1 =
        std::min(saturate_i32(std::ceil(std::max(a.y, b.y) + margin)), height_ - 1);
    if (x0 > x1 || y0 > y1) return std::nullopt;
    return Rect{x0, y0, x1 + 1, y1 + 1};
  }

  // Fills nearest_ over `area` with each pixel's squared distance to the
  // nearest piece, where that is within `reach` (infinity elsewhere).
  void measure_pieces(std::span<const Piece> pieces, const Rect& area, double reach) {
    // This method and draw_glow both index nearest_ from the area's top left corner, so they must
    // be given the same area, and it must contain the box of each piece.
    const auto w = static_cast<std::size_t>(area.width());
    nearest_.assign(w * static_cast<std::size_t>(area.height()),
                    std::numeric_limits<double>::infinity());
    for (const Piece& piece : pieces) {
      for (std::int32_t py = piece.box.top; py < piece.box.bottom; ++py) {
        // Columns farther than `reach` from the piece's extent on this row
        // cannot be within reach of the piece.
        const double dy = std::max({piece.lo.y - py, py - piece.hi.y, 0.0});
        if (dy >= reach) continue;
        // Half the width of a circle of radius reach at that height: for reach 5 and dy 3 it is 4,
        // so only columns from 4 left to 4 right of the extent are measured.
        const double half = std::sqrt(reach * reach - dy * dy);
        const std::int32_t x0 =
            std::max(piece.box.left, static_cast<std::int32_t>(std::floor(piece.lo.x - half)));
        const std::int32_t x1 =
            std::min(piece.box.right, static_cast<std::int32_t>(std::ceil(piece.hi.x + half)) + 1);
        double* row = nearest_.data() + static_cast<std::size_t>(py - area.top) * w;
        for (std::int32_t px = x0; px < x1; ++px) {
          double& best = row[px - area.left];
          best = std::min(best, piece.measure.squared({double(px), double(py)}));
        }
      }
    }
  }

  // Writes the glow of the measured distances over `area`: a pixel only
  // grows stronger, and under the label it goes into the saved background
  // with the label laid over it again.
  void draw_glow(const Rect& area, const overlay::GlowProfile& glow) {
    const auto w = static_cast<std::size_t>(area.width());
    const double reach2 = glow.outer_limit * glow.outer_limit;
    // With a label up, the surface's alpha includes the pill and says nothing about the trail
    // below it. Strength is then judged by under_label_ inside the label, and the early exit in
    // the loop is off.
    const bool keep_label = label_shown_ && !under_label_.empty();
    const auto label_w = static_cast<std::size_t>(label_rect_.width());
    for (std::int32_t py = area.top; py < area.bottom; ++py) {
      Pixel* row = row_of(py);
      const double* near_row = nearest_.data() + static_cast<std::size_t>(py - area.top) * w;
      for (std::int32_t px = area.left; px < area.right; ++px) {
        const double d2 = near_row[px - area.left];
        if (!(d2 < reach2)) continue;  // beyond the outer band: nothing to add
        // Already as strong as this colour gets.
        if (raster::alpha_of(row[px]) >= color_.alpha && !keep_label) continue;
        const double value = glow.value(std::sqrt(d2));
        const std::uint8_t alpha = overlay::glow_alpha(value, color_);
        if (alpha == 0) continue;
        if (keep_label && label_rect_.contains({px, py})) {
          // In a label at (100, 50) that is 40 wide, pixel (103, 52) has index 2 × 40 + 3 = 83.
          const std::size_t k = static_cast<std::size_t>(py - label_rect_.top) * label_w +
                                static_cast<std::size_t>(px - label_rect_.left);
          if (raster::alpha_of(under_label_[k]) < alpha) {
            under_label_[k] = overlay::glow_pixel_of_alpha(alpha, color_);
            row[px] = raster::over(label_pixels_[k], under_label_[k]);
          }
        } else if (raster::alpha_of(row[px]) < alpha) {
          row[px] = overlay::glow_pixel_of_alpha(alpha, color_);
        }
      }
    }
  }

  // Ends trail, fade and label in one go. drawn_ is copied because present() comes after
  // forget_surface; a window not yet shown is left out, as presenting would show it.
  void clear_now() {
    end_trail();
    stop_fade();
    if (!drawn_.set && !label_shown_) {
      forget_surface();
      return;
    }
    const Area drawn = drawn_;
    Area erase = drawn_;
    if (label_shown_) erase.add(label_rect_);
    clear_area(erase.rect);
    forget_surface();
    if (drawn.set && shown_) present(drawn.rect, Present::kNow);
  }

  // Takes the label off the surface only; the caller presents. If the saved pixels match the
  // label's shape they are copied back, otherwise, as after fade_trail dropped them, the rectangle
  // is cleared with any trail in it. label_rect_ keeps its old value.
  void remove_label() {
    if (label_shown_) {
      const Rect r = label_rect_;
      const std::size_t w = static_cast<std::size_t>(std::max(r.width(), 0));
      if (!under_label_.empty() && under_label_.size() == w * std::max(r.height(), 0)) {
        const Rect inside = clamp_rect(r, 0, 0, width_, height_);
        for (std::int32_t y = inside.top; y < inside.bottom; ++y) {
          const Pixel* src = under_label_.data() + static_cast<std::size_t>(y - r.top) * w;
          Pixel* dst = row_of(y);
          for (std::int32_t x = inside.left; x < inside.right; ++x) dst[x] = src[x - r.left];
        }
      } else {
        clear_area(r);
      }
    }
    under_label_.clear();
    label_pixels_.clear();
    label_shown_ = false;
  }

  // The pill without text for `size`, kept while labels keep that size.
  const std::vector<Pixel>& pill_pixels(overlay::SizeI size) {
    if (pill_size_ != size || pill_cache_.empty()) {
      pill_cache_.resize(static_cast<std::size_t>(size.width) * size.height);
      for (std::int32_t row = 0; row < size.height; ++row) {
        for (std::int32_t col = 0; col < size.width; ++col) {
          pill_cache_[static_cast<std::size_t>(row) * size.width + col] =
              overlay::pill_pixel(col, row, size);
        }
      }
      pill_size_ = size;
    }
    return pill_cache_;
  }

  // Renders the shaped text into the text bitmap, growing it when needed;
  // false when it cannot be had.
  bool prepare_text_bitmap(const p::ShapedText& shaped) {
    const std::int32_t cx = shaped.extent.width;
    const std::int32_t cy = shaped.extent.height;
    if (text_bitmap_.empty() || cx > text_width_ || cy > text_height_) {
      const overlay::SizeI size = overlay::text_bitmap_size(cx, cy);
      try {
        text_bitmap_.assign(static_cast<std::size_t>(size.width) * size.height, 0);
      } catch (const std::bad_alloc&) {
        text_bitmap_.clear();
        // Zero sizes with an empty buffer make the next call try the allocation again.
        text_width_ = text_height_ = 0;
        return false;
      }
      text_width_ = size.width;
      text_height_ = size.height;
    } else {
      std::fill(text_bitmap_.begin(), text_bitmap_.end(), std::uint8_t{0});
    }
    p::draw_text(shaped, {text_bitmap_, text_width_, text_height_, text_width_});
    return true;
  }

  void add_drawn(const Rect& r) {
    // For a width of 1920, x may run from -8 to 1928, so loops over drawn_ have to clamp to the
    // surface first.
    drawn_.add(
        clamp_rect(r, -kDrawnSlack, -kDrawnSlack, width_ + kDrawnSlack, height_ + kDrawnSlack));
  }

  void clear_area(const Rect& r) {
    const Rect c = clamp_rect(r, 0, 0, width_, height_);
    for (std::int32_t y = c.top; y < c.bottom; ++y) {
      std::fill(row_of(y) + c.left, row_of(y) + c.right, Pixel{0});
    }
  }

  // Resets the records, not the pixels. Erase before calling it and present from copies
  // afterwards, since it empties drawn_ and drops pending_.
  void forget_surface() {
    drawn_ = {};
    label_shown_ = false;
    label_pixels_.clear();
    under_label_.clear();
    pending_ = {};
  }

  // Hands `rect` to the window; with kMerged, a present within 6 ms of the
  // last one is held back and goes out with the next.
  void present(const Rect& rect, Present when) {
    if (is_empty(rect)) return;
    const auto now = p::desktop_clock().steady_now();
    // Whole milliseconds are compared: with a limit of 6 ms, 5.9 ms counts as 5 and is held, while
    // 6.0 goes out. The first present does not wait, because last_present_ is still empty.
    if (when == Present::kMerged && last_present_ &&
        std::chrono::floor<std::chrono::milliseconds>(now - *last_present_) <
            overlay::kPresentMerge) {
      pending_.add(rect);
      return;
    }
    Rect out = rect;
    if (pending_.set) out = unite(out, pending_.rect);
    pending_ = {};
    // The drawn area may reach past the surface; the window has nothing there.
    out = clamp_rect(out, 0, 0, width_, height_);
    if (!is_empty(out)) {
      const std::span<const std::uint8_t> bytes(
          reinterpret_cast<const std::uint8_t*>(surface_.data()), surface_.size() * 4);
      p::LayeredPresent frame{{origin_x_, origin_y_}, width_, height_, bytes, out};
      // If the partial update fails, the same frame is sent again without its dirty rectangle;
      // just the first failure is logged, since this could repeat at each present.
      if (auto partial = p::update_layered(window_, frame); !partial) {
        if (!present_failure_logged_) {
          present_failure_logged_ = true;
          log_line(lt::kPresentFallback, partial.error().text());
        }
        frame.dirty.reset();
        (void)p::update_layered(window_, frame);  // nothing better to fall back to
      }
    }
    // Shown after the pixels are handed over, so the window does not come up without content.
    if (!shown_) {
      p::show_window(window_, true);
      shown_ = true;
    }
    last_present_ = now;
  }

  p::Window window_;
  std::vector<Pixel> surface_;  // width_ × height_, row by row, premultiplied
  std::int32_t width_;
  std::int32_t height_;
  std::int32_t origin_x_;
  std::int32_t origin_y_;
  overlay::Color color_;
  double radius_;

  bool trail_active_ = false;
  std::optional<overlay::TrailPen> pen_;
  std::vector<double> nearest_;  // a segment's squared distances, reused

  // The label block and the surface it covers, both label_rect_'s shape.
  std::vector<Pixel> label_pixels_;
  std::vector<Pixel> under_label_;
  // Can be true while both buffers are empty, namely during a fade.
  bool label_shown_ = false;
  Rect label_rect_{};

  std::unique_ptr<p::FontCache> own_fonts_;
  p::FontCache* fonts_;
  p::TextFont* label_font_ = nullptr;
  std::string font_language_;  // the language label_font_ was made for
  std::uint32_t font_size_ = overlay::kDefaultFontSize;
  std::vector<Pixel> pill_cache_;  // the blank pill of pill_size_
  overlay::SizeI pill_size_{};
  std::vector<std::uint8_t> text_bitmap_;  // coverage, text_width_ a row
  std::int32_t text_width_ = 0;
  std::int32_t text_height_ = 0;

  Area pending_;  // drawn, not yet presented
  Area drawn_;    // everything drawn since the surface was last cleared
  std::optional<Clock::SteadyTime> last_present_;
  bool shown_ = false;
  bool present_failure_logged_ = false;
  // Above zero only while a fade runs; counts the ticks still to come.
  std::uint8_t fade_steps_left_ = 0;
};

// Passes everything but the fade timer to the default procedure. A tick that finds the engine busy
// uses up no step, so the fade ends an interval later.
p::LResult overlay_proc(p::Window w, std::uint32_t message, p::WParam wparam, p::LParam lparam) {
  if (message != p::kWmTimer || wparam != kFadeTimer) {
    return p::default_window_proc(w, message, wparam, lparam);
  }
  ActivityScope mark(Phase::kTrailFade, 0);
  // Skipped while the engine is busy: the tick must not re-enter drawing.
  (void)engine::with_engine([](engine::Engine& e) { e.overlay->fade_tick(); });
  return 0;
}

}  // namespace

std::unique_ptr<engine::Overlay> create_trail_overlay(std::string_view trail_color,
                                                      double trail_width,
                                                      const TrailOverlayOptions& options) {
  p::RectI screen = p::virtual_screen();
  if (screen.width() < 2) screen.right = screen.left + 1;
  if (screen.height() < 2) screen.bottom = screen.top + 1;
  log_line(lt::kOverlayArea, screen.left, screen.top, screen.width(), screen.height());
  // Transparent passes mouse input through, no-activate keeps the focus where it is, tool window
  // keeps it off the taskbar, and layered allows per-pixel alpha.
  auto window = p::create_window({
      .class_name = std::string(kOverlayClass),
      .style = p::kWsPopup,
      .ex_style = p::kWsExTopmost | p::kWsExTransparent | p::kWsExToolWindow | p::kWsExLayered |
                  p::kWsExNoActivate,
      .rect = screen,
      .visible = false,
      .proc = overlay_proc,
  });
  if (!window) return nullptr;
  (void)p::set_window_prop(*window, kNonRudeProp, 1);
  auto surface = p::make_surface(screen.width(), screen.height());
  // No overlay owns the window yet, so it is destroyed here; once the object is made, its
  // destructor does that.
  if (!surface) {
    log_line(lt::kDibFailed, surface.error().text());
    (void)p::destroy_window(*window);
    return nullptr;
  }
  return std::make_unique<TrailOverlay>(*window, std::move(*surface), screen, trail_color,
                                        trail_width, options.fonts);
}

}  // namespace tw::win
