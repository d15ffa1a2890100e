/*
 * Checks the volume actions for programs, the microphone and the system output against simulated
 * audio devices. The device cases build an AudioDesk, run actions on it, and compare session
 * levels or mutes and the notice taken from the shared queue. An outcome such as a silent program
 * or a missing microphone gives a notice and an OK result, while a failure that ends the action
 * gives an error and no notice. The last test holds one action at a gate to show which actions
 * wait for each other.
 */
#include "win/audio/audio.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"
#include "core/shell/notice/notice_queue.h"
#include "platform/com/com.h"
#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"

namespace tw::win {
namespace {

namespace p = platform;
namespace sim = platform::sim;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::HasSubstr;
using ::testing::Optional;
using tw::testing::ErrText;
using tw::testing::IsOk;
using tw::testing::LogCapture;
using namespace std::chrono_literals;

constexpr const char* kChrome = "C:\\Apps\\Chrome\\chrome.exe";

struct Shown {
  std::string text;
  std::chrono::milliseconds ms;
  friend bool operator==(const Shown&, const Shown&) = default;
  friend void PrintTo(const Shown& s, std::ostream* os) { *os << s.text << " / " << s.ms.count(); }
};

// Takes the notice out of the queue, so a second call gives nullopt until an action posts again.
// Tests rely on this to show that an action said nothing.
std::optional<Shown> shown() {
  auto n = notice_queue().take_newest();
  if (!n) return std::nullopt;
  return Shown{n->text, std::chrono::duration_cast<std::chrono::milliseconds>(n->duration())};
}

sim::AudioSessionSpec session(std::uint32_t pid, float level, bool muted = false) {
  return {.pid = pid, .level = level, .muted = muted};
}

// Chrome in two processes of one folder and one of another, Notepad, and
// the system sounds; a second, inactive output device; a microphone.
struct AudioDesk {
  AudioDesk() {
    (void)notice_queue().take_newest();
    sim.add_process(10, {.image_path = kChrome});
    sim.add_process(11, {.image_path = "D:\\Portable\\CHROME.EXE"});
    sim.add_process(12, {.image_path = kChrome});
    sim.add_process(13, {.image_path = "C:\\Windows\\notepad.exe"});
    // The length is given because the text holds null characters, at which a plain C string would
    // end: 14 characters and two nulls make 16. The tests expect "Google Chrome", without the last
    // space and the nulls.
    sim.set_file_info(kChrome, std::string("Google Chrome \0\0", 16));
    sim::AudioSessionSpec sounds = session(0, 0.4f);
    sounds.system_sounds = true;
    // The tests refer to these devices by position: 0 is the default output, 1 the inactive one, 2
    // another output with one muted session, 3 the microphone. The order of sessions matters too:
    // process 10 comes first and decides the name and value in the notice and the direction of a
    // toggle.
    sim.set_audio_endpoints({
        {.is_default = true,
         .level = 0.5f,
         .sessions = {session(10, 0.2f), sounds, session(13, 0.3f), session(11, 0.5f)}},
        {.active = false, .sessions = {session(10, 0.7f)}},
        {.sessions = {session(12, 0.9f, true)}},
        {.flow = p::AudioFlow::kCapture, .is_default = true, .level = 0.25f},
    });
  }
  // Runs at the end of each test that uses the desk: the COM initialisations made by its actions
  // have to be balanced by then, on error paths too.
  ~AudioDesk() { EXPECT_EQ(sim.com_initializations(), 0u); }

  // The session levels by endpoint, in order.
  std::vector<std::vector<float>> levels() const {
    std::vector<std::vector<float>> out;
    for (const auto& e : sim.audio_endpoints()) {
      out.emplace_back();
      for (const auto& s : e.sessions) out.back().push_back(s.level);
    }
    return out;
  }
  std::vector<bool> mutes(std::size_t endpoint) const {
    std::vector<bool> out;
    const auto endpoints = sim.audio_endpoints();
    for (const auto& s : endpoints[endpoint].sessions) out.push_back(s.muted);
    return out;
  }
  float mic_level() const { return sim.audio_endpoints()[3].level; }
  bool mic_muted() const { return sim.audio_endpoints()[3].muted; }

  sim::Desktop sim;
};

TEST(NextVolumePercent, StepsInWholePercentAndSetsCappedLevels) {
  struct Case {
    const char* name;
    float level;
    VolumeMode mode;
    std::int8_t amount;
    std::int32_t want;
  };
  // The level in percent plus the amount is rounded and held within 0 to 100: 95 + 10 = 105 gives
  // 100, 33.3 + 5 gives 38. For a set, the amount is read as an unsigned byte, so -56 means 200
  // and is capped at 100.
  const Case cases[] = {
      {"+10 from 0.95", 0.95f, VolumeMode::kStep, 10, 100},
      {"-10 from 0.04", 0.04f, VolumeMode::kStep, -10, 0},
      {"half a percent rounds up", 0.125f, VolumeMode::kStep, 0, 13},
      {"+5 from 0.333", 0.333f, VolumeMode::kStep, 5, 38},
      {"-128 from full", 1.0f, VolumeMode::kStep, -128, 0},
      {"a level above 1 counts as 100", 1.5f, VolumeMode::kStep, -10, 90},
      {"not a number counts as 0", std::nanf(""), VolumeMode::kStep, 5, 5},
      {"set 40 ignores the level", 0.9f, VolumeMode::kSet, 40, 40},
      {"set 150", 0.1f, VolumeMode::kSet, static_cast<std::int8_t>(150), 100},
      {"set byte 200 (-56 signed)", 0.1f, VolumeMode::kSet, -56, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(next_volume_percent(c.level, c.mode, c.amount), c.want);
  }
}

// Both kinds of slash end a folder name, and lower case goes beyond ASCII, as with Ä. No ".exe" is
// added to a name that lacks it.
TEST(AppMatch, IsTheLastComponentInFullLowerCase) {
  EXPECT_EQ(app_match("C:/x/Chrome.EXE"), "chrome.exe");
  EXPECT_EQ(app_match("D:\\Spiele\\ÄRGER.exe"), "ärger.exe");
  EXPECT_EQ(app_match("chrome"), "chrome");
}

// Sessions are matched by file name alone, so processes 10, 11 and 12 all count although their
// folders and letter case differ. Each moves from its own level: 0.2 to 0.3, 0.5 to 0.6 and 0.9 to
// 1.0. The notice shows the 30 percent of the first session.
TEST(AdjustAppVolume, StepsEverySessionOfTheProgramFromItsOwnLevel) {
  AudioDesk desk;
  EXPECT_THAT(adjust_app_volume("C:/x/Chrome.EXE", VolumeMode::kStep, 10, std::nullopt), IsOk());
  // The system sounds, Notepad and the inactive device keep their levels.
  EXPECT_THAT(desk.levels(),
              ElementsAre(ElementsAre(FloatEq(0.3f), FloatEq(0.4f), FloatEq(0.3f), FloatEq(0.6f)),
                          ElementsAre(FloatEq(0.7f)), ElementsAre(FloatEq(1.0f)), ElementsAre()));
  EXPECT_THAT(shown(), Optional(Shown{i18n::translate("overlay.app_volume",
                                                      {{"app", "Google Chrome"}, {"value", "30"}}),
                                      900ms}));
}

TEST(AdjustAppVolume, SetWritesEverySessionAndTheTargetNamesTheProgram) {
  AudioDesk desk;
  // No program is named, so it comes from the target's path. That path has no description set; the
  // notice still says "Google Chrome" because the name is that of the first matching session,
  // process 10.
  const TargetWindow target{.window_class = "Chrome_WidgetWin_1",
                            .program_path = "D:\\Portable\\CHROME.EXE",
                            .process_id = 11};
  EXPECT_THAT(adjust_app_volume(std::nullopt, VolumeMode::kSet, 45, target), IsOk());
  EXPECT_THAT(desk.levels()[0],
              ElementsAre(FloatEq(0.45f), FloatEq(0.4f), FloatEq(0.3f), FloatEq(0.45f)));
  EXPECT_THAT(desk.levels()[2], ElementsAre(FloatEq(0.45f)));
  // The first session's program has a description.
  EXPECT_THAT(shown(), Optional(Shown{i18n::translate("overlay.app_volume",
                                                      {{"app", "Google Chrome"}, {"value", "45"}}),
                                      900ms}));
}

// The first session's state is flipped and then written to all, instead of each being flipped
// alone. Process 12 starts muted and process 10 does not, so the first toggle leaves 12 muted and
// the second unmutes both.
TEST(AdjustAppVolume, ToggleFollowsTheFirstSession) {
  AudioDesk desk;
  EXPECT_THAT(adjust_app_volume("chrome.exe", VolumeMode::kToggleMute, 0, std::nullopt), IsOk());
  EXPECT_THAT(desk.mutes(0), ElementsAre(true, false, false, true));
  EXPECT_THAT(desk.mutes(2), ElementsAre(true));
  EXPECT_THAT(
      shown(),
      Optional(Shown{i18n::translate("overlay.app_muted", {{"app", "Google Chrome"}}), 900ms}));
  EXPECT_THAT(adjust_app_volume("chrome.exe", VolumeMode::kToggleMute, 0, std::nullopt), IsOk());
  EXPECT_THAT(desk.mutes(0), ElementsAre(false, false, false, false));
  EXPECT_THAT(desk.mutes(2), ElementsAre(false));
  EXPECT_THAT(
      shown(),
      Optional(Shown{i18n::translate("overlay.app_unmuted", {{"app", "Google Chrome"}}), 900ms}));
}

TEST(AdjustAppVolume, WithoutAProgramSaysSoAndTouchesNoDevice) {
  AudioDesk desk;
  const std::string missing(
      i18n::lookup_text("overlay.app_missing").value_or("overlay.app_missing"));
  // Three ways to have no program: no target, the desktop, which is turned down although it has a
  // path, and a target without a path.
  const std::optional<TargetWindow> targets[] = {
      std::nullopt,
      TargetWindow{.window_class = "Progman", .program_path = kChrome, .desktop = true},
      TargetWindow{.window_class = "Notepad", .program_path = std::nullopt, .process_id = 13},
  };
  for (const auto& target : targets) {
    EXPECT_THAT(adjust_app_volume(std::nullopt, VolumeMode::kStep, 10, target), IsOk());
    EXPECT_THAT(shown(), Optional(Shown{missing, 1500ms}));
  }
  EXPECT_EQ(desk.sim.audio_peak_users(), 0u);
  EXPECT_THAT(desk.levels()[0][0], FloatEq(0.2f));
}

TEST(AdjustAppVolume, NoLiveSessionSaysTheProgramIsSilent) {
  AudioDesk desk;
  auto endpoints = desk.sim.audio_endpoints();
  for (auto& e : endpoints) {
    for (auto& s : e.sessions) s.state = p::AudioSessionState::kExpired;
  }
  desk.sim.set_audio_endpoints(endpoints);
  EXPECT_THAT(adjust_app_volume(kChrome, VolumeMode::kStep, 10, std::nullopt), IsOk());
  EXPECT_THAT(
      shown(),
      Optional(Shown{i18n::translate("overlay.app_silent", {{"app", "Google Chrome"}}), 1500ms}));
  // Without ".exe" nothing matches; the name is shown as given.
  EXPECT_THAT(adjust_app_volume("Chrome", VolumeMode::kStep, 10, std::nullopt), IsOk());
  EXPECT_THAT(shown(),
              Optional(Shown{i18n::translate("overlay.app_silent", {{"app", "Chrome"}}), 1500ms}));
  // With no description found, the shown name drops the folder and the ".exe" ending, whatever its
  // case.
  EXPECT_THAT(adjust_app_volume("D:/Games/Game.EXE", VolumeMode::kStep, 10, std::nullopt), IsOk());
  EXPECT_THAT(shown(),
              Optional(Shown{i18n::translate("overlay.app_silent", {{"app", "Game"}}), 1500ms}));
}

TEST(AdjustAppVolume, UnreadableSessionsAreLeftOutAndOtherFailuresEndTheAction) {
  struct Case {
    const char* name;
    sim::Api api;
    std::uint32_t skip;
    VolumeMode mode;
    bool fails;
    std::vector<float> first_endpoint;  // afterwards
  };
  // A session that cannot be read is passed over and the rest are set, so only process 11 reaches
  // 0.6; an unreadable state alone does not drop it. When the second session list fails, even the
  // first device is untouched, so sessions are collected before any write. A failing second write
  // leaves the first in place: 0.6 stays beside 0.5. A step and a toggle serve where a read must
  // fail, as a set needs no earlier level.
  const Case cases[] = {
      {"session not handed out",
       sim::Api::kAudioSession,
       0,
       VolumeMode::kSet,
       false,
       {0.2f, 0.4f, 0.3f, 0.6f}},
      {"process id unreadable",
       sim::Api::kAudioSessionPid,
       0,
       VolumeMode::kSet,
       false,
       {0.2f, 0.4f, 0.3f, 0.6f}},
      {"no simple volume",
       sim::Api::kAudioSessionVolume,
       0,
       VolumeMode::kSet,
       false,
       {0.2f, 0.4f, 0.3f, 0.6f}},
      {"state unreadable keeps the session",
       sim::Api::kAudioSessionState,
       0,
       VolumeMode::kSet,
       false,
       {0.6f, 0.4f, 0.3f, 0.6f}},
      {"endpoints", sim::Api::kAudioEndpoints, 0, VolumeMode::kSet, true, {0.2f, 0.4f, 0.3f, 0.5f}},
      {"session enumerator",
       sim::Api::kAudioSessionList,
       1,
       VolumeMode::kSet,
       true,
       {0.2f, 0.4f, 0.3f, 0.5f}},
      {"enumerator", sim::Api::kAudioDevices, 0, VolumeMode::kSet, true, {0.2f, 0.4f, 0.3f, 0.5f}},
      {"level read",
       sim::Api::kAudioGetLevel,
       0,
       VolumeMode::kStep,
       true,
       {0.2f, 0.4f, 0.3f, 0.5f}},
      {"second write; the first stays",
       sim::Api::kAudioSetLevel,
       1,
       VolumeMode::kSet,
       true,
       {0.6f, 0.4f, 0.3f, 0.5f}},
      {"mute read",
       sim::Api::kAudioGetMute,
       0,
       VolumeMode::kToggleMute,
       true,
       {0.2f, 0.4f, 0.3f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioDesk desk;
    desk.sim.fail_next_code(c.api, p::kHresultFail, c.skip);
    const auto done = adjust_app_volume("chrome.exe", c.mode, 60, std::nullopt);
    if (c.fails) {
      EXPECT_THAT(done, ErrText("App volume failed: Unspecified error (HRESULT 0x80004005)"));
      EXPECT_EQ(shown(), std::nullopt);
    } else {
      EXPECT_THAT(done, IsOk());
      EXPECT_NE(shown(), std::nullopt);
    }
    std::vector<::testing::Matcher<float>> want;
    for (const float level : c.first_endpoint) want.push_back(FloatEq(level));
    EXPECT_THAT(desk.levels()[0], ::testing::ElementsAreArray(want));
  }
}

TEST(AdjustAppVolume, RunsWhenTheThreadIsInAnotherApartment) {
  AudioDesk desk;
  // This COM result means the thread already belongs to another kind of apartment. COM can still
  // be used, but such a call must not be balanced with an uninitialise; the desk's destructor
  // checks the count.
  desk.sim.fail_next_code(sim::Api::kCoInitialize, p::kHresultChangedMode);
  EXPECT_THAT(adjust_app_volume("chrome.exe", VolumeMode::kSet, 70, std::nullopt), IsOk());
  EXPECT_THAT(desk.levels()[2], ElementsAre(FloatEq(0.7f)));
}

TEST(AdjustMicVolume, TogglesSetsAndSaysWhenThereIsNoMicrophone) {
  AudioDesk desk;
  EXPECT_THAT(adjust_mic_volume(VolumeMode::kToggleMute, 0), IsOk());
  EXPECT_TRUE(desk.mic_muted());
  EXPECT_THAT(shown(),
              Optional(Shown{std::string(i18n::lookup_text("overlay.mic_muted").value()), 900ms}));
  EXPECT_THAT(adjust_mic_volume(VolumeMode::kSet, 40), IsOk());
  EXPECT_THAT(desk.mic_level(), FloatEq(0.4f));
  EXPECT_THAT(shown(),
              Optional(Shown{i18n::translate("overlay.mic_volume", {{"value", "40"}}), 900ms}));
  // 40 - 50 falls below zero and stops at 0.
  EXPECT_THAT(adjust_mic_volume(VolumeMode::kStep, -50), IsOk());
  EXPECT_THAT(desk.mic_level(), FloatEq(0.0f));
  EXPECT_THAT(shown(),
              Optional(Shown{i18n::translate("overlay.mic_volume", {{"value", "0"}}), 900ms}));

  desk.sim.fail_next_code(sim::Api::kAudioActivate, p::kHresultFail);
  EXPECT_THAT(adjust_mic_volume(VolumeMode::kStep, 5),
              ErrText("Microphone volume failed: Unspecified error (HRESULT 0x80004005)"));
  desk.sim.fail_next_code(sim::Api::kAudioDefaultEndpoint, p::kHresultFail);
  EXPECT_THAT(adjust_mic_volume(VolumeMode::kStep, 5), ErrText(HasSubstr("0x80004005")));
  EXPECT_EQ(shown(), std::nullopt);

  // Removes the microphone, which is the last endpoint. Its absence gives a log line and a notice
  // with an OK result, unlike the two failures above.
  auto endpoints = desk.sim.audio_endpoints();
  endpoints.pop_back();
  desk.sim.set_audio_endpoints(endpoints);
  LogCapture log;
  EXPECT_THAT(adjust_mic_volume(VolumeMode::kToggleMute, 0), IsOk());
  EXPECT_THAT(log.take(), HasSubstr("麦克风音量：没有默认录音设备"));
  EXPECT_THAT(
      shown(),
      Optional(Shown{std::string(i18n::lookup_text("overlay.mic_unavailable").value()), 1500ms}));
}

TEST(SetSystemVolume, SetsTheDefaultOutputSilently) {
  AudioDesk desk;
  struct Case {
    std::uint8_t percent;
    float want;
  };
  for (const Case c : {Case{100, 1.0f}, Case{30, 0.3f}, Case{150, 1.0f}, Case{0, 0.0f}}) {
    SCOPED_TRACE(c.percent);
    EXPECT_THAT(set_system_volume(c.percent), IsOk());
    EXPECT_THAT(desk.sim.audio_endpoints()[0].level, FloatEq(c.want));
  }
  EXPECT_EQ(shown(), std::nullopt);
  // Without an output device the call returns an error, where the microphone action gives a notice
  // and succeeds.
  desk.sim.set_audio_endpoints({});
  EXPECT_THAT(set_system_volume(50),
              ErrText("Set volume failed: Element not found. (HRESULT 0x80070490)"));
}

// The first device enumerator made waits at the gate until released; the
// gate notes which thread made each one.
class HeldGate {
 public:
  // The desk keeps a callback that points to this object, so the gate must stay in place until the
  // last audio call has ended.
  explicit HeldGate(sim::Desktop& desk) {
    desk.set_audio_gate([this] {
      std::unique_lock lock(mutex_);
      const bool first = entrants_.empty();
      entrants_.push_back(std::this_thread::get_id());
      changed_.notify_all();
      // Waiting gives up the mutex, so later entrants can be noted and pass while the first one is
      // held. The flag is set under the same mutex, so the wake-up cannot be missed.
      if (first) changed_.wait(lock, [this] { return released_; });
    });
  }
  bool wait_for_entrants(std::size_t n) {
    std::unique_lock lock(mutex_);
    // The limit turns an action that never arrives into a failed check instead of a test that
    // hangs.
    return changed_.wait_for(lock, 30s, [&] { return entrants_.size() >= n; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  std::vector<std::thread::id> entrants() {
    std::lock_guard lock(mutex_);
    return entrants_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread::id> entrants_;
  bool released_ = false;
};

// The first action is held inside the lock, so the microphone action waits outside and does not
// reach the gate, while the system volume does not take that lock. That gives two entrants while
// held and three after the release.
TEST(AudioLock, KeepsApplicationActionsApartButNotTheSystemVolume) {
  AudioDesk desk;
  HeldGate gate(desk.sim);
  std::thread first(
      [] { (void)adjust_app_volume("chrome.exe", VolumeMode::kStep, 5, std::nullopt); });
  const std::thread::id first_id = first.get_id();
  // The others may start only once the first is at the gate; otherwise one of them could arrive
  // first and be the one held.
  ASSERT_TRUE(gate.wait_for_entrants(1));
  std::thread second([] { (void)adjust_mic_volume(VolumeMode::kStep, 5); });
  // The system volume runs to its end while the first action is held.
  auto system = std::async(std::launch::async, [] { return set_system_volume(20); });
  const bool system_done = system.wait_for(30s) == std::future_status::ready;
  const auto held_entrants = gate.entrants();
  // Without this the joins would never return. It runs even when the system volume timed out, and
  // that result is checked afterwards.
  gate.release();
  first.join();
  second.join();
  EXPECT_TRUE(system_done);
  EXPECT_THAT(system.get(), IsOk());
  // Only the first action and the system volume got in while it was held.
  ASSERT_EQ(held_entrants.size(), 2u);
  EXPECT_EQ(held_entrants[0], first_id);
  EXPECT_EQ(gate.entrants().size(), 3u);
}

}  // namespace
}  // namespace tw::win
