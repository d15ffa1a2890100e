#include "labs/win/overlay.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/location/environment.h"
#include "labs/builtin/layouts.h"
#include "labs/runtime/events.h"
#include "labs/runtime/flags.h"
#include "labs/runtime/pictures.h"
#include "labs/runtime/placement.h"
#include "labs/runtime/start.h"
#include "labs/win/window.h"
#include "platform/clock/desktop_clock.h"
#include "platform/message/message.h"
#include "platform/process/process.h"
#include "platform/sim/desktop.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"

namespace tw::labs::win {
namespace {

namespace p = platform;
using tw::testing::IsOk;

constexpr std::uint32_t kEsPassword = 0x0020;

// What the pet was last drawn with, read by the test once the loop waits.
struct PetRenders {
  std::atomic<int> count = 0;
  std::atomic<bool> eyes_covered = false;
};

// The program's drawing, noting each pet frame it renders.
class RecordingPictures final : public LabsPictures {
 public:
  RecordingPictures(std::unique_ptr<LabsPictures> inner, std::shared_ptr<PetRenders> renders)
      : inner_(std::move(inner)), renders_(std::move(renders)) {}

  SceneFrame draw_key_labels(const KeyLabels& labels, const config::KeyvizSettings& keyviz,
                             std::uint64_t now, float scale) override {
    return inner_->draw_key_labels(labels, keyviz, now, scale);
  }
  void key_tap(LabsRuntime& rt, std::uint64_t now, std::string_view code, KeyWord word) override {
    inner_->key_tap(rt, now, code, word);
  }
  void expire_pet_state(LabsRuntime& rt, std::uint64_t now) override {
    inner_->expire_pet_state(rt, now);
  }
  bool has_scene() const override { return inner_->has_scene(); }
  bool scene_fits(const Layout& layout, std::uint32_t width) const override {
    return inner_->scene_fits(layout, width);
  }
  bool sprite_character() const override { return inner_->sprite_character(); }
  void build_scene(const config::PetSettings& pet, const Layout& layout, std::uint32_t width,
                   const Legends& legends) override {
    inner_->build_scene(pet, layout, width, legends);
  }
  void drop_scene() override { inner_->drop_scene(); }
  bool pet_needs_frame(const LabsRuntime& rt, std::uint64_t now) const override {
    return inner_->pet_needs_frame(rt, now);
  }
  void render_pet_frame(const LabsRuntime& rt, std::uint64_t now, bool blink) override {
    inner_->render_pet_frame(rt, now, blink);
    renders_->eyes_covered = rt.pet.cover_eyes;
    ++renders_->count;
  }
  void rerender_scene() override { inner_->rerender_scene(); }
  const SceneFrame* pet_frame() const override { return inner_->pet_frame(); }

 private:
  std::unique_ptr<LabsPictures> inner_;
  std::shared_ptr<PetRenders> renders_;
};

struct OverlayTest : ::testing::Test {
  OverlayTest() {
    labs_flags().reset();
    sim.add_monitor(
        {.rect = {0, 0, 1920, 1080}, .work = p::RectI{0, 0, 1920, 1040}, .primary = true});
    sim.add_process(77, {.image_path = "C:\\Windows\\explorer.exe"});
    shell =
        sim.add_window({.class_name = "Progman", .pid = 77, .tid = 78, .rect = {0, 0, 1920, 1080}});
    sim.set_foreground(shell);
    config.settings.labs.pet.enabled = true;
    config.settings.labs.keyviz.enabled = true;
    ops.focus.image_path = [this](std::uint32_t pid) -> std::optional<std::string> {
      if (throw_in_path) throw std::runtime_error("the path lookup broke");
      ++path_reads;
      auto path = p::process_image_path(pid);
      return path ? std::optional(*path) : std::nullopt;
    };
    ops.focus.is_fullscreen = [this](p::Window) {
      // The foreground raised again: a WinEvent that lands while the frame is drawn.
      if (raise_foreground) sim.set_foreground(shell);
      return false;
    };
    ops.focus.engine_paused = [this] { return engine_paused.load(); };
    ops.make_pictures = [] { return built_in_pictures(); };
  }
  ~OverlayTest() override {
    stop();
    labs_flags().reset();
  }

  void start(bool wait = true) {
    labs_flags().labs_stop_requested = false;
    init_labs_runtime(config, [](std::string_view) { return std::nullopt; });
    tid = 0;
    thread = std::thread([this, start = LabsStart{.settings = config.settings.labs,
                                                  .channel = channel,
                                                  .config_path = std::nullopt,
                                                  .ops = ops,
                                                  .fonts = p::FontSource::kBoxGlyphs,
                                                  .passes = &passes}]() mutable {
      p::Message m;
      (void)p::peek_message(m);
      tid = p::current_thread_id();
      labs_overlay_main(std::move(start));
    });
    if (wait) {
      ASSERT_THAT(sim.wait_blocked(1), IsOk());
    }
  }
  void stop() {
    if (!thread.joinable()) return;
    labs_flags().labs_stop_requested = true;
    if (tid != 0) (void)p::post_thread_message(tid, 0, 0, 0);
    thread.join();
    end_labs_run();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_THAT(sim.advance(34), IsOk());
  }
  static p::Window pet() { return p::find_window(kPetWindowClass); }
  static p::Window keys() { return p::find_window(kKeysWindowClass); }
  static bool shown(p::Window w) { return w && p::is_window_visible(w); }
  void advance_to(std::int64_t ms) {
    ASSERT_LE(sim.now_ms(), ms);
    ASSERT_THAT(sim.advance(static_cast<std::uint32_t>(ms - sim.now_ms())), IsOk());
  }
  std::size_t presents_of(p::Window w) const {
    return static_cast<std::size_t>(
        std::ranges::count(sim.logs().presents, w, &p::sim::PresentRecord::window));
  }
  // A key press as the hooks hand it over while the labs show keys.
  void type_key() {
    const LabsInput down{.what = LabsKey{.vk = 0x41, .scan = 0x1E, .down = true},
                         .made = p::desktop_clock().steady_now()};
    EXPECT_TRUE(offer_labs_input(down));
  }

  p::sim::Desktop sim;
  p::Window shell;
  config::Config config;
  LabsOps ops;
  std::shared_ptr<LabsSettingsChannel> channel = std::make_shared<LabsSettingsChannel>();
  std::atomic<std::uint64_t> passes = 0;
  std::atomic<std::uint32_t> tid = 0;
  std::atomic<bool> engine_paused = false;
  std::atomic<bool> throw_in_path = false;
  std::atomic<bool> raise_foreground = false;
  std::atomic<std::uint32_t> path_reads = 0;
  std::thread thread;
};

TEST_F(OverlayTest, LockingAndPausingHideTheOverlaysWithinAFrameAndUnlockingShowsThemAgain) {
  start();
  frames(3);
  ASSERT_TRUE(shown(pet()));
  struct Step {
    std::uint32_t code;
    bool shown;
  };
  for (const Step s : {Step{7, false}, Step{8, true}, Step{9, false}, Step{3, true}}) {
    sim.session_event(s.code);
    frames(s.shown ? 3 : 1);
    EXPECT_EQ(shown(pet()), s.shown) << s.code;
  }
  labs_flags().labs_paused = true;
  frames(1);
  EXPECT_FALSE(shown(pet()));
  labs_flags().labs_paused = false;
  engine_paused = true;
  frames(2);
  EXPECT_FALSE(shown(pet()));
  engine_paused = false;
  frames(3);
  EXPECT_TRUE(shown(pet()));
}

TEST_F(OverlayTest, LockingAndPausingHideTheKeyChipsWithThePet) {
  config.settings.labs.keyviz.mode = config::KeyvizMode::kAll;
  start();
  frames(3);
  const auto hide = [&](bool lock) {
    type_key();
    frames(2);
    ASSERT_TRUE(shown(keys()));
    ASSERT_TRUE(shown(pet()));
    if (lock) {
      sim.session_event(7);
    } else {
      labs_flags().labs_paused = true;
    }
    frames(1);
    EXPECT_FALSE(shown(keys())) << lock;
    EXPECT_FALSE(shown(pet())) << lock;
  };
  hide(true);
  sim.session_event(8);
  frames(3);
  hide(false);
}

TEST_F(OverlayTest, ThePetSitsAboveTheKeyChipsWhenBothShareACornerAndBelowThemAtTheTop) {
  for (const std::string corner : {"bottom_left", "top_left"}) {
    config.settings.labs.pet.position = corner;
    config.settings.labs.keyviz.position = corner;
    // A plain letter shows only when every key does.
    config.settings.labs.keyviz.mode = config::KeyvizMode::kAll;
    start();
    frames(3);
    type_key();
    frames(2);
    ASSERT_TRUE(shown(keys())) << corner;
    ASSERT_TRUE(shown(pet())) << corner;
    const p::RectI k = *p::window_rect(keys());
    const p::RectI t = *p::window_rect(pet());
    if (corner == "bottom_left") {
      EXPECT_EQ(t.bottom, k.top - 8);
    } else {
      EXPECT_EQ(t.top, k.bottom + 8);
    }
    stop();
  }
}

TEST_F(OverlayTest, AnUnknownDisplayPlacesThePetOnThePrimaryMonitor) {
  sim.add_monitor({.rect = {-1920, 0, 0, 1080}, .device = "\\\\.\\DISPLAY9"});
  config.settings.labs.pet.display = "\\\\.\\DISPLAY5";
  start();
  frames(3);
  ASSERT_TRUE(shown(pet()));
  EXPECT_GE(p::window_rect(pet())->left, 0);
}

TEST_F(OverlayTest, TheLoopSleepsBetweenFramesOnTheDesktopClock) {
  start();
  frames(3);
  const std::uint64_t before = passes.load();
  ASSERT_THAT(sim.advance(10'000), IsOk());
  const std::uint64_t ran = passes.load() - before;
  EXPECT_GE(ran, 280u);
  EXPECT_LE(ran, 310u);
}

TEST_F(OverlayTest, AStillPassReadsTheForegroundTwiceAndItsDesktopOnlyAtEachRecheck) {
  start();
  frames(10);
  ASSERT_TRUE(shown(pet()));
  sim.clear_logs();
  path_reads = 0;
  const std::uint64_t before = passes.load();
  // A recheck falls due every 240 ms and runs at the next 34 ms frame:
  // three or four within the second.
  ASSERT_THAT(sim.advance(1'000), IsOk());
  const std::uint64_t ran = passes.load() - before;
  const p::sim::Logs still = sim.logs();
  EXPECT_GE(ran, 28u);
  EXPECT_LE(still.foreground_reads, 2 * ran);  // the poll and the check before presenting
  EXPECT_EQ(still.cursor_reads, 0u);
  EXPECT_EQ(still.key_state_reads, 0u);
  EXPECT_GE(still.input_desktop_opens, 3u);
  EXPECT_LE(still.input_desktop_opens, 4u);
  EXPECT_EQ(path_reads, 0u);
  EXPECT_TRUE(shown(pet()));

  // A refused input desktop hides at the next recheck without any desktop switch.
  sim.clear_logs();
  sim.fail_next(p::sim::Api::kOpenInputDesktop, Error{ErrorCode::kIo, "refused"});
  for (int i = 0; i < 10 && sim.logs().input_desktop_opens == 0; ++i) frames(1);
  ASSERT_EQ(sim.logs().input_desktop_opens, 1u);
  EXPECT_FALSE(shown(pet()));
  frames(10);
  EXPECT_TRUE(shown(pet()));

  // A desktop switch hides at once.
  sim.set_secure_desktop(true);
  frames(1);
  EXPECT_FALSE(shown(pet()));
  sim.set_secure_desktop(false);
  frames(10);
  EXPECT_TRUE(shown(pet()));
  // Another foreground has its path read.
  path_reads = 0;
  sim.set_foreground(sim.add_window({.class_name = "WorkerW", .pid = 77, .tid = 78}));
  frames(2);
  EXPECT_EQ(path_reads, 1u);
  EXPECT_TRUE(shown(pet()));
}

TEST_F(OverlayTest, KeysFollowingThePointerReadItEveryFrame) {
  config.settings.labs.keyviz.position = "follow";
  start();
  frames(10);
  sim.clear_logs();
  ASSERT_THAT(sim.advance(1'000), IsOk());
  EXPECT_GE(sim.logs().cursor_reads, 28u);  // one a frame
}

TEST_F(OverlayTest, WinEventsLandingWhileAFrameIsDrawnRetryOnceAFrameAndKeepThePet) {
  start();
  frames(3);
  ASSERT_TRUE(shown(pet()));
  raise_foreground = true;
  const std::uint64_t before = passes.load();
  ASSERT_THAT(sim.advance(10'000), IsOk());
  const std::uint64_t ran = passes.load() - before;
  // Each 34 ms frame: the failed check, its one retry at once, then a wait.
  EXPECT_GE(ran, 2 * 280u);
  EXPECT_LE(ran, 2 * 310u);
  EXPECT_TRUE(shown(pet()));
  EXPECT_FALSE(shown(keys()));
  raise_foreground = false;
  frames(3);
  const std::uint64_t calm = passes.load();
  ASSERT_THAT(sim.advance(1'000), IsOk());
  EXPECT_LE(passes.load() - calm, 35u);
}

TEST_F(OverlayTest, ARefusedSessionRegistrationOfOneWindowLeavesBothShownAndALockSeen) {
  sim.fail_next(p::sim::Api::kSessionNotification, Error{ErrorCode::kIo, "refused"});
  start();
  frames(3);
  ASSERT_TRUE(shown(pet()));
  sim.session_event(7);
  frames(1);
  EXPECT_FALSE(shown(pet()));
  sim.session_event(8);
  frames(3);
  EXPECT_TRUE(shown(pet()));
}

// The pet blinks in the last 120 ms of every 5.2 s of the runtime unless
// the system asks for no animation; the setting is read again at a display
// change, and a failed read keeps what was in force.
TEST_F(OverlayTest, AFailedAnimationSettingReadKeepsTheMotionInForce) {
  struct Case {
    bool animate_first;
    bool animate_then;
    bool read_fails;
    bool blinks;
  };
  for (const Case c : {Case{true, false, true, true}, Case{false, true, true, false},
                       Case{true, false, false, false}, Case{false, true, false, true}}) {
    SCOPED_TRACE(::testing::Message() << c.animate_first << c.animate_then << c.read_fails);
    sim.set_client_area_animation(c.animate_first);
    const std::int64_t t0 = sim.now_ms();
    start();
    advance_to(t0 + 4'700);
    sim.set_client_area_animation(c.animate_then);
    if (c.read_fails) {
      sim.fail_next(p::sim::Api::kClientAreaAnimation, Error{ErrorCode::kIo, "refused"});
    }
    labs_flags().displays_changed = true;
    advance_to(t0 + 4'900);
    ASSERT_TRUE(shown(pet()));
    sim.clear_logs();
    advance_to(t0 + 5'300);
    EXPECT_EQ(presents_of(pet()) > 0, c.blinks);
    stop();
  }
}

TEST_F(OverlayTest, FocusInAPasswordEditDropsTheWaitingKeysAndCoversThePetsEyesWithinAFrame) {
  sim.add_process(90, {.image_path = "C:\\Apps\\Login.exe"});
  const p::Window app =
      sim.add_window({.class_name = "LoginFrame", .pid = 90, .tid = 91, .rect = {0, 0, 800, 600}});
  const p::Window name =
      sim.add_window({.class_name = "Edit", .pid = 90, .tid = 91, .parent = app});
  const p::Window password = sim.add_window(
      {.class_name = "Edit", .pid = 90, .tid = 91, .style = kEsPassword, .parent = app});
  sim.set_foreground(app);
  sim.set_focus(name);
  config.settings.labs.keyviz.mode = config::KeyvizMode::kAll;
  auto renders = std::make_shared<PetRenders>();
  ops.make_pictures = [renders]() -> Result<std::unique_ptr<LabsPictures>> {
    auto pictures = built_in_pictures();
    if (!pictures) return std::unexpected(pictures.error());
    return std::make_unique<RecordingPictures>(std::move(*pictures), renders);
  };
  start();
  frames(3);
  type_key();
  frames(2);
  ASSERT_TRUE(shown(keys()));  // a key typed into the user name shows
  ASSERT_FALSE(renders->eyes_covered);

  type_key();  // waiting when the focus moves
  const int renders_before = renders->count;
  sim.clear_logs();
  sim.set_focus(password);
  frames(1);
  EXPECT_FALSE(shown(keys()));
  EXPECT_EQ(presents_of(keys()), 0u);
  ASSERT_NE(made_labs_event_queue(), nullptr);
  EXPECT_EQ(made_labs_event_queue()->pending(), 0u);
  EXPECT_TRUE(shown(pet()));
  EXPECT_GT(renders->count, renders_before);
  EXPECT_TRUE(renders->eyes_covered);
  EXPECT_GT(presents_of(pet()), 0u);

  frames(3);
  EXPECT_FALSE(shown(keys()));
  EXPECT_TRUE(renders->eyes_covered);
}

TEST_F(OverlayTest, AThrowingCallEndsTheThreadWithOneLineAndItsWindowsAndALaterStartRuns) {
  start();
  frames(3);
  ASSERT_TRUE(shown(pet()));
  {
    tw::testing::LogCapture log;
    throw_in_path = true;
    // A new foreground has its image path read.
    sim.set_foreground(sim.add_window({.class_name = "Progman", .pid = 77, .tid = 78}));
    frames(10);
    thread.join();
    const std::string text = log.take();
    EXPECT_THAT(text, ::testing::HasSubstr("the path lookup broke"));
    EXPECT_EQ(text.find("the path lookup broke"), text.rfind("the path lookup broke"));
  }
  EXPECT_FALSE(pet());
  EXPECT_FALSE(keys());
  end_labs_run();
  throw_in_path = false;
  start();
  frames(3);
  EXPECT_TRUE(shown(pet()));
}

// The drawing reads the layouts first; drawn before the swap, the runtime
// reads them.
TEST_F(OverlayTest, ABrokenBuiltInDocumentStopsTheLabsWithItsMessage) {
  for (const bool drawn_before : {false, true}) {
    SCOPED_TRACE(drawn_before);
    if (drawn_before) {
      auto drawn = std::make_shared<Result<std::unique_ptr<LabsPictures>>>(built_in_pictures());
      ASSERT_THAT(*drawn, IsOk());
      ops.make_pictures = [drawn] { return std::move(*drawn); };
    }
    const ScopedLayoutsDocumentForTesting broken(R"({"layouts":{}})");
    channel = std::make_shared<LabsSettingsChannel>();
    tw::testing::LogCapture log;
    start(false);
    thread.join();
    EXPECT_THAT(log.take(), ::testing::HasSubstr(": built-in layouts: "));
    EXPECT_FALSE(pet());
    EXPECT_FALSE(keys());
    EXPECT_FALSE(channel->send(config.settings.labs));
    end_labs_run();
  }
}

}  // namespace
}  // namespace tw::labs::win
