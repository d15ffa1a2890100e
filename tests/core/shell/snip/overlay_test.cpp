/*
 * Checks the overlay's placement and repaint rules by passing in plain rectangles, points and
 * scales and comparing exact pixels. The first tests pin where the size label, magnifier, handles
 * and tooltip land; the next ones pin how overlay items turn into the areas to repaint. The frame
 * test works one level up: it fills an OverlayInputs for a mode, lets build_overlay assemble the
 * items and compares their order as a string of letters. Many expected numbers follow from the
 * shared monitors' scales, so changing those means deriving the numbers again.
 */
#include "core/shell/snip/overlay.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"

namespace tw::snip {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

const Rect kScreen{0, 0, 3840, 1080};
// The monitors lie side by side, so a test picks scale 1 or 2 just by placing its x below 1920 or
// from 1920 on.
const std::vector<Monitor> kMonitors = {{{0, 0, 1920, 1080}, 1.0}, {{1920, 0, 1920, 1080}, 2.0}};
const BarScreen kBoth{kMonitors, kScreen};

TEST(SnipOverlay, TextsAndDimming) {
  EXPECT_EQ(size_label_text({5, 5, 640, 480}), "640 \u00D7 480");
  EXPECT_EQ(color_text(0xFF0000, true), "#FF0000");
  EXPECT_EQ(color_text(0xFF0000, false), "RGB(255, 0, 0)");
  EXPECT_EQ(color_text(0x1E88E5, true), "#1E88E5");
  // The colour channels are halved, rounding down, and the top byte becomes FF: FF gives 7F, 80
  // gives 40, 01 gives 00. As a static_assert this also needs dim_pixel to stay constexpr.
  static_assert(dim_pixel(0x00FF8001) == 0xFF7F4000);
  static_assert(dim_pixel(0xFFFFFFFF) == 0xFF7F7F7F);
}

TEST(SnipOverlay, SizeLabelAboveOrJustInside) {
  const Point text{60, 16};  // p = 6, d = 4: the label is 72 × 22
  // 60 + 2 · 6 = 72 wide, 16 + 6 = 22 tall, and the top is 300 − 22 − 4 = 274.
  EXPECT_EQ(size_label_rect({100, 300, 640, 480}, text, kBoth), (Rect{100, 274, 72, 22}));
  // At the monitor's top: inside, trunc(4 s) below the top.
  EXPECT_EQ(size_label_rect({100, 0, 640, 480}, text, kBoth), (Rect{100, 4, 72, 22}));
  // Kept on the monitor at its right edge; scale 2 on the second monitor.
  EXPECT_EQ(size_label_rect({1900, 300, 10, 10}, text, kBoth), (Rect{1848, 274, 72, 22}));
  // Padding and gap double, the measured text does not: 60 + 24 = 84 wide, 16 + 12 = 28 tall, top
  // at 300 − 28 − 8 = 264.
  EXPECT_EQ(size_label_rect({2000, 300, 10, 10}, text, kBoth), (Rect{2000, 264, 84, 28}));
}

// Flipping puts the box the same offset away on the other side of the cursor: 3800 − 40 − 242 =
// 3518 and 1050 − 40 − 266 = 744.
TEST(SnipOverlay, MagnifierBesideTheCursorAndFlippedAtTheEdges) {
  // Scale 2: cells of 16, 15 · 16 + 2 by 11 · 16 + 88 + 2, offset 40.
  EXPECT_EQ(magnifier_rect({2000, 100}, kBoth), (Rect{2040, 140, 242, 266}));
  // Near the bottom-right corner it goes up and to the left.
  EXPECT_EQ(magnifier_rect({3800, 1050}, kBoth), (Rect{3518, 744, 242, 266}));
  // At scale 1 the cells are 8 and the offset 20: 15 · 8 + 2 = 122 by 11 · 8 + 44 + 2 = 134.
  EXPECT_EQ(magnifier_rect({10, 10}, kBoth), (Rect{30, 30, 122, 134}));
}

TEST(SnipOverlay, HandleSquaresFollowTheScale) {
  const auto handles = selection_handle_rects({100, 100, 11, 11}, kBoth);
  ASSERT_EQ(handles.size(), 8u);
  EXPECT_EQ(handles.front(), (Rect{97, 97, 7, 7}));
  // The far corner is the last pixel inside the selection, 100 + 11 − 1 = 110, so a 7-pixel square
  // centred on it starts at 107.
  EXPECT_EQ(handles.back(), (Rect{107, 107, 7, 7}));
  EXPECT_EQ(selection_handle_rects({2000, 100, 11, 11}, kBoth).front(), (Rect{1994, 94, 13, 13}));
  const std::vector<Point> points = {{50, 50}};
  EXPECT_THAT(mark_handle_rects(points, Rect{0, 0, 100, 100}, kBoth),
              ElementsAre(Rect{46, 46, 9, 9}));
  // The scale comes from the rectangle passed in, not from the monitor under the point: (50, 50)
  // lies on the scale 1 monitor, yet the square grows from 9 to 19.
  EXPECT_THAT(mark_handle_rects(points, Rect{1920, 0, 100, 100}, kBoth),
              ElementsAre(Rect{41, 41, 19, 19}));
  EXPECT_THAT(mark_handle_rects(points, std::nullopt, kBoth), ElementsAre(Rect{46, 46, 9, 9}));
}

TEST(SnipOverlay, TooltipOnTheFarSideOfBothBars) {
  const std::vector<Monitor> one = {{{0, 0, 1920, 1080}, 1.0}};
  const BarScreen screen{one, {0, 0, 1920, 1080}};
  // This selection ends at the screen's bottom edge, 900 + 180 = 1080, which forces the bars above
  // it.
  const auto above = toolbar_layout(Rect{100, 900, 600, 180}, SnipMode::kEditing, screen);
  const auto props = property_bar_layout(above, MarkKind::kPen, screen);
  ASSERT_TRUE(above && props);
  const ToolbarButton& pen = above->buttons[3];
  // The bars run from y 814 (property bar) to 894: the tooltip ends 4 above.
  const Rect tip = tooltip_rect(pen, *above, props, {40, 16}, screen);
  // The tip is 40 + 12 = 52 wide and centred on the button, whose middle is 16 in; 26 is half the
  // tip.
  EXPECT_EQ(tip, (Rect{pen.rect.x + 16 - 26, 814 - 4 - 22, 52, 22}));
  const auto below = toolbar_layout(Rect{100, 100, 600, 400}, SnipMode::kEditing, screen);
  const Rect under = tooltip_rect(below->buttons[0], *below, std::nullopt, {40, 16}, screen);
  EXPECT_EQ(under.y, 546 + 4);
}

TEST(SnipOverlay, TrackingAreas) {
  // A frame's four strips lie just outside its rectangle, so they start at 9 and are 5 + 2 = 7
  // long.
  EXPECT_THAT(
      tracking_area(FrameItem{{10, 10, 5, 5}}, kBoth),
      ElementsAre(Rect{9, 9, 7, 1}, Rect{9, 15, 7, 1}, Rect{9, 9, 1, 7}, Rect{15, 9, 1, 7}));
  EXPECT_THAT(tracking_area(FrameItem{{2000, 10, 5, 5}}, kBoth).front(), (Rect{1998, 8, 9, 2}));
  // A text frame's strips lie inside its rectangle instead, the bottom one at 10 + 30 − 1 = 39.
  // The fifth area is the caret, 2 wide and 16 tall.
  EXPECT_THAT(tracking_area(TextFrameItem{{10, 10, 20, 30}, {14, 12}, 16}, kBoth),
              ElementsAre(Rect{10, 10, 20, 1}, Rect{10, 39, 20, 1}, Rect{10, 10, 1, 30},
                          Rect{29, 10, 1, 30}, Rect{14, 12, 2, 16}));
}

TEST(SnipOverlay, RepaintTouchesOnlyWhatChangedAndWhatItCovers) {
  const LabelItem label{{100, 100, 50, 20}, "50 × 20"};
  const MagnifierItem old_magnifier{{500, 500, 122, 134}, {480, 480}, true};
  const MagnifierItem new_magnifier{{520, 500, 122, 134}, {500, 480}, true};
  const std::vector<OverlayItem> before = {label, old_magnifier};

  // Nothing changed and nothing dirty: nothing to do.
  const RepaintPlan idle = plan_repaint(before, before, {}, kBoth);
  EXPECT_THAT(idle.dirty, IsEmpty());
  // The flags run parallel to the new item list, one for each item in the same order.
  EXPECT_THAT(idle.redraw, ElementsAre(false, false));

  // A moved magnifier: exactly its old and new boxes; the label stays.
  const std::vector<OverlayItem> after = {label, new_magnifier};
  const RepaintPlan moved = plan_repaint(before, after, {}, kBoth);
  // The two boxes overlap, as the old one spans x 500 to 621 and the new one starts at 520, yet
  // they come back separately and unmerged.
  EXPECT_THAT(moved.dirty, UnorderedElementsAre(old_magnifier.rect, new_magnifier.rect));
  EXPECT_THAT(moved.redraw, ElementsAre(false, true));

  // The magnifier shown over the label: the label is drawn again, whole.
  const MagnifierItem over{{120, 110, 122, 134}, {100, 90}, true};
  const std::vector<OverlayItem> shown = {label, over};
  const RepaintPlan toggled = plan_repaint(std::vector<OverlayItem>{label}, shown, {}, kBoth);
  // The label itself is unchanged. It is redrawn because the magnifier starts at (120, 110),
  // inside the label's 100 to 149 by 100 to 119.
  EXPECT_THAT(toggled.redraw, ElementsAre(true, true));
  EXPECT_THAT(toggled.dirty, ::testing::Contains(label.rect));

  // Dirty areas outside the screen are dropped; the rest is clipped.
  const RepaintPlan clipped = plan_repaint({}, {}, {{-50, -50, 10, 10}, {-5, 0, 10, 10}}, kBoth);
  EXPECT_THAT(clipped.dirty, ElementsAre(Rect{0, 0, 5, 10}));
}

// The kinds of a frame's items, in order: F frame, H handles, L label,
// T toolbar, P property bar, M magnifier, X text frame.
std::string kinds(const std::vector<OverlayItem>& items) {
  std::string out;
  // The variant's index picks the letter, so the string must keep the order of OverlayItem's
  // alternatives; reordering those breaks the expected strings below.
  for (const OverlayItem& item : items) out += "FHLTPMX"[item.index()];
  return out;
}

TEST(SnipOverlay, FrameItemsFollowTheMode) {
  const std::vector<Monitor> one = {{{0, 0, 1920, 1080}, 1.0}};
  const Rect selection{100, 100, 640, 480};
  const Mark rect_mark{{{200, 200}, {300, 300}}, "", 1, 0xFF0000, MarkKind::kRect};
  const Mark moved_mark{{{210, 200}, {310, 300}}, "", 1, 0xFF0000, MarkKind::kRect};
  MarkDocument empty;
  MarkDocument marked;
  record_change(marked, 0, rect_mark);
  // The inputs hold pointers to the documents and to a mark inside one, so these must outlive the
  // inputs and stay unchanged while a frame is built.
  const auto base = [&] {
    OverlayInputs in;
    in.screen = {one, {0, 0, 1920, 1080}};
    in.mode = SnipMode::kEditing;
    in.selection = selection;
    in.document = &empty;
    in.pointer = {400, 300};
    return in;
  };
  struct Row {
    const char* what;
    std::function<void(OverlayInputs&)> change;
    const char* kinds;
  };
  // The second row leaves the selection set and still expects only the magnifier: in idle mode the
  // frame follows hover_rect, not the selection.
  const std::vector<Row> rows = {
      {"idle shows the hover candidate and the magnifier",
       [](OverlayInputs& in) {
         in.mode = SnipMode::kIdle;
         in.selection.reset();
         in.hover_rect = Rect{0, 0, 800, 600};
       },
       "FLM"},
      {"idle without a candidate", [](OverlayInputs& in) { in.mode = SnipMode::kIdle; }, "M"},
      {"editing: handles while nothing is drawn", [](OverlayInputs&) {}, "FLHT"},
      {"Alt shows the magnifier", [](OverlayInputs& in) { in.magnifier_on = true; }, "FLHTM"},
      {"but not over the tool bar",
       [](OverlayInputs& in) {
         in.magnifier_on = true;
         in.pointer = {300, 600};  // the bar hangs below the selection
       },
       "FLHT"},
      {"a tool hides the handles and brings its bar and tooltip",
       [](OverlayInputs& in) {
         // In the expected string the second L is the tooltip, which comes between the property
         // bar and the tool bar.
         in.tool = 3;
         in.hovered_button = 3;
       },
       "FLPLT"},
      {"resizing shows the magnifier and no bar",
       [](OverlayInputs& in) {
         in.mode = SnipMode::kAdjusting;
         in.resizing = true;
       },
       "FLM"},
      {"moving does not", [](OverlayInputs& in) { in.mode = SnipMode::kAdjusting; }, "FL"},
      {"a selected mark: its bar and handles",
       [&](OverlayInputs& in) {
         // A selected mark's handles come after the bars, whereas the selection's own handles come
         // before the tool bar.
         in.document = &marked;
         in.selected_mark = &marked.marks[0];
       },
       "FLPTH"},
      {"typing shows the text frame",
       [&](OverlayInputs& in) {
         in.mode = SnipMode::kTyping;
         in.tool = 7;
         in.text_frame = TextFrameItem{{300, 300, 40, 20}, {302, 302}, 16};
       },
       "FLPTX"},
  };
  // A fixed text size keeps the expected rectangles independent of fonts.
  const MeasureText measure = [](std::string_view, double) { return Point{60, 16}; };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    OverlayInputs in = base();
    row.change(in);
    EXPECT_EQ(kinds(build_overlay(in, measure)), row.kinds);
  }

  OverlayInputs in = base();
  in.tool = 3;
  in.hovered_button = 3;
  const auto items = build_overlay(in, measure);
  EXPECT_EQ(std::get<LabelItem>(items[1]).text, "640 \u00D7 480");
  EXPECT_EQ(std::get<LabelItem>(items[1]).rect, (Rect{100, 74, 72, 22}));
  // Without a translation the tooltip shows its key.
  const std::string tip = std::get<LabelItem>(items[3]).text;
  EXPECT_FALSE(tip.empty());
  // Comparing the two conditions lets the check hold whether or not a translation is loaded.
  EXPECT_EQ(tip == "snip.tool_pen", !i18n::lookup_text("snip.tool_pen").has_value());

  // A mark being dragged: the selected mark's handles until the drag moves,
  // then the live mark's.
  in = base();
  in.mode = SnipMode::kDraggingMark;
  in.document = &marked;
  in.selected_mark = &marked.marks[0];
  in.live_mark = &moved_mark;
  const auto handles_x = [&] {
    // Relies on the handles being the last item; with another kind there, std::get throws.
    return std::get<HandlesItem>(build_overlay(in, measure).back()).rects.front().x;
  };
  // 4 is what a 9-pixel handle extends to either side of the mark's corner at scale 1.
  EXPECT_EQ(handles_x(), 200 - 4);
  in.drag_moved = true;
  EXPECT_EQ(handles_x(), 210 - 4);
}

}  // namespace
}  // namespace tw::snip
