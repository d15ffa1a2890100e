#include "labs/win/window.h"

#include <functional>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "labs/runtime/flags.h"
#include "labs/win/present.h"
#include "platform/input/input.h"
#include "platform/message/message.h"
#include "platform/session/session.h"
#include "platform/sim/desktop.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"

namespace tw::labs::win {
namespace {

namespace p = platform;

struct LabsWindowTest : ::testing::Test {
  LabsWindowTest() {
    labs_flags().reset();
    sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  }
  ~LabsWindowTest() override {
    labs_flags().reset();
    i18n::set_active_language_index(language);
  }
  std::unique_ptr<LabsWin> make(LabsWindowKind kind = LabsWindowKind::kPet) {
    auto w = create_labs_window(kind, {.control_window = [this] { return tray; }, .inbox = inbox},
                                p::FontSource::kBoxGlyphs);
    EXPECT_NE(w, nullptr);
    return w;
  }
  static void pump() {
    p::Message m;
    while (p::peek_message(m)) p::dispatch_message(m);
  }
  static SceneFrame frame(std::uint32_t width, std::uint32_t height, std::uint32_t pixel) {
    SceneFrame f;
    f.width = width;
    f.height = height;
    f.pixels.assign(std::size_t{width} * height, pixel);
    return f;
  }
  static std::uint64_t state() { return labs_flags().labs_state.load(); }

  p::sim::Desktop sim;
  p::Window tray{};
  std::shared_ptr<WindowInbox> inbox = std::make_shared<WindowInbox>();
  std::uint8_t language = i18n::active_language_index();
};

TEST_F(LabsWindowTest, BothWindowsAreClickThroughTopMostLayeredToolWindowsOfTheirClass) {
  for (const auto kind : {LabsWindowKind::kPet, LabsWindowKind::kKeys}) {
    const auto w = make(kind);
    EXPECT_EQ(p::class_name(w->hwnd),
              kind == LabsWindowKind::kPet ? kPetWindowClass : kKeysWindowClass);
    const std::uint32_t want = p::kWsExNoActivate | p::kWsExLayered | p::kWsExToolWindow |
                               p::kWsExTransparent | p::kWsExTopmost;
    EXPECT_EQ(p::window_ex_style(w->hwnd).value_or(0) & want, want);
    EXPECT_FALSE(p::is_window_visible(w->hwnd));
    EXPECT_EQ(w->rec.reassert_topmost, true);
  }
  sim.fail_next(p::sim::Api::kCreateWindow, Error{ErrorCode::kIo, "refused"});
  EXPECT_EQ(create_labs_window(LabsWindowKind::kKeys, {.inbox = inbox}, p::FontSource::kBoxGlyphs),
            nullptr);
}

TEST_F(LabsWindowTest, SessionEventsSetTheInactiveFlagByCodeAndBumpTheState) {
  const auto w = make();
  struct Case {
    std::uint32_t code;
    bool inactive;
  };
  for (const Case c : {Case{7, true}, Case{8, false}, Case{2, true}, Case{1, false}, Case{99, true},
                       Case{5, false}, Case{0, true}, Case{3, false}, Case{6, true}}) {
    const std::uint64_t before = state();
    sim.session_event(c.code);
    pump();
    EXPECT_EQ(labs_flags().session_inactive.load(), c.inactive) << c.code;
    EXPECT_EQ(state_generation(state()), state_generation(before) + 1) << c.code;
  }
}

TEST_F(LabsWindowTest, TheProcedureKeepsTheWindowInactiveAndUnminimisedAndReportsPressesAndMenus) {
  tray = *p::create_window({.class_name = "Tray"});
  const auto w = make();
  EXPECT_EQ(p::send_message(w->hwnd, 0x0021, 0, 0), 3);  // mouse activation refused
  EXPECT_EQ(p::send_message(w->hwnd, 0x0112, 0xF020, 0), 0);
  EXPECT_FALSE(p::is_iconic(w->hwnd));
  for (const std::uint32_t m : {0x001Au, 0x007Eu, 0x02E0u}) {
    labs_flags().displays_changed = false;
    (void)p::send_message(w->hwnd, m, 0, 0);
    EXPECT_TRUE(labs_flags().displays_changed.load()) << m;
  }
  // Client points are signed 16-bit words.
  (void)p::send_message(w->hwnd, p::kWmLButtonDown, 0, static_cast<p::LParam>(0x0005FFFEu));
  EXPECT_EQ(inbox->press, (ScreenPoint{-2, 5}));
  sim.clear_logs();
  (void)p::send_message(w->hwnd, p::kWmRButtonUp, 0, 0);
  const auto posts = sim.logs().posts;
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].window, tray);
  EXPECT_EQ(posts[0].message, kWmLabsMenu);
  EXPECT_EQ(posts[0].wparam, w->hwnd.id);
}

TEST_F(LabsWindowTest, AFrameIsPresentedAtItsPlaceAndTheWindowShownWithoutActivation) {
  const auto w = make();
  present_frame(*w, frame(40, 20, 0x80402010), {10, 20}, true, state());
  EXPECT_TRUE(w->rec.shown);
  EXPECT_TRUE(p::is_window_visible(w->hwnd));
  EXPECT_EQ(sim.pixel(w->hwnd, 39, 19), 0x80402010u);
  EXPECT_EQ(p::window_rect(w->hwnd), (p::RectI{10, 20, 50, 40}));
  EXPECT_EQ(w->rec.width, 40);
  EXPECT_FALSE(w->rec.reassert_topmost);
  EXPECT_EQ(p::foreground_window(), p::Window{});

  // Unchanged and in place: no bitmap, no move.
  sim.clear_logs();
  present_frame(*w, frame(40, 20, 0xFF000000), {10, 20}, false, state());
  EXPECT_TRUE(sim.logs().presents.empty());
  EXPECT_TRUE(sim.logs().window_positions.empty());
  EXPECT_EQ(sim.pixel(w->hwnd, 0, 0), 0x80402010u);
}

TEST_F(LabsWindowTest, AMovedStateWordOrAFailedPictureHidesTheWindowAndTheNextFrameRedraws) {
  struct Case {
    std::string_view what;
    std::function<void(SceneFrame&)> fault;  // done to the frame about to be presented
  };
  const Case cases[] = {
      {"state word moved", [](SceneFrame&) { labs_flags().bump_state(); }},
      {"no bitmap",
       [this](SceneFrame&) {
         sim.fail_next(p::sim::Api::kMakeSurface, Error{ErrorCode::kIo, "no memory"});
       }},
      {"present refused",
       [this](SceneFrame&) {
         sim.fail_next(p::sim::Api::kUpdateLayeredWhole, Error{ErrorCode::kIo, "driver"});
       }},
      {"a pixel short of its size", [](SceneFrame& f) { f.pixels.pop_back(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto w = make();
    present_frame(*w, frame(8, 8, 0xFFFFFFFF), {0, 0}, true, state());
    ASSERT_TRUE(w->rec.shown);
    const std::uint64_t seen = state();
    SceneFrame next = frame(8, 8, 0xFF0000FF);
    c.fault(next);
    present_frame(*w, next, {0, 0}, true, seen);
    EXPECT_FALSE(w->rec.shown);
    EXPECT_FALSE(p::is_window_visible(w->hwnd));
    EXPECT_EQ(sim.pixel(w->hwnd, 0, 0), 0xFFFFFFFFu);

    present_frame(*w, frame(8, 8, 0xFF0000FF), {0, 0}, false, state());
    EXPECT_TRUE(w->rec.shown);
    EXPECT_TRUE(p::is_window_visible(w->hwnd));
    EXPECT_EQ(sim.pixel(w->hwnd, 0, 0), 0xFF0000FFu);
  }
}

TEST_F(LabsWindowTest, AWindowMinimisedByAnotherProgramIsShownAgainAndPlacedTopMost) {
  const auto w = make();
  present_frame(*w, frame(8, 8, 0xFFFFFFFF), {30, 40}, true, state());
  (void)p::show_window_command(w->hwnd, p::kSwMinimize);
  ASSERT_TRUE(p::is_iconic(w->hwnd));
  sim.clear_logs();
  present_frame(*w, frame(8, 8, 0xFFFFFFFF), {30, 40}, false, state());
  EXPECT_FALSE(p::is_iconic(w->hwnd));
  EXPECT_TRUE(p::is_window_visible(w->hwnd));
  const auto moves = sim.logs().window_positions;
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].insert_after, p::kHwndTopmost);
  EXPECT_EQ(moves[0].flags, p::kSwpNoSize | p::kSwpNoActivate);
}

TEST_F(LabsWindowTest, TextsAreDrawnInTheirColourCentredAndHiddenTextsMakeNoFont) {
  const auto w = make();
  SceneFrame f = frame(60, 30, 0);
  f.texts.push_back({.text = "AB", .x = 30, .y = 15, .size = 10, .colour = 0x102030, .alpha = 0});
  // Texts without a size are not drawn either.
  for (const std::int32_t size : {0, -4}) {
    f.texts.push_back({.text = "AB", .x = 30, .y = 15, .size = size, .colour = 0x102030});
  }
  present_frame(*w, f, {0, 0}, true, state());
  EXPECT_EQ(w->fonts.fonts_made(), 0u);
  EXPECT_EQ(sim.pixel(w->hwnd, 30, 15), 0u);

  f.texts[0].alpha = 255;
  present_frame(*w, f, {0, 0}, true, state());
  EXPECT_EQ(w->fonts.fonts_made(), 1u);
  // Two boxes 12 pixels wide in all, centred on x = 30.
  EXPECT_EQ(sim.pixel(w->hwnd, 25, 15), 0xFF102030u);
  EXPECT_EQ(sim.pixel(w->hwnd, 23, 15), 0u);
  EXPECT_EQ(sim.pixel(w->hwnd, 37, 15), 0u);
}

TEST_F(LabsWindowTest, ATextWiderThanFortyTimesTheLargestSizeIsCut) {
  const auto w = make();
  SceneFrame f = frame(500, 30, 0);
  // 100 boxes of 6 pixels: 600 wide, cut to 400 centred on x = 250.
  f.texts.push_back(
      {.text = std::string(100, 'M'), .x = 250, .y = 15, .size = 10, .colour = 0xFFFFFF});
  present_frame(*w, f, {0, 0}, true, state());
  EXPECT_EQ(sim.pixel(w->hwnd, 60, 15), 0xFFFFFFFFu);
  EXPECT_EQ(sim.pixel(w->hwnd, 40, 15), 0u);
  EXPECT_EQ(sim.pixel(w->hwnd, 455, 15), 0u);
}

TEST_F(LabsWindowTest, CachedLegendsKeepTheirFaceUntilTheirTextChanges) {
  i18n::set_active_language(i18n::Language::kEnUs);
  const auto w = make();
  SceneFrame f = frame(100, 30, 0);
  f.static_text_count = 1;
  f.texts.push_back({.text = "Q", .x = 20, .y = 15, .size = 12, .colour = 0xFFFFFF});
  f.texts.push_back({.text = "x", .x = 60, .y = 15, .size = 12, .colour = 0xFFFFFF});
  present_frame(*w, f, {0, 0}, true, state());
  ASSERT_EQ(w->text_cache.size(), 1u);
  EXPECT_EQ(w->text_cache[0].face, "Segoe UI");

  i18n::set_active_language(i18n::Language::kJaJp);
  present_frame(*w, f, {0, 0}, true, state());
  EXPECT_EQ(w->text_cache[0].face, "Segoe UI");
  f.texts[0].text = "W";
  present_frame(*w, f, {0, 0}, true, state());
  EXPECT_EQ(w->text_cache[0].face, "Yu Gothic UI");
  EXPECT_EQ(interface_face(i18n::Language::kZhTw), "Microsoft JhengHei UI");
  EXPECT_EQ(interface_face(i18n::Language::kKoKr), "Malgun Gothic");
  EXPECT_EQ(interface_face(i18n::Language::kZhCn), "Microsoft YaHei UI");
}

TEST_F(LabsWindowTest, RepresentingPresentsTheFrameAgainWhereTheWindowIsOrHidesIt) {
  const auto w = make();
  represent_pet(*w, nullptr, state());
  EXPECT_FALSE(w->rec.shown);
  const SceneFrame shown = frame(4, 4, 0xFFFFFFFF);
  represent_pet(*w, &shown, state());
  EXPECT_FALSE(w->rec.shown);  // a hidden window stays hidden

  present_frame(*w, shown, {70, 80}, true, state());
  const SceneFrame next = frame(4, 4, 0xFF00FF00);
  represent_pet(*w, &next, state());
  EXPECT_EQ(sim.pixel(w->hwnd, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(p::window_rect(w->hwnd), (p::RectI{70, 80, 74, 84}));
  represent_pet(*w, nullptr, state());
  EXPECT_FALSE(w->rec.shown);
}

}  // namespace
}  // namespace tw::labs::win
