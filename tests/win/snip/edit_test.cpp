/*
 * Drives the snipping session through its input handlers without a window and reads the outcome
 * from the session state. Presses, moves, keys and wheel steps change the mode, the selection, the
 * chosen tool and the document of marks; a request to copy, save or close is only recorded in
 * pending_action. Modifier keys, the clipboard and the system pointer come from a simulated
 * desktop. The last two tests compare strokes grown point by point with the same strokes drawn at
 * once.
 */
#include "win/snip/edit.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "core/os/keys/virtual_keys.h"
#include "core/shell/notice/notice_queue.h"
#include "core/shell/snip/session_rules.h"
#include "platform/clipboard/clipboard.h"
#include "platform/input/input.h"
#include "platform/sim/desktop.h"
#include "win/snip/text.h"
#include "win/snip/typing.h"

namespace tw::win {
namespace {

using platform::CursorShape;
using snip::Mark;
using snip::MarkKind;
using snip::Point;
using snip::Rect;
using snip::SnipMode;

constexpr raster::Pixel kGrey = 0xFF808080;
constexpr Point kRedAt{10, 10};
constexpr Rect kLeftMonitor{0, 0, 400, 300};
constexpr Rect kRightMonitor{400, 0, 400, 300};
constexpr Rect kWindow{50, 40, 500, 80};  // reaches onto the right monitor

// The state keeps the pending action as a plain byte, so expected values are converted before
// comparing.
std::uint8_t action(PendingAction a) {
  return static_cast<std::uint8_t>(a);
}

// An 800 × 300 virtual screen of two monitors (the right one at `right`
// scale), one other program's window across both, a red pixel at (10, 10).
class SnipEdit : public ::testing::Test {
 protected:
  explicit SnipEdit(double right = 1.0) {
    // The language and the notice queue are shared by the whole process. The language is fixed for
    // the test, and a notice left by an earlier test is taken out so that it cannot be mistaken
    // for a new one.
    i18n::set_active_language(i18n::Language::kEnUs);
    (void)notice_queue().take_newest();
    s.virtual_screen = {0, 0, 800, 300};
    s.screen_pixels.assign(800 * 300, kGrey);
    s.screen_pixels[kRedAt.y * 800 + kRedAt.x] = 0xFFFF0000;
    s.back_buffer.assign(s.screen_pixels.size(), 0);
    s.monitors = {{kLeftMonitor, 1.0}, {kRightMonitor, right}};
    s.window_rects = {kWindow};
  }
  ~SnipEdit() override { i18n::set_active_language(previous_language); }

  void click(Point p) {
    on_mouse_down(s, p);
    on_mouse_up(s, p);
  }
  // A single move jumps straight to the end point, so the drag threshold and the final position
  // are handled in one step.
  void drag(Point from, Point to) {
    on_mouse_down(s, from);
    on_mouse_move(s, to);
    on_mouse_up(s, to);
  }
  // A selection with the given tool chosen.
  void select(Rect r, std::uint8_t tool = snip::kNoTool) {
    select_rect(s, r);
    s.tool = tool;
  }
  // The handler receives only the pressed key, so modifiers are set on the simulated desktop
  // first. They are released afterwards, or they would still count for the next key.
  void key(std::uint32_t vk, std::initializer_list<std::uint32_t> held = {}) {
    for (const std::uint32_t h : held) desk.set_key(h, true);
    on_key_down(s, vk, false);
    for (const std::uint32_t h : held) desk.set_key(h, false);
  }

  // Member initialisers run before the constructor's body, so this holds the language from before
  // the change, and the destructor can restore it.
  const i18n::Language previous_language = i18n::active_language();
  platform::sim::Desktop desk;
  SnipState s;
};

TEST_F(SnipEdit, AClickWithoutMovingSelectsTheWindowUnderThePointerOnItsMonitor) {
  on_mouse_move(s, {60, 50});
  // The window is 500 wide from x = 50, but the pointer's monitor ends at 400, which leaves 350.
  EXPECT_EQ(s.hover_rect, (Rect{50, 40, 350, 80}));
  click({60, 50});
  EXPECT_EQ(s.interaction.mode, SnipMode::kEditing);
  EXPECT_EQ(s.selection, (Rect{50, 40, 350, 80}));
  EXPECT_FALSE(s.hover_rect.has_value());

  // Nothing drawn yet: a press outside starts over; a right click unwinds
  // the selection, then the session.
  on_mouse_down(s, {10, 250});
  EXPECT_EQ(s.interaction.mode, SnipMode::kPressed);
  EXPECT_FALSE(s.selection.has_value());
  on_mouse_up(s, {10, 250});
  EXPECT_EQ(s.selection, kLeftMonitor);  // no window there: the monitor
  on_right_button_up(s);
  EXPECT_EQ(s.interaction.mode, SnipMode::kIdle);
  EXPECT_FALSE(s.selection.has_value());
  EXPECT_EQ(s.pending_action, action(PendingAction::kNone));
  on_right_button_up(s);
  EXPECT_EQ(s.pending_action, action(PendingAction::kClose));
}

// A horizontal distance in pixels on a monitor of the given scale, and whether it is enough to
// start a drag.
struct Threshold {
  double scale;
  std::int32_t moved;
  bool drags;
};

class SnipDragThreshold : public SnipEdit, public ::testing::WithParamInterface<Threshold> {
 protected:
  // The parameter is already set when the fixture is constructed, so it can choose the right
  // monitor's scale.
  SnipDragThreshold() : SnipEdit(GetParam().scale) {}
};

TEST_P(SnipDragThreshold, APressBecomesADragAtThreeTimesTheScaleRounded) {
  const Point start{600, 200};  // on the right monitor
  on_mouse_down(s, start);
  // The two distances are not added up: at scale 1.5 the limit is 4.5 rounded to 5, and moving 4
  // across and 1 down must not reach it.
  on_mouse_move(s, {start.x + GetParam().moved, start.y + 1});
  if (!GetParam().drags) {
    EXPECT_EQ(s.interaction.mode, SnipMode::kPressed);
    return;
  }
  EXPECT_EQ(s.interaction.mode, SnipMode::kSelecting);
  // The pixel pressed and the pixel reached both belong to the region, so a move of 3 across and 1
  // down selects 4 × 2.
  EXPECT_EQ(s.selection, (Rect{600, 200, GetParam().moved + 1, 2}));
  on_mouse_up(s, {start.x + GetParam().moved, start.y + 1});
  EXPECT_EQ(s.interaction.mode, SnipMode::kEditing);
}

INSTANTIATE_TEST_SUITE_P(Scales, SnipDragThreshold,
                         ::testing::Values(Threshold{1.0, 2, false}, Threshold{1.0, 3, true},
                                           Threshold{1.5, 4, false}, Threshold{1.5, 5, true}));

TEST_F(SnipEdit, ShapesStaySelectedAfterDrawingStrokesDoNotAndADrawnRegionIsFixed) {
  select({100, 100, 200, 150}, static_cast<std::uint8_t>(MarkKind::kRect));
  drag({120, 120}, {180, 170});
  ASSERT_EQ(s.document.marks.size(), 1u);
  EXPECT_EQ(s.selected_index, 0u);
  // The base image is the selection as captured. The committed canvas is the same picture with the
  // finished marks drawn in, so the two differ once a mark exists.
  ASSERT_TRUE(s.base_image.has_value());
  EXPECT_EQ(s.base_image->width, 200u);
  EXPECT_NE(s.committed_canvas, *s.base_image);  // the rect is drawn in

  s.tool = static_cast<std::uint8_t>(MarkKind::kPen);
  drag({130, 130}, {150, 160});  // on the rect: a pen draws regardless
  ASSERT_EQ(s.document.marks.size(), 2u);
  EXPECT_FALSE(s.selected_index.has_value());

  // A 2 × 2 rect is dropped with no history.
  s.tool = static_cast<std::uint8_t>(MarkKind::kRect);
  // From 200 to 201 is two pixels each way, too small to keep. The undo count stays at one entry
  // for each of the two marks drawn so far.
  drag({200, 200}, {201, 201});
  EXPECT_EQ(s.document.marks.size(), 2u);
  EXPECT_EQ(s.document.undo.size(), 2u);

  // With marks, a press outside and the arrows leave the region alone.
  s.tool = snip::kNoTool;
  // Marks are tied to the region they were drawn in, so a press outside no longer starts a new
  // selection.
  on_mouse_down(s, {20, 20});
  on_mouse_up(s, {20, 20});
  key(vk::kRight);
  EXPECT_EQ(s.selection, (Rect{100, 100, 200, 150}));
  EXPECT_EQ(s.document.marks.size(), 2u);
}

TEST_F(SnipEdit, RightClicksUnwindTheMarkTheToolAndTheSelectionOneAtATime) {
  select({100, 100, 200, 150}, static_cast<std::uint8_t>(MarkKind::kEllipse));
  drag({120, 120}, {180, 170});
  ASSERT_TRUE(s.selected_index.has_value());
  on_right_button_up(s);
  EXPECT_FALSE(s.selected_index.has_value());
  EXPECT_EQ(s.tool, static_cast<std::uint8_t>(MarkKind::kEllipse));
  on_right_button_up(s);
  EXPECT_EQ(s.tool, snip::kNoTool);
  EXPECT_TRUE(s.selection.has_value());
  // Dropping the selection takes its marks along. The session itself stays open, since closing
  // needs one more right click in the idle mode.
  on_right_button_up(s);
  EXPECT_FALSE(s.selection.has_value());
  EXPECT_TRUE(s.document.marks.empty());
  EXPECT_EQ(s.interaction.mode, SnipMode::kIdle);
  EXPECT_EQ(s.pending_action, action(PendingAction::kNone));
}

TEST_F(SnipEdit, ARightClickDuringAMarkDragPutsItBackWithoutHistory) {
  select({100, 100, 200, 150}, static_cast<std::uint8_t>(MarkKind::kRect));
  drag({120, 120}, {180, 170});
  s.tool = snip::kNoTool;
  const Mark drawn = s.document.marks[0];
  // Taken after drawing, so that the checks below count only what the drag adds.
  const std::size_t history = s.document.undo.size();

  on_mouse_down(s, {120, 135});  // on the rect's left side, off its handles
  EXPECT_EQ(s.interaction.mode, SnipMode::kDraggingMark);
  on_mouse_move(s, {121, 136});  // below the threshold: nothing lifted
  EXPECT_FALSE(s.editing_index.has_value());
  // Past the threshold the mark is lifted: editing_index names the original and live_mark holds
  // the moved copy. The document keeps the old mark until the release, which is why cancelling
  // needs no undo entry.
  on_mouse_move(s, {140, 155});
  EXPECT_EQ(s.editing_index, 0u);
  ASSERT_TRUE(s.live_mark.has_value());
  EXPECT_NE(*s.live_mark, drawn);
  on_right_button_up(s);
  EXPECT_EQ(s.interaction.mode, SnipMode::kEditing);
  EXPECT_FALSE(s.live_mark.has_value());
  EXPECT_FALSE(s.editing_index.has_value());
  EXPECT_EQ(s.document.marks[0], drawn);
  EXPECT_EQ(s.document.undo.size(), history);

  // A completed drag moves it with one entry and keeps it selected.
  drag({120, 135}, {140, 155});
  EXPECT_EQ(s.document.marks[0].points.front(), (Point{140, 140}));
  EXPECT_EQ(s.document.undo.size(), history + 1);
  EXPECT_EQ(s.selected_index, 0u);
}

TEST_F(SnipEdit, TextMarksArePickedOnlyWithTheTextToolAndAClickOpensThem) {
  select({100, 100, 200, 150}, static_cast<std::uint8_t>(MarkKind::kText));
  click({120, 120});
  EXPECT_EQ(s.interaction.mode, SnipMode::kTyping);
  on_char(s, u'h');
  on_char(s, u'i');
  // The press that commits the text is used up by that. Had it also counted as a click with the
  // text tool, the mode would be kTyping again.
  on_mouse_down(s, {105, 105});  // outside the box and the bars: commits, nothing else
  on_mouse_up(s, {105, 105});
  ASSERT_EQ(s.document.marks.size(), 1u);
  EXPECT_EQ(s.document.marks[0].text, "hi");
  EXPECT_EQ(s.interaction.mode, SnipMode::kEditing);

  s.tool = snip::kNoTool;
  EXPECT_FALSE(hit_marks(s, {125, 125}).has_value());
  s.tool = static_cast<std::uint8_t>(MarkKind::kText);
  ASSERT_TRUE(hit_marks(s, {125, 125}).has_value());
  // Opening a mark works on a copy in live_mark while editing_index points at the original.
  click({125, 125});
  EXPECT_EQ(s.interaction.mode, SnipMode::kTyping);
  EXPECT_EQ(s.editing_index, 0u);
  EXPECT_EQ(s.live_mark->text, "hi");
  on_right_button_up(s);  // discarded: the mark shows again unchanged
  EXPECT_FALSE(s.editing_index.has_value());
  EXPECT_EQ(s.document.marks[0].text, "hi");
  // The only entry is from first committing the text; opening and discarding adds none.
  EXPECT_EQ(s.document.undo.size(), 1u);
}

TEST_F(SnipEdit, EscDeselectsFirstThenCloses) {
  select({100, 100, 200, 150}, static_cast<std::uint8_t>(MarkKind::kArrow));
  drag({120, 120}, {180, 170});
  ASSERT_TRUE(s.selected_index.has_value());
  key(vk::kEscape);
  EXPECT_FALSE(s.selected_index.has_value());
  EXPECT_EQ(s.pending_action, action(PendingAction::kNone));
  // Right clicks step through the tool and the selection as well, whereas the second Esc already
  // asks to close.
  key(vk::kEscape);
  EXPECT_EQ(s.pending_action, action(PendingAction::kClose));
}

TEST_F(SnipEdit, DeleteAndUndoChangeTheDocumentWithHistory) {
  select({100, 100, 200, 150}, static_cast<std::uint8_t>(MarkKind::kRect));
  drag({120, 120}, {180, 170});
  key(vk::kDelete);
  EXPECT_TRUE(s.document.marks.empty());
  // With its only mark deleted, the canvas must equal the untouched capture again, leaving no
  // trace of the rect.
  EXPECT_EQ(s.committed_canvas, *s.base_image);
  // Letter keys have the code of their capital letter, so a character literal serves as the key.
  key('Z', {vk::kControl});
  EXPECT_EQ(s.document.marks.size(), 1u);
  key('Y', {vk::kControl});
  EXPECT_TRUE(s.document.marks.empty());
}

TEST_F(SnipEdit, TheColourKeyCopiesTheFrozenPixelInEitherForm) {
  on_mouse_move(s, kRedAt);
  key('C');
  // The clipboard text has red first, unlike the exchanged order used in SVG text.
  EXPECT_EQ(platform::clipboard_text(), "#FF0000");
  auto notice = notice_queue().take_newest();
  ASSERT_TRUE(notice.has_value());
  EXPECT_THAT(notice->text, ::testing::HasSubstr("#FF0000"));
  EXPECT_EQ(notice->duration(), std::chrono::milliseconds(1600));

  // Holding Shift down sends repeats. If they counted, the format would flip back and forth for as
  // long as the key is held.
  on_key_down(s, vk::kShift, true);  // a repeat flips nothing
  EXPECT_TRUE(s.hex_colour_text);
  key(vk::kShift);
  key('C');
  EXPECT_EQ(platform::clipboard_text(), "RGB(255, 0, 0)");
}

// One key press with its modifiers, the text recognition engine set for the session, and the
// action expected from the two.
struct FinishKey {
  std::uint32_t vk;
  std::vector<std::uint32_t> held;
  std::uint8_t engine;
  PendingAction expected;
};

class SnipFinishKey : public SnipEdit, public ::testing::WithParamInterface<FinishKey> {};

TEST_P(SnipFinishKey, RequestsItsActionOnlyWithASelection) {
  const FinishKey& k = GetParam();
  s.ocr_engine = k.engine;
  // The modifiers stay down for both presses, one without and one with a selection, so the key
  // helper, which releases them, does not fit. Each case has its own desktop, so nothing needs
  // releasing.
  for (const std::uint32_t h : k.held) desk.set_key(h, true);
  on_key_down(s, k.vk, false);
  EXPECT_EQ(s.pending_action, action(PendingAction::kNone));
  select({100, 100, 50, 50});
  on_key_down(s, k.vk, false);
  EXPECT_EQ(s.pending_action, action(k.expected));
}

// Return depends on the engine: with none it copies, and 0 is a real engine, so it recognises.
// Ctrl+T asks for recognition even without an engine, and Shift turns saving under a chosen name
// into saving to the folder.
INSTANTIATE_TEST_SUITE_P(
    Keys, SnipFinishKey,
    ::testing::Values(
        FinishKey{vk::kReturn, {}, kNoRecognition, PendingAction::kCopy},
        FinishKey{vk::kReturn, {}, 0, PendingAction::kRecognizeText},
        FinishKey{'C', {vk::kControl}, kNoRecognition, PendingAction::kCopy},
        FinishKey{'S', {vk::kControl}, kNoRecognition, PendingAction::kSaveAs},
        FinishKey{'S', {vk::kControl, vk::kShift}, kNoRecognition, PendingAction::kSaveToFolder},
        FinishKey{'T', {vk::kControl}, kNoRecognition, PendingAction::kRecognizeText},
        FinishKey{vk::kF3, {}, kNoRecognition, PendingAction::kPin}));

TEST_F(SnipEdit, RestoresTheLastRegionClippedToTheScreenAndCtrlASelectsTheMonitor) {
  // The remembered region is kept outside the session state, as it must outlive a session. From
  // (700, 250) only 100 columns and 50 rows are left on the 800 × 300 screen.
  snip::last_region().remember({700, 250, 300, 300});
  key('R');
  EXPECT_EQ(s.selection, (Rect{700, 250, 100, 50}));
  EXPECT_EQ(s.interaction.mode, SnipMode::kEditing);

  // The pointer decides which monitor Ctrl+A takes; x = 500 is on the right one.
  s.pointer = {500, 10};
  key('A', {vk::kControl});
  EXPECT_EQ(s.selection, kRightMonitor);
  key(vk::kLeft);  // no marks, no tool: the arrows move it
  // The region may leave its monitor: it now starts at 399, on the left one, and keeps its size.
  EXPECT_EQ(s.selection, (Rect{399, 0, 400, 300}));

  key('D');  // moves the system's pointer one pixel right
  EXPECT_EQ(platform::cursor_pos(), (platform::PointI{501, 10}));
}

TEST_F(SnipEdit, TheWheelStepsTheSizeOfTheSelectedMarkWithinItsLevels) {
  select({100, 100, 200, 150}, static_cast<std::uint8_t>(MarkKind::kRect));
  // The level starts at 1, so one step reaches 2, the highest. The rect drawn next takes that
  // level.
  on_wheel(s, 120);  // a tool, no mark: only the level
  EXPECT_EQ(s.size_level, 2u);
  drag({120, 120}, {180, 170});
  s.tool = snip::kNoTool;
  on_wheel(s, 120);
  EXPECT_EQ(s.size_level, 2u);
  const std::size_t history = s.document.undo.size();
  // With a mark selected, a step changes the mark and adds one undo entry.
  on_wheel(s, -120);
  EXPECT_EQ(s.document.marks[0].size_level, 1u);
  EXPECT_EQ(s.document.undo.size(), history + 1);
  on_wheel(s, -120);
  // One step from level 1 reaches 0, and the second must stay there: the level is unsigned and
  // would wrap to a huge number.
  on_wheel(s, -120);
  EXPECT_EQ(s.size_level, 0u);
}

TEST_F(SnipEdit, ADoubleClickInsideASelectionFinishesWhenNothingIsChosen) {
  EXPECT_FALSE(finish_on_double_click(s, {120, 120}));
  select({100, 100, 200, 150});
  EXPECT_FALSE(finish_on_double_click(s, {50, 50}));  // outside
  s.ocr_engine = 1;
  // Finishing picks its action as Return does: with an engine set it recognises text.
  EXPECT_TRUE(finish_on_double_click(s, {120, 120}));
  EXPECT_EQ(s.pending_action, action(PendingAction::kRecognizeText));
}

TEST_F(SnipEdit, TheCursorFollowsWhatThePointerWouldMoveOrResize) {
  EXPECT_EQ(cursor_for(s, {120, 120}), CursorShape::kCross);
  select({100, 100, 200, 150});
  EXPECT_EQ(cursor_for(s, {150, 150}), CursorShape::kSizeAll);
  // The handles can be grabbed from just outside the region. It covers columns 100 to 299 and rows
  // 100 to 249, so 99, 300 and 250 each miss it by one pixel.
  EXPECT_EQ(cursor_for(s, {99, 99}), CursorShape::kSizeNwse);
  EXPECT_EQ(cursor_for(s, {300, 99}), CursorShape::kSizeNesw);
  EXPECT_EQ(cursor_for(s, {300, 150}), CursorShape::kSizeWe);
  EXPECT_EQ(cursor_for(s, {150, 250}), CursorShape::kSizeNs);
  EXPECT_EQ(cursor_for(s, {20, 20}), CursorShape::kCross);
  const auto bar = current_toolbar(s);
  ASSERT_TRUE(bar.has_value());
  // The bar's position depends on the selection, so the point is taken from the computed layout.
  EXPECT_EQ(cursor_for(s, {bar->rect.x + 1, bar->rect.y + 1}), CursorShape::kArrow);
  s.tool = static_cast<std::uint8_t>(MarkKind::kText);
  EXPECT_EQ(cursor_for(s, {150, 150}), CursorShape::kIBeam);
}

TEST_F(SnipEdit, ToolbarButtonsChooseToolsAndRequestActions) {
  select({100, 100, 200, 150});
  const auto bar = current_toolbar(s);
  ASSERT_TRUE(bar.has_value());
  // Finds a button by its id; a tool's button has the number of its mark kind. A missing button is
  // reported as a failure and the test goes on with the point (0, 0).
  const auto centre = [&](std::uint8_t id) {
    for (const snip::ToolbarButton& b : bar->buttons) {
      if (b.id == id) return Point{b.rect.x + b.rect.width / 2, b.rect.y + b.rect.height / 2};
    }
    ADD_FAILURE() << "no button " << int{id};
    return Point{};
  };
  click(centre(static_cast<std::uint8_t>(MarkKind::kPen)));
  EXPECT_EQ(s.tool, static_cast<std::uint8_t>(MarkKind::kPen));
  // Pressing the button of the active tool again puts the tool away.
  click(centre(static_cast<std::uint8_t>(MarkKind::kPen)));
  EXPECT_EQ(s.tool, snip::kNoTool);
  // Shift is looked up while the click is handled, so it must be down for the whole click.
  desk.set_key(vk::kShift, true);
  click(centre(static_cast<std::uint8_t>(snip::BarButton::kSave)));
  desk.set_key(vk::kShift, false);
  EXPECT_EQ(s.pending_action, action(PendingAction::kSaveToFolder));
  EXPECT_EQ(s.selection, (Rect{100, 100, 200, 150}));  // a button press is no region press
}

// A stroke on the right monitor at scale 1.5 over a screen of varied pixels.
class SnipStroke : public SnipEdit {
 protected:
  SnipStroke() : SnipEdit(1.5) {
    // A fixed seed gives the same pixels on every run. The varied ground shows errors a flat one
    // could hide, such as a marker multiplied twice over the same spot. The shift drops the lowest
    // bits, which repeat quickly in this kind of generator, and leaves 24 bits for the colour
    // below an opaque alpha.
    std::uint32_t seed = 7;
    for (raster::Pixel& p : s.screen_pixels) {
      seed = seed * 1664525u + 1013904223u;
      p = 0xFF000000u | (seed >> 8);
    }
  }
};

// Each new point redraws only around its segment; the stroke must still end
// in the pixels of the whole stroke drawn at once, in the canvas and the
// frame, over strokes drawn before it.
TEST_F(SnipStroke, APointByPointStrokeEndsAsTheWholeStrokeDrawnAtOnce) {
  // The selection lies wholly on the right monitor, so the strokes are drawn at scale 1.5.
  const Rect sel{420, 20, 360, 260};
  select(sel);
  const Point start{500, 100};
  for (const MarkKind kind : {MarkKind::kPen, MarkKind::kMarker, MarkKind::kPen}) {
    for (std::uint64_t level = 0; level <= 2; ++level) {
      SCOPED_TRACE(::testing::Message() << "kind " << int(kind) << ", level " << level);
      s.tool = static_cast<std::uint8_t>(kind);
      s.size_level = level;
      on_mouse_down(s, start);
      // Short steps, long jumps, turns back, repeats and points past the
      // selection's edge.
      for (std::int32_t i = 1; i < 80; ++i) {
        const std::int32_t step = i % 3 == 0 ? 3 : 47;
        // Points run from ten pixels before the selection to ten past its last column and row. For
        // i = 1, 2 and 3 they are (457, 63), (504, 116) and then back at (419, 37), one column
        // left of the selection.
        on_mouse_move(s, {sel.x - 10 + (i * step) % (sel.width + 20),
                          sel.y - 10 + (i * (step + 6)) % (sel.height + 20)});
        if (i % 10 == 0) on_mouse_move(s, s.pointer);
      }
      ASSERT_TRUE(s.live_mark.has_value());
      // The committed canvas holds the earlier strokes but not the live one, so it is the right
      // ground for drawing the whole stroke once.
      CaptureImage whole = s.committed_canvas;
      draw_mark(whole, *s.live_mark, sel.x, sel.y, selection_scale(s), text_layout);
      EXPECT_TRUE(s.working_canvas == whole);
      // Copied first, because rebuild_canvas paints over the back buffer.
      const std::vector<raster::Pixel> frame = s.back_buffer;
      rebuild_canvas(s);  // the whole live stroke again, the whole selection repainted
      EXPECT_TRUE(s.back_buffer == frame);
      // The release commits the stroke, so the next one is drawn over it: three kinds at three
      // levels give the nine marks counted below.
      on_mouse_up(s, s.pointer);
    }
  }
  EXPECT_EQ(s.document.marks.size(), 9u);
}

// A point redraws only the segments that reach its pixels; checked after
// every point against the whole stroke drawn at once, on strokes whose
// segments cross the same rows many times far from the new one: long
// near-level sweeps, exactly upright and level runs, and one-pixel steps
// that loop over what was drawn.
TEST_F(SnipStroke, EveryPointLeavesTheStrokeAsDrawnAtOnceWhereverItCrossesRows) {
  const Rect sel{420, 20, 360, 260};
  select(sel);
  std::vector<std::pair<const char*, std::vector<Point>>> paths;
  std::vector<Point> sweeps;
  for (std::int32_t i = 0; i < 40; ++i) {
    // Even points are 3 columns in from the left and odd ones 356, so each segment crosses nearly
    // the whole width. 37 modulo 90 scatters the rows, so that later sweeps cross many earlier
    // ones.
    sweeps.push_back({sel.x + (i % 2 == 0 ? 3 : 356), sel.y + 40 + (i * 37) % 90 + i % 3});
  }
  paths.emplace_back("sweeps", std::move(sweeps));
  std::vector<Point> runs;
  for (std::int32_t i = 0; i < 8; ++i) {
    // Each turn adds a level run of 4 columns, at the top or the bottom by turns. The offsets
    // begin (30, 10), (34, 10), (39, 240), (43, 240), so the lines between runs cover 230 rows and
    // stand close together.
    runs.push_back({sel.x + 30 + 9 * i, sel.y + (i % 2 == 0 ? 10 : 240)});
    runs.push_back({sel.x + 30 + 9 * i + 4, sel.y + (i % 2 == 0 ? 10 : 240)});
  }
  for (std::int32_t i = 0; i < 20; ++i) {
    runs.push_back({sel.x + 200 + (i * 13) % 60, sel.y + 30 + i * 10});
  }
  paths.emplace_back("upright runs, then steps beside them", std::move(runs));
  std::vector<Point> tilted;
  for (std::int32_t i = 0; i < 16; ++i) {
    // Each segment falls by a single row over 355 columns, so its pixels lie in very few rows and
    // neighbouring segments overlap almost entirely.
    tilted.push_back({sel.x + (i % 2 == 0 ? 2 : 357), sel.y + 100 + i});
  }
  // The short steps go down from row 92 to row 114 in the middle of the tilted lines, crossing
  // pixels of segments whose end points are far away.
  for (std::int32_t i = 0; i < 12; ++i) tilted.push_back({sel.x + 170 + i, sel.y + 92 + 2 * i});
  paths.emplace_back("one-row tilts, then a short cross", std::move(tilted));
  std::vector<Point> loops;
  for (std::int32_t i = 0; i < 120; ++i) {
    // A circle of radius 40 that drifts right by one column a point. 119 × 0.11 is about 13.1
    // radians, a little over two turns, so the second turn crosses the first.
    const double a = i * 0.11;
    loops.push_back({sel.x + 180 + static_cast<std::int32_t>(std::lround(40 * std::cos(a) + i)),
                     sel.y + 130 + static_cast<std::int32_t>(std::lround(40 * std::sin(a)))});
  }
  paths.emplace_back("one-pixel loops", std::move(loops));

  for (const MarkKind kind : {MarkKind::kPen, MarkKind::kMarker}) {
    // Both values are spelled as 64-bit numbers so that the list has one element type, the one
    // used for the level.
    for (const std::uint64_t level : {std::uint64_t{0}, std::uint64_t{2}}) {
      for (const auto& [name, points] : paths) {
        SCOPED_TRACE(::testing::Message() << name << ", kind " << int(kind) << ", level " << level);
        s.tool = static_cast<std::uint8_t>(kind);
        s.size_level = level;
        on_mouse_down(s, points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
          on_mouse_move(s, points[i]);
          ASSERT_TRUE(s.live_mark.has_value());
          CaptureImage whole = s.committed_canvas;
          draw_mark(whole, *s.live_mark, sel.x, sel.y, selection_scale(s), text_layout);
          // Stops at the first wrong point. Later points build on the same canvas, so its index
          // tells which segment went wrong.
          ASSERT_TRUE(s.working_canvas == whole) << "after point " << i;
        }
        const std::vector<raster::Pixel> frame = s.back_buffer;
        // The frame is compared once a stroke, after the last point, while the canvas is compared
        // after each one.
        rebuild_canvas(s);
        EXPECT_TRUE(s.back_buffer == frame);
        on_mouse_up(s, s.pointer);
      }
    }
  }
}

}  // namespace
}  // namespace tw::win
