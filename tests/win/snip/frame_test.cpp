#include "win/snip/frame.h"

#include <cstddef>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"
#include "platform/window/window.h"

namespace tw::win {
namespace {

using snip::OverlayInputs;
using snip::Point;
using snip::Rect;
using snip::SnipMode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr raster::Pixel kScreenColour = 0xFF8040C2;
constexpr raster::Pixel kDimmed = snip::dim_pixel(kScreenColour);

// A 500 × 300 virtual screen starting left of the primary monitor, one
// monitor at scale 1, box-glyph label fonts and a window to invalidate.
class SnipFrame : public ::testing::Test {
 protected:
  SnipFrame()
      : frozen_(500 * 300, kScreenColour),
        back_(frozen_.size(), 0),
        fonts_(platform::FontSource::kBoxGlyphs) {
    window_ = *platform::create_window(
        {.class_name = "TracewhirlSnip", .rect = {-100, 0, 400, 300}, .visible = true});
  }

  FrameSurface surface(const CaptureImage* canvas = nullptr) {
    return {{back_, kScreen}, frozen_, canvas, &fonts_, window_};
  }
  OverlayInputs editing(Rect selection) const {
    OverlayInputs in;
    in.screen = {monitors_, kScreen};
    in.mode = SnipMode::kEditing;
    in.selection = selection;
    in.document = &document_;
    in.pointer = {selection.x + 5, selection.y + 5};
    return in;
  }
  raster::Pixel at(Point p) const {
    return back_[static_cast<std::size_t>((p.y - kScreen.y) * kScreen.width + (p.x - kScreen.x))];
  }
  std::vector<platform::RectI> invalidated() {
    std::vector<platform::RectI> out;
    for (const auto& paint : sim_.logs().paints) {
      if (!paint.painted) out.push_back(paint.rect);
    }
    return out;
  }

  static constexpr Rect kScreen{-100, 0, 500, 300};
  platform::sim::Desktop sim_;
  std::vector<snip::Monitor> monitors_ = {{kScreen, 1.0}};
  std::vector<raster::Pixel> frozen_;
  std::vector<raster::Pixel> back_;
  platform::FontCache fonts_;
  snip::MarkDocument document_;
  platform::Window window_{};
  std::vector<snip::OverlayItem> previous_;
};

TEST_F(SnipFrame, FirstFrameDrawsEverythingAndAQuietFrameNothing) {
  const Rect selection{0, 100, 200, 120};
  const OverlayInputs in = editing(selection);
  const auto dirty = render_overlay_frame(surface(), in, previous_, {kScreen});
  EXPECT_EQ(dirty, std::vector<Rect>{kScreen});
  EXPECT_EQ(at({-100, 0}), kDimmed);
  EXPECT_EQ(at({50, 150}), kScreenColour);
  EXPECT_EQ(at({-1, 150}), 0xFF1E88E5u);  // the frame just outside the selection
  EXPECT_EQ(at({0, 100}), 0xFFFFFFFFu);   // a handle's white inside its outline
  // The size label "200 × 120" above the selection: dark, with white text.
  const auto& label = std::get<snip::LabelItem>(previous_[1]);
  EXPECT_EQ(label.text, "200 \u00D7 120");
  EXPECT_EQ(label.rect.y + label.rect.height + 4, selection.y);
  EXPECT_EQ(at({label.rect.x, label.rect.y}), 0xFF2B2B2Bu);
  EXPECT_EQ(at({label.rect.x + 6, label.rect.y + 3}), 0xFFFFFFFFu);
  // The tool bar is blended over what lies beneath it.
  const Rect bar = std::get<snip::ToolbarItem>(previous_.back()).layout.rect;
  std::size_t changed = 0;
  for (std::int32_t x = bar.x; x < bar.x + bar.width; ++x) {
    changed += at({x, bar.y + bar.height / 2}) != kDimmed ? 1 : 0;
  }
  EXPECT_GT(changed, static_cast<std::size_t>(bar.width / 2));
  EXPECT_THAT(invalidated(), ElementsAre(platform::RectI{0, 0, 500, 300}));

  // Nothing changed and nothing dirty: no pixel is touched, nothing invalidated.
  back_[0] = 0x12345678;
  EXPECT_THAT(render_overlay_frame(surface(), in, previous_, {}), IsEmpty());
  EXPECT_EQ(back_[0], 0x12345678u);
  EXPECT_EQ(invalidated().size(), 1u);
}

TEST_F(SnipFrame, AMovedMagnifierRepaintsExactlyItsOldAndNewBoxes) {
  OverlayInputs in = editing({0, 100, 200, 120});
  in.mode = SnipMode::kSelecting;
  in.pointer = {250, 20};  // the magnifier clear of the selection's frame
  render_overlay_frame(surface(), in, previous_, {kScreen});
  const Rect before = std::get<snip::MagnifierItem>(previous_.back()).rect;
  in.pointer = {251, 20};
  const auto dirty = render_overlay_frame(surface(), in, previous_, {});
  const Rect after = std::get<snip::MagnifierItem>(previous_.back()).rect;
  EXPECT_THAT(dirty, UnorderedElementsAre(before, after));
  // In client coordinates: the virtual screen starts at x −100.
  // (The first frame invalidated the whole screen.)
  const auto rects = invalidated();
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_THAT(
      std::vector(rects.begin() + 1, rects.end()),
      UnorderedElementsAre(platform::RectI{before.x + 100, before.y, before.x + 100 + before.width,
                                           before.y + before.height},
                           platform::RectI{after.x + 100, after.y, after.x + 100 + after.width,
                                           after.y + after.height}));
  // The old box's pixels outside the new one are the screen again.
  EXPECT_EQ(at({before.x, before.y + before.height - 1}), kDimmed);
  EXPECT_EQ(at({after.x, after.y}), 0xFF2B2B2Bu);
}

TEST_F(SnipFrame, AltRedrawsTheMagnifierAndWhatItOverlaps) {
  OverlayInputs in = editing({-100, 0, 500, 300});
  in.pointer = {200, 40};
  render_overlay_frame(surface(), in, previous_, {kScreen});
  in.magnifier_on = true;
  const auto dirty = render_overlay_frame(surface(), in, previous_, {});
  const Rect box = std::get<snip::MagnifierItem>(previous_.back()).rect;
  EXPECT_EQ(dirty, std::vector<Rect>{box});
  // The cell under the cursor shows the frozen pixel; the centre outline is cyan.
  const Point centre_cell{box.x + 1 + 7 * 8, box.y + 1 + 5 * 8};
  EXPECT_EQ(at({centre_cell.x + 3, centre_cell.y + 3}), kScreenColour);
  EXPECT_EQ(at({box.x + 7 * 8, box.y + 5 * 8}), 0xFF4FC3F7u);

  // Shown over the size label, the label is drawn again whole.
  in.pointer = {-100, 0};
  render_overlay_frame(surface(), in, previous_, {});
  in.pointer = {-90, 0};
  const auto over = render_overlay_frame(surface(), in, previous_, {});
  const Rect label = std::get<snip::LabelItem>(previous_[1]).rect;
  EXPECT_THAT(over, ::testing::Contains(label));
}

TEST_F(SnipFrame, TheCanvasShowsInsideTheSelectionAndTheTextFrameOverIt) {
  const Rect selection{0, 100, 4, 3};
  const CaptureImage canvas{std::vector<raster::Pixel>(12, 0xFF00FF00), 4, 3};
  OverlayInputs in = editing(selection);
  in.mode = SnipMode::kTyping;
  in.tool = 7;
  in.text_frame = snip::TextFrameItem{{100, 50, 30, 20}, {104, 54}, 12};
  render_overlay_frame(surface(&canvas), in, previous_, {kScreen});
  EXPECT_EQ(at({3, 102}), 0xFF00FF00u);
  EXPECT_EQ(at({4, 102}), 0xFF1E88E5u);  // the frame
  EXPECT_EQ(at({5, 102}), kDimmed);
  EXPECT_EQ(at({100, 60}), 0xFF9E9E9Eu);
  EXPECT_EQ(at({129, 69}), 0xFF9E9E9Eu);
  EXPECT_EQ(at({105, 65}), 0xFF1E88E5u);  // the caret, 2 wide at scale 1
  EXPECT_EQ(at({106, 65}), kDimmed);
  EXPECT_EQ(at({105, 66}), kDimmed);
}

TEST_F(SnipFrame, LabelFontsFollowTheScale) {
  const auto at_two = label_font_at(fonts_, 2.0);
  ASSERT_TRUE(at_two.has_value());
  EXPECT_EQ((*at_two)->pixel_size(), 24u);
  EXPECT_EQ(measure_label_text(fonts_, "ab", 1.0), (Point{14, 12}));
  // Clipped at the screen's edge.
  draw_label_text({back_, kScreen}, fonts_, "ab", {395, 295}, 1.0);
  EXPECT_EQ(at({399, 299}), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tw::win
