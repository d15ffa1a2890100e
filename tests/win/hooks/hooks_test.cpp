/*
 * Drives the mouse and keyboard hooks on a simulated desktop, either by calling the hook procedure
 * or the dispatch directly or by letting the simulator send input through installed hooks. The
 * tests work on a thread of their own, since the engine slot and hook state belong to a thread:
 * begin_hook_thread comes first, then an engine if one is needed, then install_hooks. An event
 * goes from the hook to the engine, whose verdict decides whether it passes; if the engine is busy
 * or absent, the event passes. What passes may also reach the labs queue, which OpenLabs opens and
 * reads.
 */
#include "win/hooks/hooks.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/clock/virtual_clock.h"
#include "core/config/i18n/active.h"
#include "engine/slot/engine_slot.h"
#include "engine/state/lifecycle.h"
#include "engine/support/call_log.h"
#include "engine/support/engine_rig.h"
#include "engine/support/fake_host.h"
#include "labs/runtime/events.h"
#include "labs/runtime/flags.h"
#include "platform/clock/desktop_clock.h"
#include "platform/input/input.h"
#include "platform/message/message.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/fake_env.h"
#include "support/log_capture.h"
#include "win/activity/activity.h"
#include "win/hooks/hook_event.h"

namespace tw::win {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using tw::testing::IsOk;
using tw::testing::LogCapture;
namespace p = platform;

// A clock whose every second reading is `step` later than the first:
// dispatch sees its engine call take exactly `step`.
class SteppingClock final : public Clock {
 public:
  // What one engine call seems to take, as long as dispatch reads the clock twice for an event.
  std::chrono::milliseconds step{0};
  SteadyTime steady_now() override {
    // reads_ goes 1, 0, 1, 0 and the step is added on the 0, so a step of 20 gives 0, 20, 20, 40.
    // A single extra reading between events would pair the second with the third and measure 0.
    reads_ = (reads_ + 1) % 2;
    if (reads_ == 0) now_ += step;
    return now_;
  }
  UtcTime utc_now() override { return {}; }
  LocalTime local_now() override { return {}; }
  void sleep_for(std::chrono::nanoseconds) override {}
  void wait_until(SteadyTime) override {}

 private:
  int reads_ = 0;
  SteadyTime now_{};
};

// Runs `body` on a fresh thread, as the engine thread: its engine slot and
// hook state end with it.
void on_engine_thread(const std::function<void()>& body) {
  std::thread t(body);
  t.join();
}

// Puts an idle engine on a FakeHost into this thread's slot.
std::shared_ptr<engine::testing::CallLog> install_idle_engine(
    zones::Rect overlay_bounds = {0, 0, 1920, 1080}, config::Config config = {}) {
  auto log = std::make_shared<engine::testing::CallLog>();
  auto host = std::make_unique<engine::testing::FakeHost>(log);
  // Compared with the simulated screen on a press; bounds that differ from it make the overlay be
  // rebuilt.
  host->overlay_bounds = overlay_bounds;
  host->window_under = TargetWindow{"Notepad", "C:\\Windows\\notepad.exe", 42, 7, false, false};
  auto e = engine::new_engine(std::move(config), std::nullopt, std::move(host), p::desktop_clock(),
                              tw::testing::fake_env({}));
  EXPECT_TRUE(e.has_value());
  engine::install_engine(std::move(*e));
  // Drops the calls made while the engine was built, so the counts in the tests start at zero.
  log->clear();
  return log;
}

// An idle engine with one binding: a right-button drag to the right.
std::shared_ptr<engine::testing::CallLog> install_right_drag_engine() {
  using engine::testing::binding_with;
  using engine::testing::config_with;
  return install_idle_engine(
      {0, 0, 1920, 1080},
      config_with({binding_with({engine::testing::press_mouse(config::MouseButton::kRight),
                                 config::TraceStep{{0, 0, 50, 0}}})}));
}

p::LResult mouse(std::uint32_t message, p::MouseHookData data) {
  // Code 0 tells the procedure to handle the event; data is this function's own copy and lives for
  // the whole call. An answer of 1 stops the event, 0 lets it through.
  return mouse_hook_proc(0, message, reinterpret_cast<p::LParam>(&data));
}

TEST(Hooks, MarkedInputPassesWithoutTheEngineButStampsTheTick) {
  p::sim::Desktop sim;
  sim.set_tick(5000);
  on_engine_thread([&] {
    SteppingClock clock;
    begin_hook_thread(clock);
    LogCapture cap;
    ASSERT_THAT(sim.advance(7), IsOk());
    EXPECT_EQ(mouse(p::kWmRButtonDown, {.pt = {1, 2}, .extra_info = kInjectedMarker}), 0);
    // 5000 + 7 = 5007: the marked press still updates the tick, so the program's own input does
    // not look like input the hooks missed.
    EXPECT_EQ(last_hook_event_tick(), 5007u);
    EXPECT_EQ(read_activity().phase, 0);
    // The same press unmarked reaches for the engine; with none it passes
    // and says so.
    EXPECT_EQ(mouse(p::kWmRButtonDown, {.pt = {640, 360}}), 0);
    EXPECT_EQ(mouse(p::kWmRButtonDown, {.pt = {1, 2}, .extra_info = kInjectedMarker}), 0);
    p::MouseHookData any{.pt = {3, 3}};
    // A negative code means the procedure must hand the event on without handling it, so (3, 3)
    // must not turn up in the log.
    EXPECT_EQ(mouse_hook_proc(-1, p::kWmRButtonDown, reinterpret_cast<p::LParam>(&any)), 0);
    const std::string out = cap.take();
    EXPECT_THAT(out, HasSubstr("钩子重入，事件直接放行：MouseDown { btn: Right, x: 640, y: 360 }"));
    // Four presses went in, and the unmarked one with code 0 alone left a line.
    EXPECT_EQ(out.find("钩子重入"), out.rfind("钩子重入"));  // once
  });
}

TEST(Hooks, ReenteredPressPassesAndSkipsTheScreenCheck) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 2560, 1440}, .primary = true});
  on_engine_thread([&] {
    SteppingClock clock;
    begin_hook_thread(clock);
    auto calls = install_idle_engine();
    LogCapture cap;
    // Starts at 1, so that a 0 afterwards shows the nested call ran and passed the press.
    p::LResult answer = 1;
    // with_engine holds the engine while the hook is called inside it. That is what a re-entered
    // event meets: the engine is busy, and dispatch gets no verdict from it.
    engine::with_engine([&](engine::Engine&) {
      answer = mouse(p::kWmRButtonDown, {.pt = {640, 360}});
    });
    EXPECT_EQ(answer, 0);
    const std::string out = cap.take();
    EXPECT_THAT(out, HasSubstr("钩子重入，事件直接放行：MouseDown { btn: Right, x: 640, y: 360 }"));
    EXPECT_THAT(out, Not(HasSubstr("覆盖层")));
    // The overlay (1920 x 1080) does not fit this screen (2560 x 1440), so a screen check would
    // have asked for the bounds. That needs the engine, which is busy.
    EXPECT_FALSE(calls->count("overlay1.bounds") > 0);
  });
}

TEST(Hooks, APressRebuildsAnOverlayThatNoLongerFitsTheScreen) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 2560, 1440}, .primary = true});
  on_engine_thread([&] {
    SteppingClock clock;
    begin_hook_thread(clock);
    // The same mismatch as in the test before, but now the engine is free: the press compares 1920
    // x 1080 with 2560 x 1440 and has the overlay rebuilt.
    auto calls = install_idle_engine({0, 0, 1920, 1080});
    LogCapture cap;
    (void)mouse(p::kWmMButtonDown, {.pt = {10, 10}});
    EXPECT_THAT(cap.take(), HasSubstr("覆盖层与当前屏幕不一致，重建"));
    EXPECT_TRUE(calls->count("overlay1.bounds") > 0);
  });
}

TEST(Hooks, SlowCallbacksAreLoggedFromTwentyMilliseconds) {
  p::sim::Desktop sim;
  // The two sides of the limit: 19 ms leaves no line, 20 ms does. Each value gets its own thread,
  // so that no hook state carries over.
  for (const int ms : {19, 20}) {
    SCOPED_TRACE(ms);
    on_engine_thread([&] {
      SteppingClock clock;
      clock.step = std::chrono::milliseconds(ms);
      begin_hook_thread(clock);
      install_idle_engine();
      LogCapture cap;
      EXPECT_EQ(mouse(p::kWmMouseMove, {.pt = {1, 2}}), 0);
      const std::string out = cap.take();
      if (ms == 19) {
        EXPECT_THAT(out, Not(HasSubstr("钩子回调耗时")));
      } else {
        EXPECT_THAT(out, HasSubstr("钩子回调耗时 20ms：MouseMove { x: 1, y: 2 } → Some(true)"));
      }
    });
  }
}

TEST(Hooks, SwallowOfAnUnstoppableEventPassesAndIsLoggedOncePerKind) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  on_engine_thread([&] {
    SteppingClock clock;
    begin_hook_thread(clock);
    install_right_drag_engine();
    LogCapture cap;
    // The engine wants to swallow these, but an event the system cannot stop has to be answered as
    // passed. Two rounds of press and release are four events of two kinds, so two lines are
    // expected below.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(mouse(p::kWmRButtonDown, {.pt = {600, 300}, .swallowable = false}), 0);
      EXPECT_EQ(mouse(p::kWmRButtonUp, {.pt = {600, 300}, .swallowable = false}), 0);
    }
    // The same click the system can stop is swallowed as before.
    EXPECT_EQ(mouse(p::kWmRButtonDown, {.pt = {600, 300}}), 1);
    EXPECT_EQ(mouse(p::kWmRButtonUp, {.pt = {600, 300}}), 1);
    const std::string out = cap.take();
    const std::string_view head = "事件无法被拦截，已放行（同类事件不再提示）：";
    EXPECT_THAT(out, HasSubstr(fmt::format("{}MouseDown {{ btn: Right, x: 600, y: 300 }}", head)));
    EXPECT_THAT(out, HasSubstr(fmt::format("{}MouseUp", head)));
    std::size_t lines = 0;
    for (auto at = out.find(head); at != std::string::npos; at = out.find(head, at + 1)) ++lines;
    EXPECT_EQ(lines, 2u);
  });
}

TEST(Hooks, ForeignInjectedMouseInputReachesTheEngineAsInjected) {
  p::sim::Desktop sim;
  on_engine_thread([&] {
    SteppingClock clock;
    begin_hook_thread(clock);
    auto calls = install_idle_engine();
    ASSERT_THAT(install_hooks(), IsOk());
    // Another program's injected right press: the engine sees it and lets it
    // pass (injected input never starts a gesture).
    ASSERT_THAT(p::send_input(p::MouseInput{.flags = p::kMouseEventRightDown}), IsOk());
    p::Message m;
    // Low-level hooks are called while the installing thread fetches messages, so the queue is
    // drained before the results are read.
    while (p::peek_message(m)) {
    }
    EXPECT_FALSE(calls->count("window_at_point") > 0);
    const auto deliveries = sim.logs().deliveries;
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(deliveries[0].injected);
    remove_hooks();
  });
}

TEST(Hooks, PhysicalInputRunsTheWholeRoadToTheEnginesVerdict) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  const p::Window notepad =
      sim.add_window({.class_name = "Notepad", .pid = 7, .rect = {0, 0, 1920, 1080}});
  on_engine_thread([&] {
    begin_hook_thread(p::desktop_clock());
    auto calls = install_right_drag_engine();
    ASSERT_THAT(install_hooks(), IsOk());
    // The simulator returns whether the event went on to the windows: true for this move, false
    // for the press and release the engine swallows.
    EXPECT_TRUE(sim.mouse_move({600, 300}));
    // The trigger press starts a capture: swallowed, the window never sees it.
    EXPECT_FALSE(sim.mouse_button(p::sim::Button::kRight, true));
    // 0x02 is the virtual key of the right button: a swallowed press does not count as held for
    // the rest of the system.
    EXPECT_FALSE(p::key_down(0x02));
    EXPECT_GT(calls->count("window_at_point"), 0u);
    // Released without a stroke: swallowed too, the engine replays the click.
    EXPECT_FALSE(sim.mouse_button(p::sim::Button::kRight, false));
    EXPECT_EQ(calls->count("replay_button"), 1u);
    const auto deliveries = sim.logs().deliveries;
    ASSERT_FALSE(deliveries.empty());
    EXPECT_EQ(deliveries[0].window, notepad);
    EXPECT_EQ(deliveries[0].message, p::kWmMouseMove);
    // The move above shows that the window does receive input, so a missing press is the hook's
    // doing.
    for (const auto& d : deliveries) EXPECT_NE(d.message, p::kWmRButtonDown);
    remove_hooks();
  });
}

TEST(Hooks, InstallFailuresLeaveNoHalfInstallation) {
  p::sim::Desktop sim;
  const auto language = i18n::active_language();
  // The checks compare English text, so the language is set here and the former one put back at
  // the end.
  i18n::set_active_language(i18n::Language::kEnUs);
  on_engine_thread([&] {
    SteppingClock clock;
    begin_hook_thread(clock);
    sim.fail_next(p::sim::Api::kSetHook, Error(ErrorCode::kIo, "no hooks left"));
    auto r = install_hooks();
    ASSERT_FALSE(r.has_value());
    EXPECT_THAT(r.error().message(), HasSubstr("Failed to install the mouse hook: "));
    EXPECT_THAT(r.error().message(), HasSubstr("no hooks left"));

    // The keyboard hook fails: the mouse hook goes again.
    sim.fail_next(p::sim::Api::kSetHook, Error(ErrorCode::kIo, "busy"), 1);
    r = install_hooks();
    ASSERT_FALSE(r.has_value());
    EXPECT_THAT(r.error().message(), HasSubstr("Failed to install the keyboard hook: "));
    EXPECT_THAT(r.error().message(), HasSubstr("busy"));
    EXPECT_FALSE(hooks_installed());
    const std::uint32_t before = last_hook_event_tick();
    // Time has to move on, or a hook still in place would stamp the same tick and go unnoticed.
    ASSERT_THAT(sim.advance(100), IsOk());
    EXPECT_TRUE(sim.mouse_move({5, 5}));
    EXPECT_EQ(last_hook_event_tick(), before);  // no mouse hook left
  });
  i18n::set_active_language(language);
}

TEST(Hooks, AnEventArrivingDuringAnEngineCallPassesAsReentered) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  on_engine_thread([&] {
    begin_hook_thread(p::desktop_clock());
    auto calls = install_right_drag_engine();
    // The host asks the platform for the window under the press, as the
    // engine's real host does; the held Left press arrives inside that call.
    calls->on_call = [](const std::string& call) {
      // This call is where the simulator lets the held left press in, while the engine is still
      // busy with the right press.
      if (call.starts_with("window_at_point")) (void)p::window_from_point({0, 0});
    };
    ASSERT_THAT(install_hooks(), IsOk());
    EXPECT_TRUE(sim.mouse_move({640, 360}));
    sim.hold_reentrant_button(p::sim::Button::kLeft, true);
    LogCapture cap;
    EXPECT_FALSE(sim.mouse_button(p::sim::Button::kRight, true));  // the trigger, swallowed
    const std::string out = cap.take();
    // The nested left press passes, while the outer right press keeps its own verdict and is
    // swallowed.
    EXPECT_EQ(sim.reentrant_verdict(), true);
    EXPECT_THAT(out, HasSubstr("钩子重入，事件直接放行：MouseDown { btn: Left, x: 640, y: 360 }"));
    calls->on_call = nullptr;
    remove_hooks();
  });
}

TEST(Hooks, ReportsWhatTheEngineMaySwallowWhenItChanges) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  on_engine_thread([&] {
    begin_hook_thread(p::desktop_clock());
    install_right_drag_engine();
    ASSERT_THAT(install_hooks(), IsOk());
    EXPECT_TRUE(sim.mouse_move({600, 300}));
    EXPECT_EQ(sim.input_interest(), std::nullopt);  // idle: nothing to report
    EXPECT_FALSE(sim.mouse_button(p::sim::Button::kRight, true));
    // The press starts a capture, and the change in what the engine may swallow is reported; the
    // release ends the capture, and the report goes back to the default value.
    EXPECT_EQ(sim.input_interest(), (p::InputInterest{true, true, true}));
    EXPECT_FALSE(sim.mouse_button(p::sim::Button::kRight, false));
    EXPECT_EQ(sim.input_interest(), (p::InputInterest{}));
    remove_hooks();
  });
}

TEST(Hooks, AnEngineCallPastTheSystemTimeOutLosesTheHooksUntilTheHealthCheck) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  on_engine_thread([&] {
    begin_hook_thread(p::desktop_clock());
    auto calls = install_right_drag_engine();
    calls->on_call = [&](const std::string& call) {
      if (call.starts_with("window_at_point")) {
        // The engine call now takes 300 ms of simulated time, long enough for the system to stop
        // waiting: it passes the press on and drops the hook.
        EXPECT_THAT(sim.advance(300), IsOk());
      }
    };
    ASSERT_THAT(install_hooks(), IsOk());
    // The health check leaves hooks alone for thirty seconds after a good install; this wait gets
    // that out of the way.
    ASSERT_THAT(sim.advance(30000), IsOk());
    LogCapture cap;
    // The engine would swallow the trigger, but answered too late.
    EXPECT_TRUE(sim.mouse_button(p::sim::Button::kRight, true));
    // Cleared so that the press after the reinstall is answered in time.
    calls->on_call = nullptr;
    const std::uint32_t seen = last_hook_event_tick();
    EXPECT_TRUE(sim.mouse_move({5, 5}));
    EXPECT_EQ(last_hook_event_tick(), seen);  // the system took the hook away
    // The first check notes that the system saw the move and the hooks did not; the second, 1000
    // ms later, finds the gap still open and installs the hooks again.
    check_hook_health();
    ASSERT_THAT(sim.advance(1000), IsOk());
    check_hook_health();
    EXPECT_THAT(cap.take(), HasSubstr("，已重新安装"));
    EXPECT_TRUE(hooks_installed());
    EXPECT_FALSE(sim.mouse_button(p::sim::Button::kRight, true));  // seen again
    remove_hooks();
  });
}

// Labs running with the phase Active and an empty queue; stopped again at
// the end.
struct OpenLabs {
  explicit OpenLabs(bool allow_injected = false) {
    // Flags and queue outlive a single test, so both are put in a known state here and cleared
    // again in the destructor.
    labs::labs_flags().reset();
    labs::labs_flags().allow_injected_input = allow_injected;
    labs::labs_flags().labs_state = labs::make_state(labs::LabsPhase::kActive, 1);
    labs::labs_flags().labs_running = true;
    (void)labs::drain_labs_events(labs::labs_event_queue());
  }
  ~OpenLabs() {
    labs::labs_flags().reset();
    (void)labs::drain_labs_events(labs::labs_event_queue());
  }
  // What was queued, as "key vk scan [ext] [down] [repeat]", "button N
  // [down]" or "wheel N".
  std::vector<std::string> take() {
    std::vector<std::string> out;
    labs::LabsEvent e;
    while (labs::labs_event_queue().try_pop(e)) {
      // Stamps gather over successive calls of take and are not cleared with the queue.
      stamps.push_back(e.captured_at);
      if (const auto* k = std::get_if<labs::KeyWord>(&e.payload)) {
        out.push_back(fmt::format("key {:X} {:X}{}{}{}", k->vk(), k->scan(),
                                  k->extended() ? " ext" : "", k->down() ? " down" : "",
                                  k->repeat() ? " repeat" : ""));
      } else if (const auto* b = std::get_if<labs::ButtonEvent>(&e.payload)) {
        out.push_back(
            fmt::format("button {}{}", static_cast<int>(b->button), b->down ? " down" : ""));
      } else if (const auto* w = std::get_if<labs::WheelEvent>(&e.payload)) {
        out.push_back(fmt::format("wheel {}", w->step));
      }
    }
    return out;
  }
  std::vector<Clock::SteadyTime> stamps;
};

// One event through dispatch; keys carry their hook data as the keyboard
// hook hands it over (the injected flag only there).
struct FedEvent {
  engine::InputEvent event;
  bool injected = false;  // the mouse hook's flag
  p::KeyHookData key{};
};

void dispatch(const FedEvent& e) {
  // A key release gets its own message and the rest get 0; the scan code and the injected flag of
  // a key reach dispatch through the hook data in the last argument.
  const p::WParam message = std::holds_alternative<engine::KeyUp>(e.event) ? p::kWmKeyUp : 0;
  (void)dispatch_input_event(e.event, e.injected, true, 0, message,
                             reinterpret_cast<p::LParam>(&e.key));
}

TEST(Hooks, TheLabsFeedSeesWhatTheEnginePassesAndForeignInputOnlyWhenAllowed) {
  constexpr std::uint32_t kA = 0x1E;
  const p::KeyHookData physical_a{.vk = 'A', .scan = kA};
  const p::KeyHookData extended_right{.vk = 0x27, .scan = 0x4D, .flags = p::kKeyHookExtended};
  const p::KeyHookData injected_a{.vk = 'A', .scan = kA, .flags = p::kKeyHookInjected};
  struct Row {
    const char* what;
    FedEvent fed;
    const char* without_switch;  // "": nothing queued
    const char* with_switch;
  };
  // The order matters, as the feed remembers held keys: the second press of A is a repeat because
  // the first is still down, and the release clears it, so the foreign press further on is not a
  // repeat.
  const Row rows[] = {
      {"press", {engine::KeyDown{'A'}, false, physical_a}, "key 41 1E down", "key 41 1E down"},
      {"held",
       {engine::KeyDown{'A'}, false, physical_a},
       "key 41 1E down repeat",
       "key 41 1E down repeat"},
      {"release", {engine::KeyUp{'A'}, false, physical_a}, "key 41 1E", "key 41 1E"},
      {"extended",
       {engine::KeyDown{0x27}, false, extended_right},
       "key 27 4D ext down",
       "key 27 4D ext down"},
      {"foreign press", {engine::KeyDown{'A'}, false, injected_a}, "", "key 41 1E down"},
      {"foreign release", {engine::KeyUp{'A'}, false, injected_a}, "", "key 41 1E"},
      {"foreign button",
       {engine::MouseDown{config::MouseButton::kX1, 5, 5}, true},
       "",
       "button 3 down"},
      {"button", {engine::MouseUp{config::MouseButton::kX1, 5, 5}}, "button 3", "button 3"},
      {"foreign wheel", {engine::Wheel{1}, true}, "", "wheel 1"},
      {"wheel", {engine::Wheel{-1}}, "wheel -1", "wheel -1"},
      {"move", {engine::MouseMove{5, 5}}, "", ""},
  };
  p::sim::Desktop sim;
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "allowed" : "not allowed");
    on_engine_thread([&] {
      begin_hook_thread(p::desktop_clock());
      OpenLabs labs(allowed);
      LogCapture cap;  // no engine: every event passes as re-entered
      for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        dispatch(row.fed);
        const std::string expected = allowed ? row.with_switch : row.without_switch;
        const auto queued = labs.take();
        if (expected.empty()) {
          EXPECT_TRUE(queued.empty());
        } else {
          EXPECT_EQ(queued, std::vector<std::string>{expected});
        }
      }
      (void)cap.take();
      // A key still marked as held would turn its next press into a repeat, so the record is
      // emptied before the thread ends.
      clear_labs_pressed_keys();
    });
  }
}

TEST(Hooks, TheLabsFeedGetsNothingTheEngineSwallowsNorAnythingWhileLabsAreStopped) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  on_engine_thread([&] {
    begin_hook_thread(p::desktop_clock());
    install_right_drag_engine();
    OpenLabs labs;
    // The trigger click is swallowed (and replayed by the engine).
    EXPECT_EQ(mouse(p::kWmRButtonDown, {.pt = {600, 300}}), 1);
    EXPECT_EQ(mouse(p::kWmRButtonUp, {.pt = {600, 300}}), 1);
    EXPECT_TRUE(labs.take().empty());
    const p::KeyHookData b{.vk = 'B', .scan = 0x30};
    // Switched off for the press alone, so the release that follows is the first the feed hears of
    // B.
    labs::labs_flags().labs_running = false;
    dispatch({engine::KeyDown{'B'}, false, b});
    EXPECT_TRUE(labs.take().empty());
    labs::labs_flags().labs_running = true;
    dispatch({engine::KeyUp{'B'}, false, b});  // the press was not seen: no repeat state kept
    EXPECT_EQ(labs.take(), std::vector<std::string>{"key 42 30"});
    clear_labs_pressed_keys();
  });
}

TEST(Hooks, AKeyOnTheDesktopReachesTheLabsStampedOnTheDesktopClock) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  on_engine_thread([&] {
    begin_hook_thread(p::desktop_clock());
    install_idle_engine();
    ASSERT_THAT(install_hooks(), IsOk());
    OpenLabs labs;
    ASSERT_THAT(sim.advance(1234), IsOk());
    // Simulated time stands still from here to the checks, so press and release carry the same
    // stamp, equal to this reading of the desktop clock.
    const Clock::SteadyTime pressed_at = p::desktop_clock().steady_now();
    EXPECT_TRUE(sim.key('C', true, 0x2E));
    EXPECT_TRUE(sim.key('C', false, 0x2E));
    EXPECT_EQ(labs.take(), (std::vector<std::string>{"key 43 2E down", "key 43 2E"}));
    EXPECT_EQ(labs.stamps, (std::vector<Clock::SteadyTime>{pressed_at, pressed_at}));
    labs::labs_flags().labs_running = false;
    // With the labs stopped the key still passes on to the desktop; it is just not queued.
    EXPECT_TRUE(sim.key('C', true, 0x2E));
    EXPECT_TRUE(labs.take().empty());
    remove_hooks();
    clear_labs_pressed_keys();
  });
}

}  // namespace
}  // namespace tw::win
