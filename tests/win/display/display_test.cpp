#include "win/display/display.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"
#include "core/shell/notice/notice_queue.h"
#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"

namespace tw::win {
namespace {

namespace p = platform;
namespace sim = platform::sim;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using tw::testing::IsOk;

using Reading = std::array<std::uint32_t, 3>;  // minimum, current, maximum

// A desktop with one monitor under the cursor and a clean request table.
struct DisplayDesk {
  DisplayDesk() {
    reset_display_for_testing();
    monitor = sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
    sim.set_cursor({100, 100});
    (void)notice_queue().take_newest();
  }
  ~DisplayDesk() { reset_display_for_testing(); }
  std::vector<std::uint32_t> written() const {
    std::vector<std::uint32_t> out;
    for (const auto& w : sim.logs().ddc_writes) out.push_back(w.value);
    return out;
  }
  sim::Desktop sim;
  p::Monitor monitor;
};

// Every key tapped: its down and up, one record per call.
std::vector<std::string> taps(const sim::Desktop& desk) {
  std::vector<std::string> out;
  std::uint64_t last_call = 0;
  for (const auto& r : desk.logs().injected) {
    EXPECT_NE(r.call, last_call);
    last_call = r.call;
    const auto& k = std::get<p::KeyInput>(r.input);
    if (!(k.flags & p::kKeyEventKeyUp)) out.push_back(fmt::format("{:X}", k.vk));
  }
  return out;
}

TEST(SystemKey, MediaAndVolumeKeysAreTappedAsOftenAsTheStepSays) {
  struct Case {
    std::string key;
    std::optional<std::uint32_t> step;
    std::string vk;
    std::size_t count;
  };
  const Case cases[] = {
      {"volume_Up", 10, "AF", 5},
      {"VOLUME_UP", 7, "AF", 4},
      {"VOLUME_UP", std::nullopt, "AF", 1},
      {"VOLUME_UP", 0, "AF", 1},
      {"sound_down", 60, "AE", 25},
      {"PLAY_PAUSE", 9, "B3", 1},
      {"next", 4, "B0", 1},
      {"MUTE", std::nullopt, "AD", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    DisplayDesk d;
    EXPECT_THAT(run_system_key(c.key, c.step), IsOk());
    EXPECT_EQ(taps(d.sim), std::vector<std::string>(c.count, c.vk));
  }
}

TEST(SystemKey, AnUnknownNameIsLoggedAsGivenAndSendsNothing) {
  DisplayDesk d;
  tw::testing::LogCapture cap;
  EXPECT_THAT(run_system_key("Volume", 5), IsOk());
  EXPECT_THAT(cap.take(), HasSubstr("未知系统功能键: Volume"));
  EXPECT_THAT(d.sim.logs().injected, IsEmpty());
}

TEST(SystemKey, BrightnessKeysStepTheMonitorUnderTheCursorAndSayWhere) {
  DisplayDesk d;
  d.sim.set_ddc_monitors(d.monitor, {{.brightness = Reading{0, 40, 100}}});
  EXPECT_THAT(run_system_key("BRIGHTNESS_UP", 80), IsOk());  // capped at 50
  EXPECT_THAT(run_system_key("brightness_down", std::nullopt), IsOk());
  EXPECT_THAT(d.written(), ElementsAre(90u, 80u));
  const auto shown = notice_queue().take_newest();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->text, i18n::translate("overlay.brightness", {{"value", "80"}}));
  EXPECT_EQ(shown->duration(), std::chrono::milliseconds(900));

  d.sim.set_cursor({5000, 5000});
  const p::Monitor other = d.sim.add_monitor({.rect = {5000, 5000, 6000, 6000}});
  (void)other;
  EXPECT_THAT(run_system_key("BRIGHTNESS_UP", 5), IsOk());
  const auto unsupported = notice_queue().take_newest();
  ASSERT_TRUE(unsupported.has_value());
  EXPECT_EQ(unsupported->text, i18n::lookup_text("overlay.brightness_unsupported").value_or(""));
  EXPECT_EQ(unsupported->duration(), std::chrono::milliseconds(1500));
}

TEST(Brightness, DdcReadingsAreScaledToPercentAndEveryPhysicalMonitorIsSet) {
  struct Case {
    std::vector<sim::DdcMonitor> physical;
    std::int32_t delta;
    std::optional<std::int32_t> want;
    std::vector<std::uint32_t> written;
  };
  const Case cases[] = {
      {{{.brightness = Reading{0, 75, 100}}}, 30, 100, {100}},
      {{{.brightness = Reading{0, 75, 100}}}, -80, 0, {0}},
      {{{.brightness = Reading{0, 75, 100}}}, 0, 75, {}},
      {{{.brightness = Reading{10, 35, 60}}}, 10, 60, {40}},
      // The first cannot be used, the second is set, the third's value counts.
      {{{.brightness = Reading{50, 50, 50}},
        {.brightness = Reading{0, 20, 100}},
        {.brightness = Reading{0, 60, 200}}},
       5,
       35,
       {25, 70}},
      {{{.brightness = Reading{0, 20, 100}, .refuses_writes = true}}, 5, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    DisplayDesk d;
    d.sim.set_ddc_monitors(d.monitor, c.physical);
    EXPECT_EQ(brightness_request(100, 100, c.delta), c.want);
    EXPECT_EQ(d.written(), c.written);
  }
}

TEST(Brightness, AMonitorWithoutDdcIsServedByItsOwnWmiInstanceFromThenOn) {
  DisplayDesk d;
  d.sim.set_wmi_instances({{"\\\\.\\DISPLAY9", 70}, {"\\\\.\\DISPLAY1", 30}});
  EXPECT_EQ(brightness_request(100, 100, 10), 40);
  // Found to be WMI's: a DDC/CI that appears later is not asked.
  d.sim.set_ddc_monitors(d.monitor, {{.brightness = Reading{0, 0, 100}}});
  EXPECT_EQ(brightness_request(100, 100, 10), 50);
  EXPECT_THAT(d.written(), IsEmpty());
  const auto wmi = d.sim.wmi_instances();
  EXPECT_EQ(wmi[0].current, 70u);  // another monitor's instance stays untouched
  EXPECT_EQ(wmi[1].current, 50u);

  DisplayDesk none;
  none.sim.set_wmi_instances({{"\\\\.\\DISPLAY2", 70}});
  EXPECT_EQ(brightness_request(100, 100, 10), std::nullopt);
  none.sim.set_wmi_instances({{"\\\\.\\DISPLAY1", 70}});
  // Unsupported once, unsupported for the run.
  EXPECT_EQ(brightness_request(100, 100, 10), std::nullopt);
  EXPECT_THAT(none.sim.logs().wmi_writes, IsEmpty());
}

// Holds the first DDC/CI reading until `release()` is true (or a generous
// deadline passes, which the test then reports).
struct Gate {
  void install(sim::Desktop& desk) {
    desk.set_ddc_gate([this] {
      if (entered.exchange(true)) return;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!release() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      timed_out = !release();
    });
  }
  std::function<bool()> release;
  std::atomic<bool> entered{false};
  std::atomic<bool> timed_out{false};
};

void wait_until(const std::atomic<bool>& flag) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!flag && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(flag);
}

TEST(Brightness, RequestsArrivingDuringAPassAreMergedIntoTheNextOne) {
  DisplayDesk d;
  d.sim.set_ddc_monitors(d.monitor, {{.brightness = Reading{0, 50, 100}}});
  Gate gate;
  gate.release = [&] { return display_requests_for_testing(d.monitor, false) == 3; };
  gate.install(d.sim);
  std::optional<std::int32_t> first;
  std::optional<std::int32_t> second;
  std::optional<std::int32_t> third;
  std::thread a([&] { first = brightness_request(100, 100, 5); });
  wait_until(gate.entered);
  std::thread b([&] { second = brightness_request(100, 100, 10); });
  std::thread c([&] { third = brightness_request(100, 100, 10); });
  a.join();
  b.join();
  c.join();
  EXPECT_FALSE(gate.timed_out);
  EXPECT_EQ(first, 55);
  EXPECT_EQ(second, 75);
  EXPECT_EQ(third, 75);
  EXPECT_THAT(d.written(), ElementsAre(55u, 75u));
}

TEST(Contrast, RunsBesideABrightnessPassAndShowsItsOutcome) {
  DisplayDesk d;
  d.sim.set_ddc_monitors(d.monitor,
                         {{.brightness = Reading{0, 50, 100}, .contrast = Reading{0, 40, 100}}});
  std::atomic<bool> contrast_done = false;
  Gate gate;
  gate.release = [&] { return contrast_done.load(); };
  gate.install(d.sim);
  std::thread a([&] { (void)brightness_request(100, 100, 5); });
  wait_until(gate.entered);
  adjust_contrast(-10);
  contrast_done = true;
  a.join();
  EXPECT_FALSE(gate.timed_out);
  const auto shown = notice_queue().take_newest();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->text, i18n::translate("overlay.contrast", {{"value", "30"}}));
  EXPECT_EQ(shown->duration(), std::chrono::milliseconds(900));

  d.sim.set_ddc_monitors(d.monitor, {{.brightness = Reading{0, 50, 100}}});
  adjust_contrast(5);
  const auto unsupported = notice_queue().take_newest();
  ASSERT_TRUE(unsupported.has_value());
  EXPECT_EQ(unsupported->text, i18n::lookup_text("overlay.contrast_unsupported").value_or(""));
  EXPECT_EQ(unsupported->duration(), std::chrono::milliseconds(1500));
}

}  // namespace
}  // namespace tw::win
