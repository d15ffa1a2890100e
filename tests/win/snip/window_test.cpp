/*
 * Runs whole capture sessions on a simulated desktop and checks the window, its answers to
 * messages and what its exits receive. The CaptureWindow fixture starts run_snip_session on a
 * thread of its own; the test posts a message and waits for that thread to block again before it
 * looks at anything the two share. A message that ends the session goes through finish(), which
 * joins the thread instead. The magnifier test has no such thread: it opens the window itself and
 * calls the window procedure directly.
 */
#include "win/snip/window.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/keys/virtual_keys.h"
#include "core/shell/snip/overlay.h"
#include "core/shell/snip/session_rules.h"
#include "platform/clock/desktop_clock.h"
#include "platform/message/message.h"
#include "platform/sim/desktop.h"
#include "platform/sim/logs.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"
#include "support/snip_toolbar.h"
#include "support/temp_dir.h"
#include "win/snip/draw.h"
#include "win/snip/session.h"

namespace tw::win {
namespace {

namespace p = platform;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using tw::testing::IsOk;
using tw::testing::LogCapture;
using tw::testing::TempDir;

// Fills all four bytes of each screen pixel. The expected images use 0xFF808080, so a delivered
// pixel is this grey made opaque.
constexpr std::uint8_t kScreenByte = 0x80;

// Packs a client point, y in the high half and x in the low: (55, 5) gives 5 × 65536 + 55 =
// 327735. The mask keeps a negative x out of y.
p::LParam at(std::int32_t x, std::int32_t y) {
  return static_cast<p::LParam>((static_cast<std::uint32_t>(y) << 16) |
                                (static_cast<std::uint32_t>(x) & 0xFFFF));
}

struct Delivery {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::optional<std::string> path;
  CaptureImage image;
};

// How often `needle` stands in `text`.
std::size_t count_of(std::string_view text, std::string_view needle) {
  std::size_t n = 0;
  // Goes on after the end of each match, so matches do not overlap: "aa" stands twice in "aaaa".
  // The needle must not be empty, or the search would never move on.
  for (std::size_t at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + needle.size())) {
    ++n;
  }
  return n;
}

// A session on its own thread over a 200 × 100 screen at (−50, 0); the
// exits are recorded, the save dialog answers from a queue.
class CaptureWindow : public ::testing::Test {
 protected:
  CaptureWindow() {
    desk.set_simulation_folder(dir.path());
    // A monitor is given by its edges, −50 to 150, while a snip::Rect holds x, y, width and
    // height; both describe a screen 200 wide. Client x is therefore screen x plus 50.
    desk.add_monitor({.rect = {-50, 0, 150, 100}, .primary = true});
    desk.set_screen_image(200, 100, std::vector<std::uint8_t>(200 * 100 * 4, kScreenByte));
    desk.set_cursor({0, 50});
  }
  ~CaptureWindow() override {
    // A test that reached finish() has joined already. After an early failure the session still
    // runs, and destroying a joinable std::thread would end the whole test program, so a display
    // change is posted to stop it first.
    if (!session.joinable()) return;
    (void)p::post_message(window(), p::kWmDisplayChange, 0, 0);
    session.join();
  }

  // These lambdas run on the session's thread and write to the fixture, so a test reads the
  // records after a wait or a join.
  SessionExits exits() {
    return {.deliver =
                [this](const CaptureImage& image, const std::optional<std::string>& path) {
                  deliveries.push_back({image.width, image.height, path, image});
                },
            .ask_path =
                [this](p::Window owner, std::string_view, std::string_view) {
                  ++dialogs;
                  // The hook runs before the answer is given, while the session is still inside
                  // its dialog call.
                  if (while_dialog) while_dialog(owner);
                  // With no answers left the dialog counts as cancelled.
                  auto answer = save_answers.empty() ? std::nullopt : save_answers.front();
                  if (!save_answers.empty()) save_answers.pop_front();
                  return answer;
                },
            .recognize = [this](const CaptureImage&,
                                std::uint8_t engine) { recognized.push_back(engine); },
            .pin = [](CaptureImage, CaptureImage, snip::Point) {}};
  }
  void start(SnipRequest request) {
    // The request is copied into the thread, since start() returns while the session is still
    // running.
    session = std::thread([this, request] { result = run_snip_session(request, exits()); });
    // Once the session blocks, its window has been made and it waits for messages; looking for the
    // window earlier could miss it.
    ASSERT_THAT(desk.wait_blocked(1), IsOk());
    ASSERT_TRUE(window()) << "no capture window";
  }
  // Looked up again on each call, so a window that has gone gives an empty handle instead of a
  // stale one.
  p::Window window() const {
    for (const p::Window w : p::top_level_windows()) {
      if (p::class_name(w) == "TracewhirlSnip") return w;
    }
    return {};
  }
  // Posts and lets the session handle it.
  void post(std::uint32_t message, p::WParam wparam = 0, p::LParam lparam = 0) {
    ASSERT_THAT(p::post_message(window(), message, wparam, lparam), IsOk());
    ASSERT_THAT(desk.wait_blocked(1), IsOk());
  }
  // An lparam of 1 is a first press: repeat count one, and the bit for a key already held is
  // clear.
  void key(std::uint32_t vk) { post(p::kWmKeyDown, vk, 1); }
  // Takes client points. The first move tells the window where the pointer is before the press,
  // and a wparam of 1 marks the left button as down.
  void drag(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    post(p::kWmMouseMove, 0, at(x0, y0));
    post(p::kWmLButtonDown, 1, at(x0, y0));
    post(p::kWmMouseMove, 1, at(x1, y1));
    post(p::kWmLButtonUp, 0, at(x1, y1));
  }
  // Posts what ends the session and waits for its end.
  void finish(std::uint32_t message, p::WParam wparam = 0, p::LParam lparam = 0) {
    // No wait for a blocked thread here, because the session's thread goes away; the join is the
    // wait, and `result` may be read only after it.
    ASSERT_THAT(p::post_message(window(), message, wparam, lparam), IsOk());
    session.join();
    EXPECT_THAT(result, IsOk());
    EXPECT_FALSE(window()) << "the window outlived its session";
  }

  p::sim::Desktop desk;
  const TempDir dir;
  std::thread session;
  // Begins as a failure, so a session that never returned cannot pass for a successful one.
  Result<void> result = fail(ErrorCode::kInternal, "not run");
  std::vector<Delivery> deliveries;
  std::vector<std::uint8_t> recognized;
  std::deque<std::optional<std::string>> save_answers;
  int dialogs = 0;
  // What happens on the session's thread while the save dialog is up.
  std::function<void(p::Window owner)> while_dialog;
};

TEST_F(CaptureWindow, AManualSessionShowsTheDimmedScreenAndCopiesTheDraggedRegion) {
  LogCapture log;
  start({.mode = 0, .gesture_box = snip::Rect{0, 0, 50, 50}});
  const p::Window w = window();
  EXPECT_TRUE(p::is_window_visible(w));
  EXPECT_EQ(p::foreground_window(), w);
  EXPECT_EQ(p::window_rect(w), (p::RectI{-50, 0, 150, 100}));
  // Without this class style Windows sends no double-click messages, and a double click is one way
  // to finish a session.
  EXPECT_NE(p::class_style(w).value_or(0) & p::kCsDblClks, 0u);
  EXPECT_EQ(p::window_ex_style(w), p::kWsExTopmost | p::kWsExToolWindow);
  const auto ime = desk.logs().ime;
  ASSERT_THAT(ime, Not(IsEmpty()));
  // The first input method call takes the input method off the window, so that keys arrive as
  // plain keys until text is typed.
  EXPECT_EQ(ime.front().call, p::sim::ImeCall::kDetach);
  const std::string opened = log.take();
  EXPECT_THAT(opened, HasSubstr("自定义截图：200×100，1 个显示器，0 个窗口，抓屏"));
  EXPECT_THAT(opened, Not(HasSubstr("手势范围太小")));  // mode 0 ignores the box

  // The loop painted the back buffer: the screen dimmed everywhere but the
  // hovered monitor, which is the whole screen here.
  const std::uint32_t shown = desk.pixel(w, 190, 5).value_or(0);
  // The mask drops the top byte. The plain grey, not a darker one, shows that this monitor is left
  // undimmed.
  EXPECT_EQ(shown & 0xFFFFFF, 0x808080u);

  drag(20, 10, 69, 39);       // client points: the screen's (−30, 10) to (19, 39)
  // The cursor message is posted without a position, so the place has to come from the desktop's
  // cursor, which is set in screen coordinates.
  desk.set_cursor({140, 5});  // off the selection and its toolbar
  post(p::kWmSetCursor);
  EXPECT_EQ(desk.logs().cursors.back(), p::CursorShape::kCross);
  finish(p::kWmKeyDown, vk::kReturn, 1);
  ASSERT_EQ(deliveries.size(), 1u);
  // Both end pixels belong to the region: 69 − 20 + 1 = 50 wide and 39 − 10 + 1 = 30 high.
  EXPECT_EQ(deliveries[0].width, 50u);
  EXPECT_EQ(deliveries[0].height, 30u);
  EXPECT_FALSE(deliveries[0].path.has_value());
  // Remembered in screen coordinates: client x 20 is −30 there.
  EXPECT_EQ(snip::last_region().recall(), (snip::Rect{-30, 10, 50, 30}));
}

TEST_F(CaptureWindow, AGestureAreaUnderTenPixelsFallsBackToSelectingByHand) {
  // Mode 2 copies a large enough area at once; a small one opens the window.
  for (const std::uint8_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    LogCapture log;
    // Both sides have to reach ten pixels: a width of 9 is refused in spite of the height of 200.
    start({.mode = mode, .gesture_box = snip::Rect{0, 0, 9, 200}});
    EXPECT_THAT(log.take(), HasSubstr("手势范围太小（x=0, y=0, w=9, h=200）"));
    key(vk::kReturn);  // nothing selected: nothing to copy
    EXPECT_TRUE(window());
    // finish() joins the thread, which leaves `session` free for the next round's start().
    finish(p::kWmKeyDown, vk::kEscape, 1);
  }
  EXPECT_THAT(deliveries, IsEmpty());
}

TEST_F(CaptureWindow, ATenPixelGestureAreaIsPreSelectedAndADoubleClickFinishesIt) {
  // Ten by ten is the smallest area that is accepted. The box is in screen coordinates, so the
  // client point (55, 5) below is (5, 5) on the screen.
  start({.mode = 1, .gesture_box = snip::Rect{0, 0, 10, 10}, .ocr_engine = 2});
  finish(p::kWmLButtonDblClk, 1, at(55, 5));  // inside (0, 0, 10, 10)
  // A session opened with an engine finishes by recognising its area, so nothing is copied or
  // saved.
  EXPECT_THAT(recognized, ::testing::ElementsAre(2));
  EXPECT_THAT(deliveries, IsEmpty());
}

TEST_F(CaptureWindow, ACancelledSaveDialogReturnsToTheSameSelectionAndMarks) {
  save_answers = {std::nullopt, "C:\\Shots\\a.png"};
  start({.folder = "C:\\Shots", .mode = 1, .gesture_box = snip::Rect{0, 0, 40, 40}});
  const snip::Rect selection{0, 0, 40, 40};
  const snip::Rect screen{-50, 0, 200, 100};
  const auto tool = tw::testing::tool_button_centre(selection, screen, snip::MarkKind::kRect);
  ASSERT_TRUE(tool.has_value());
  // The button's centre is a screen point; taking off the origin of −50 adds 50 to x for the
  // message.
  const std::int32_t tool_x = tool->x - screen.x;
  const std::int32_t tool_y = tool->y - screen.y;
  post(p::kWmLButtonDown, 1, at(tool_x, tool_y));
  post(p::kWmLButtonUp, 0, at(tool_x, tool_y));
  drag(55, 5, 75, 25);  // the screen's (5, 5) to (25, 25)

  // The control key stays down for both saves, so each S is Ctrl+S.
  desk.set_key(vk::kControl, true);
  key('S');
  EXPECT_EQ(dialogs, 1);
  EXPECT_THAT(deliveries, IsEmpty());
  EXPECT_TRUE(p::is_window_visible(window()));
  // The second dialog answers with a path, which ends the session; the first left it running.
  finish(p::kWmKeyDown, 'S', 1);
  EXPECT_EQ(dialogs, 2);
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].path, "C:\\Shots\\a.png");

  const std::vector<raster::Pixel> frozen(200 * 100, 0xFF808080u);
  const auto plain = crop_screen_rect(frozen, screen, selection);
  ASSERT_TRUE(plain.has_value());
  CaptureImage expected = *plain;
  // The points and the selection's origin are both screen coordinates. With the selection at (0,
  // 0) the mark keeps its place, (5, 5) to (25, 25), in the crop.
  draw_mark(expected, {{{5, 5}, {25, 25}}, {}, 1, 0xE53935, snip::MarkKind::kRect}, selection.x,
            selection.y, 1.0, {});
  // Makes sure the mark alters the image; otherwise a delivery that had lost it would compare
  // equal too.
  ASSERT_FALSE(expected == *plain);
  EXPECT_TRUE(deliveries[0].image == expected) << "the rectangle did not survive the dialog";
  EXPECT_EQ(snip::last_region().recall(), selection);
}

TEST_F(CaptureWindow, AWindowKeptFromTheFrontIsLoggedEachTimeItIsBroughtBack) {
  desk.set_switches({.refuse_foreground = true});
  save_answers = {std::nullopt};
  LogCapture log;
  start({.folder = "C:\\Shots", .mode = 1, .gesture_box = snip::Rect{0, 0, 20, 20}});
  EXPECT_TRUE(p::is_window_visible(window()));
  // take() returns what was logged since the take before it, so this counts the opening and the
  // one after the dialog counts the return.
  EXPECT_EQ(count_of(log.take(), "自定义截图：没能切到前台，键盘操作可能无效"), 1u);
  desk.set_key(vk::kControl, true);
  key('S');  // the cancelled dialog brings the window back
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(count_of(log.take(), "自定义截图：没能切到前台，键盘操作可能无效"), 1u);
  desk.set_key(vk::kControl, false);
  finish(p::kWmKeyDown, vk::kEscape, 1);
  EXPECT_THAT(deliveries, IsEmpty());
}

TEST_F(CaptureWindow, LosingActivationAChangedDisplayOrTheSystemsCloseEndTheSession) {
  // The wparam matters for the activation message alone, where kWaInactive says that the window is
  // losing it; the other two end the session by themselves.
  for (const std::uint32_t message : {p::kWmActivate, p::kWmDisplayChange, p::kWmClose}) {
    SCOPED_TRACE(message);
    start({.mode = 1, .gesture_box = snip::Rect{0, 0, 20, 20}});
    finish(message, p::kWaInactive, 0);
  }
  EXPECT_THAT(deliveries, IsEmpty());
}

// The dialog takes the activation from the hidden window: sent at once, or
// posted and dispatched by the dialog's own loop, it ends nothing.
TEST_F(CaptureWindow, LosingActivationToTheSaveDialogGoesBackToEditing) {
  save_answers = {std::nullopt};
  bool was_hidden = false;
  // Runs on the session's thread, the one that owns the window. Only there does a send call the
  // window procedure directly, and only there does the peek loop find the posted message.
  while_dialog = [&](p::Window owner) {
    was_hidden = !p::is_window_visible(owner);
    (void)p::send_message(owner, p::kWmActivate, p::kWaInactive, 0);
    EXPECT_THAT(p::post_message(owner, p::kWmActivate, p::kWaInactive, 0), IsOk());
    // Stands in for the dialog's own message loop and empties the queue before the dialog answers.
    for (p::Message m; p::peek_message(m);) p::dispatch_message(m);
  };
  start({.folder = "C:\\Shots", .mode = 1, .gesture_box = snip::Rect{0, 0, 20, 20}});
  desk.set_key(vk::kControl, true);
  key('S');
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(was_hidden);
  ASSERT_TRUE(window()) << "the session ended with the dialog";
  EXPECT_TRUE(p::is_window_visible(window()));
  // Still editing the same selection: Enter copies it.
  desk.set_key(vk::kControl, false);
  // An Enter that copies shows more than a window still standing: the selection and the editing
  // mode came through the dialog as well.
  finish(p::kWmKeyDown, vk::kReturn, 1);
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].width, 20u);
  EXPECT_FALSE(deliveries[0].path.has_value());
}

// Alt's first press shows the magnifier and invalidates its box and what
// it overlaps (the tool bar here); a repeat of the held key does nothing;
// the next press hides it again.
TEST(CaptureWindowAlt, RedrawsOnlyTheMagnifierAndWhatItOverlaps) {
  p::sim::Desktop desk;
  const snip::Rect screen{-50, 0, 600, 400};
  desk.add_monitor({.rect = {-50, 0, 550, 400}, .primary = true});
  const std::vector<snip::Monitor> monitors{{screen, 1.0}};
  const snip::BarScreen bars{monitors, screen};
  const snip::Rect selection{0, 20, 540, 100};
  const auto toolbar = snip::toolbar_layout(selection, snip::SnipMode::kEditing, bars);
  ASSERT_TRUE(toolbar);
  // Left of the bar, just under the selection: the box reaches over the bar
  // and clear of the selection's frame.
  const snip::Point pointer{toolbar->rect.x - 40, snip::clamp_to_i32(snip::bottom_end(selection))};
  // The next three checks hold the layout to what the test relies on: the pointer is on the
  // screen, the magnifier's box touches the bar, and it stays clear of the selection's frame.
  // Otherwise other rectangles would be redrawn.
  ASSERT_GE(pointer.x, screen.x);
  const snip::Rect box = snip::magnifier_rect(pointer, bars);
  ASSERT_FALSE(snip::is_empty(snip::intersection(box, toolbar->rect)));
  ASSERT_GT(box.y, snip::bottom_end(selection) + 1);
  // Placed before the window opens, so the magnifier appears at this point at the first press.
  desk.set_cursor({pointer.x, pointer.y});
  auto opened = open_capture_window(
      {.mode = 1}, {.frozen = {screen, std::vector<raster::Pixel>(600 * 400, 0xFF808080)},
                    .monitors = monitors,
                    .windows = {},
                    .selection = selection,
                    .started = p::desktop_clock().steady_now()});
  ASSERT_THAT(opened, IsOk());
  const p::Window w = *opened;
  // Opening the window may log paints of its own; counting from here leaves them out.
  std::size_t seen = desk.logs().paints.size();
  // Returns the rectangles invalidated since the last call and moves `seen` on, so each check
  // covers one key press. Entries marked as painted are finished paints and are skipped.
  const auto invalidated = [&] {
    const auto paints = desk.logs().paints;
    std::vector<p::RectI> out;
    for (std::size_t i = seen; i < paints.size(); ++i) {
      if (!paints[i].painted) out.push_back(paints[i].rect);
    }
    seen = paints.size();
    return out;
  };
  // Turns x, y, width and height on the screen into client edges: (0, 20, 540, 100) becomes 50,
  // 20, 590, 120.
  const auto client = [&](const snip::Rect& r) {
    return p::RectI{r.x - screen.x, r.y - screen.y, r.x - screen.x + r.width,
                    r.y - screen.y + r.height};
  };
  constexpr p::LParam kFirst = 1;
  // Bit 30 of a key message's lparam says that the key was already down, which is how a held key's
  // repeats differ from a new press.
  constexpr p::LParam kRepeat = 1 | (p::LParam{1} << 30);
  // Called directly, so whatever it invalidates is in the log when it returns.
  EXPECT_EQ(snip_window_proc(w, p::kWmSysKeyDown, vk::kMenu, kFirst), 0);
  // Exactly these two in either order: redrawing the whole window, or one rectangle around both,
  // would fail.
  EXPECT_THAT(invalidated(), ::testing::UnorderedElementsAre(client(box), client(toolbar->rect)));
  EXPECT_EQ(snip_window_proc(w, p::kWmSysKeyDown, vk::kMenu, kRepeat), 0);
  EXPECT_THAT(invalidated(), IsEmpty());
  // No key release is sent in between; the clear bit 30 alone makes this a new press, which hides
  // the magnifier.
  EXPECT_EQ(snip_window_proc(w, p::kWmSysKeyDown, vk::kMenu, kFirst), 0);
  EXPECT_THAT(invalidated(), ::testing::UnorderedElementsAre(client(box), client(toolbar->rect)));
  // No session owns this window, so the test closes it itself.
  close_capture_window(w);
}

TEST_F(CaptureWindow, AWindowThatCannotBeMadeFailsTheSession) {
  desk.fail_next(p::sim::Api::kCreateWindow, Error(ErrorCode::kIo, "no room"));
  // Runs on the test's own thread: with no window there is no message loop to wait in, and the
  // call returns at once.
  const Result<void> ran = run_snip_session({.mode = 0}, exits());
  ASSERT_FALSE(ran.has_value());
  // The step that failed is put in front of the cause given by the system call.
  EXPECT_EQ(ran.error().text(), "Create screenshot window: no room");
}

}  // namespace
}  // namespace tw::win
