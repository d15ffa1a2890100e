/*
 * Runs the floating button's window on a simulated desktop, from mouse and pen messages to engine
 * strokes, drags, menu choices and the stored config. The rig writes a config, switches the
 * floater on in a thread that plays the engine thread, hands control to the test body and switches
 * the floater off. What a press turns into depends on movement and time: an early move starts a
 * stroke, a hold leads to a drag or the menu, and a tap does nothing. Bodies that need gestures
 * call start_engine first, because the engine slot belongs to the calling thread.
 */
#include "win/floater/floater.h"

#include <functional>
#include <optional>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"
#include "core/config/store/store.h"
#include "core/gesture/recognition/geometry.h"
#include "core/shell/notice/notice_queue.h"
#include "engine/slot/engine_slot.h"
#include "engine/state/lifecycle.h"
#include "engine/support/fake_host.h"
#include "platform/clock/desktop_clock.h"
#include "platform/input/input.h"
#include "platform/message/message.h"
#include "platform/sim/desktop.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/fake_env.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace tw::win {
namespace {

using ::testing::HasSubstr;
using tw::testing::IsOk;
namespace p = platform;

// The medium button's default place on the rig's monitor.
constexpr p::RectI kButton{1832, 616, 1888, 672};
constexpr p::PointI kOnButton{1850, 640};

struct Rig {
  p::sim::Desktop sim;
  tw::testing::TempDir dir;
  std::filesystem::path path = dir / "config.json";
  config::Config config;
  p::Window window{};

  Rig() {
    // The work area is 40 pixels shorter than the screen; the button's place and the clamping of
    // drags are measured against the 1040, not the 1080.
    sim.add_monitor(
        {.rect = {0, 0, 1920, 1080}, .work = p::RectI{0, 0, 1920, 1040}, .primary = true});
    config.settings.labs.floater.enabled = true;
    EXPECT_THAT(store::write_config(path, config), IsOk());
  }
  // Runs `body` on a thread of its own, as the engine thread, with the
  // floater on; it is switched off again at the end.
  void run(const std::function<void()>& body) {
    std::thread([&] {
      apply_floater_settings(config, path);
      // Looked up after the settings are applied, since switching the floater on is what creates
      // the window.
      window = p::find_window("TracewhirlFloater");
      body();
      config.settings.labs.floater.enabled = false;
      apply_floater_settings(config, path);
    }).join();
  }
  // Through the queue, so the window reads the message's time.
  void send(std::uint32_t message, p::PointI at) {
    // The posted message carries zeros for both parameters, so the cursor has to be in place
    // before it is posted and handled.
    sim.set_cursor(at);
    ASSERT_THAT(p::post_message(window, message, 0, 0), IsOk());
    pump();
  }
  static void pump() {
    p::Message m;
    while (p::peek_message(m)) p::dispatch_message(m);
  }
  // Lets the hold timer run out and delivers it.
  void hold() {
    // Advancing the simulated time makes the timer due; the pump is what hands it to the window.
    ASSERT_THAT(sim.advance(520), IsOk());
    pump();
  }
  // An engine in the engine slot of the calling thread.
  void start_engine() {
    auto log = std::make_shared<engine::testing::CallLog>();
    auto host = std::make_unique<engine::testing::FakeHost>(log);
    host->foreground = TargetWindow{"Editor", "C:\\Apps\\editor.exe", 1, 2, false, false};
    auto e = engine::new_engine(config, std::nullopt, std::move(host), p::desktop_clock(),
                                tw::testing::fake_env({}));
    ASSERT_TRUE(e.has_value());
    engine::install_engine(std::move(*e));
  }
  static std::vector<recognition::Point> engine_points() {
    // Copies the points out while the engine is held. Without an engine the result is empty, so a
    // test that expects points fails instead of passing by accident.
    return engine::with_engine([](engine::Engine& en) { return en.points; })
        .value_or(std::vector<recognition::Point>{});
  }
  config::FloaterSettings stored() {
    return store::read_config(path).value().settings.labs.floater;
  }
};

TEST(Floater, ShowsAtItsPlaceAndClaimsPressesOnIt) {
  Rig rig;
  rig.run([&] {
    ASSERT_TRUE(rig.window);
    EXPECT_EQ(p::window_rect(rig.window), kButton);
    EXPECT_TRUE(p::is_window_visible(rig.window));
    EXPECT_TRUE(p::window_ex_style(rig.window).value_or(0) & p::kWsExNoActivate);
    // 3 is MA_NOACTIVATE: the click is still delivered, but the window in front keeps the focus.
    EXPECT_EQ(p::send_message(rig.window, p::kWmMouseActivate, 0, 0), 3);
    for (std::uint32_t type = 1; type <= 11; ++type) {
      EXPECT_EQ(rig.sim.window_feedback(rig.window, type), false) << type;
    }
    EXPECT_TRUE(floater_feature_on());
    EXPECT_TRUE(floater_shown());

    using config::MouseButton;
    EXPECT_TRUE(floater_claims_event(engine::MouseDown{MouseButton::kLeft, 1850, 640}));
    // A claimed press claims the moves that follow wherever they go, until its own release; (100,
    // 100) is far outside the button.
    EXPECT_TRUE(floater_claims_event(engine::MouseMove{100, 100}));
    EXPECT_FALSE(floater_claims_event(engine::Wheel{1}));
    EXPECT_TRUE(floater_claims_event(engine::MouseUp{MouseButton::kLeft, 100, 100}));
    EXPECT_FALSE(floater_claims_event(engine::MouseMove{1850, 640}));
    // The last pixel inside: the right and bottom edges are exclusive, so x 1887 is claimed here
    // and 1888 below is not.
    EXPECT_TRUE(floater_claims_event(engine::MouseDown{MouseButton::kRight, 1887, 671}));
    EXPECT_TRUE(floater_claims_event(engine::MouseUp{MouseButton::kRight, 0, 0}));
    EXPECT_FALSE(floater_claims_event(engine::MouseUp{MouseButton::kRight, 0, 0}));
    EXPECT_FALSE(floater_claims_event(engine::MouseDown{MouseButton::kLeft, 1888, 640}));
    EXPECT_FALSE(floater_claims_event(engine::MouseDown{MouseButton::kMiddle, 1850, 640}));
  });
  // run has switched the floater off, so the same press on the same spot is no longer claimed.
  EXPECT_FALSE(floater_claims_event(engine::MouseDown{config::MouseButton::kLeft, 1850, 640}));
}

TEST(Floater, AStrokeFromTheButtonRunsInTheEngine) {
  Rig rig;
  rig.run([&] {
    rig.start_engine();
    const auto floater_capture = [] {
      return engine::with_engine(
                 [](engine::Engine& en) { return en.capture && en.capture->from_floater; })
          .value_or(false);
    };

    // A tap: nothing at all.
    rig.send(p::kWmLButtonDown, kOnButton);
    rig.send(p::kWmLButtonUp, kOnButton);
    EXPECT_FALSE(floater_capture());
    EXPECT_TRUE(rig.sim.logs().menus.empty());

    rig.send(p::kWmLButtonDown, kOnButton);
    // 4 pixels from the press start nothing; the 10 pixels of the next move do.
    rig.send(p::kWmMouseMove, {kOnButton.x + 4, kOnButton.y});
    EXPECT_FALSE(floater_capture());
    rig.send(p::kWmMouseMove, {kOnButton.x - 10, kOnButton.y});
    EXPECT_TRUE(floater_capture());
    rig.send(p::kWmMouseMove, {kOnButton.x - 200, kOnButton.y});
    rig.send(p::kWmLButtonUp, {kOnButton.x - 200, kOnButton.y});
    EXPECT_FALSE(floater_capture());
    EXPECT_EQ(p::window_rect(rig.window), kButton);  // strokes never move it
  });
}

TEST(Floater, LosingTheMouseCaptureCancelsTheStroke) {
  Rig rig;
  tw::testing::LogCapture cap;
  rig.run([&] {
    rig.start_engine();
    rig.send(p::kWmLButtonDown, kOnButton);
    rig.send(p::kWmMouseMove, {kOnButton.x - 30, kOnButton.y});
    // Starting the stroke fed both the press point and the point reached, not the latter alone.
    ASSERT_EQ(Rig::engine_points().size(), 2u);
    p::release_capture();  // as when another window takes the mouse
    // value_or(true) makes an empty engine slot fail this check instead of looking like a canceled
    // capture.
    EXPECT_FALSE(engine::with_engine([](engine::Engine& en) {
                   return en.capture.has_value();
                 }).value_or(true));
    // The release that follows belongs to no press.
    rig.send(p::kWmLButtonUp, {kOnButton.x - 30, kOnButton.y});
    EXPECT_TRUE(rig.sim.logs().menus.empty());
  });
  EXPECT_THAT(cap.take(), HasSubstr("悬浮按钮的笔画被打断，取消"));
}

TEST(Floater, PenStrokesFeedTheirCoalescedPointsOldestFirst) {
  std::vector<p::PointI> points{kOnButton};
  // Six points after the press, each 20 pixels further left and 5 further down, so a lost or
  // swapped one shows.
  for (int i = 1; i <= 6; ++i) points.push_back({kOnButton.x - 20 * i, kOnButton.y + 5 * i});
  const auto as_engine = [&](std::initializer_list<std::size_t> picks) {
    std::vector<recognition::Point> out;
    for (std::size_t i : picks) out.push_back({double(points[i].x), double(points[i].y)});
    return out;
  };
  struct Case {
    const char* name;
    std::optional<p::sim::Api> failing;
    std::vector<recognition::Point> fed;
  };
  const Case cases[] = {
      {"whole history", std::nullopt, as_engine({0, 1, 2, 3, 4, 5, 6})},
      // The first update's history cannot be read: its newest point alone.
      {"no history", p::sim::Api::kPointerInfoHistory, as_engine({0, 3, 4, 5, 6})},
      // The press cannot be read: the pen's later messages are not the floater's.
      {"no press", p::sim::Api::kPointerInfo, {}},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.run([&] {
      rig.start_engine();
      // Set just before the stroke, so that it hits the stroke's own first call. Coalesced by
      // three, the updates carry points 1 to 3 and 4 to 6: with the first history unreadable, 1
      // and 2 are lost and 3 is fed, then 4, 5 and 6 arrive in full.
      if (c.failing) rig.sim.fail_next(*c.failing, Error(ErrorCode::kIo, "failed"));
      ASSERT_THAT(rig.sim.pen_stroke({.points = points, .pointer_id = 7, .coalesce = 3}), IsOk());
      Rig::pump();
      EXPECT_EQ(Rig::engine_points(), c.fed) << c.name;
      EXPECT_EQ(p::window_rect(rig.window), kButton) << c.name;
      EXPECT_TRUE(rig.sim.logs().menus.empty()) << c.name;
    });
  }
}

TEST(Floater, ACanceledPenCancelsItsStroke) {
  Rig rig;
  tw::testing::LogCapture cap;
  rig.run([&] {
    rig.start_engine();
    // The stroke starts at the second point; the third comes canceled.
    const std::vector<p::PointI> out{
        kOnButton, {kOnButton.x - 40, kOnButton.y}, {kOnButton.x - 80, kOnButton.y}};
    ASSERT_THAT(rig.sim.pen_stroke({.points = out, .pointer_id = 3, .canceled = true}), IsOk());
    Rig::pump();
    EXPECT_FALSE(engine::with_engine([](engine::Engine& en) {
                   return en.capture.has_value();
                 }).value_or(true));
    // The press and the second point remain; the canceled point was not fed.
    EXPECT_EQ(Rig::engine_points().size(), 2u);
  });
  EXPECT_THAT(cap.take(), HasSubstr("悬浮按钮的笔画被打断，取消"));
}

TEST(Floater, AStrokeTheEngineCannotTakeIsLogged) {
  Rig rig;
  tw::testing::LogCapture cap;
  rig.run([&] {
    // No engine was started, so the 20 pixel move begins a stroke that finds an empty slot.
    rig.send(p::kWmLButtonDown, kOnButton);
    rig.send(p::kWmMouseMove, {kOnButton.x, kOnButton.y + 20});
    rig.send(p::kWmLButtonUp, {kOnButton.x, kOnButton.y + 20});
  });
  EXPECT_THAT(cap.take(), HasSubstr("悬浮按钮起笔没有开始手势（引擎 None），前台："));
}

TEST(Floater, AHoldDragsTheButtonAndStoresItsPlace) {
  Rig rig;
  rig.run([&] {
    rig.send(p::kWmLButtonDown, kOnButton);
    rig.hold();
    // x goes from 1832 to 1332 unclamped; y would be 1616 and is held at 1040 - 56 - 24 = 960.
    rig.send(p::kWmMouseMove, {kOnButton.x - 500, kOnButton.y + 1000});
    // Clamped above the bottom margin.
    EXPECT_EQ(p::window_rect(rig.window), (p::RectI{1332, 960, 1388, 1016}));
    rig.send(p::kWmLButtonUp, {kOnButton.x - 500, kOnButton.y + 1000});
    EXPECT_TRUE(rig.sim.logs().menus.empty());
  });
  const config::FloaterSettings stored = rig.stored();
  EXPECT_EQ(stored.position, "custom");
  EXPECT_EQ(stored.display, "\\\\.\\DISPLAY1");
  EXPECT_EQ(stored.offset, (config::ScreenOffset{1332, 960}));
}

TEST(Floater, AHoldWithoutMovingOpensTheMenuWhoseHideIsNeverStored) {
  Rig rig;
  // Set after the constructor wrote the file: the floater gets the lock through the config passed
  // to it, while the file still says unlocked.
  rig.config.settings.labs.floater.locked = true;
  const std::string before = tw::testing::read_bytes(rig.path);
  rig.run([&] {
    // The choice is made ahead, because the menu opens and is answered while the messages below
    // are handled.
    rig.sim.choose_in_menu(std::uint32_t{1});
    rig.send(p::kWmLButtonDown, kOnButton);
    rig.hold();
    rig.send(p::kWmMouseMove, {kOnButton.x - 300, kOnButton.y});  // locked: no drag
    EXPECT_EQ(p::window_rect(rig.window), kButton);
    rig.send(p::kWmLButtonUp, {kOnButton.x - 300, kOnButton.y});
    ASSERT_EQ(rig.sim.logs().menus.size(), 1u);
    EXPECT_FALSE(floater_shown());
    EXPECT_FALSE(p::is_window_visible(rig.window));
    EXPECT_FALSE(floater_claims_event(engine::MouseDown{config::MouseButton::kLeft, 1850, 640}));

    set_floater_hidden(FloaterVisibility::kToggle);
    EXPECT_TRUE(p::is_window_visible(rig.window));
  });
  // Neither hiding, toggling nor the switch-off at the end of run writes the file.
  EXPECT_EQ(tw::testing::read_bytes(rig.path), before);
}

TEST(Floater, MenuSizeIsStoredAndApplied) {
  Rig rig;
  rig.run([&] {
    rig.sim.choose_in_menu(std::uint32_t{12});
    rig.send(p::kWmRButtonUp, kOnButton);
    // Size 2 is 72 pixels; the button keeps its right margin of 32 and its centre at y 644, so the
    // top is 644 - 36 = 608.
    EXPECT_EQ(p::window_rect(rig.window), (p::RectI{1920 - 72 - 32, 608, 1920 - 32, 680}));
  });
  EXPECT_EQ(rig.stored().size, 2);
}

TEST(Floater, ShowingWithTheFeatureOffGivesANotice) {
  (void)notice_queue().take_newest();
  set_floater_hidden(FloaterVisibility::kShow);  // no floater on this thread
  const auto notice = notice_queue().take_newest();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text,
            std::string(i18n::lookup_text("labs.floater_off").value_or("labs.floater_off")));
  EXPECT_EQ(notice->duration(), std::chrono::milliseconds(1600));
}

}  // namespace
}  // namespace tw::win
