#include "win/recorder/recorder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/keys/virtual_keys.h"
#include "support/log_capture.h"

namespace tw::win {
namespace {

using ::testing::HasSubstr;
using V = RecordVerdict;

constexpr std::uint32_t kLCtrl = 162;
constexpr std::uint32_t kLShift = 160;
constexpr std::uint32_t kK = 0x4B;

// A recorder over injected key state and ticks, starting at `start`.
class Recorder : public ::testing::Test {
 protected:
  void begin(std::uint32_t start = 1000) {
    tick_ = start;
    recorder_.start_recording();
  }
  // Key events at the current tick.
  V down(std::uint32_t vk, bool extended = false) {
    return recorder_.record_key(vk, true, extended);
  }
  V up(std::uint32_t vk) { return recorder_.record_key(vk, false, false); }
  std::vector<std::uint64_t> fetch_all() {
    std::vector<std::uint64_t> out;
    while (const std::uint64_t p = recorder_.fetch_packet()) out.push_back(p);
    return out;
  }

  std::array<bool, 256> keys_{};
  std::uint32_t tick_ = 0;
  ShortcutRecorder recorder_{[this](std::uint32_t vk) { return keys_[vk & 0xFF]; },
                             [this] { return tick_; }};
};

TEST_F(Recorder, ModifiersColourTheKeyThatFollowsThemAndGiveNoPacketOfTheirOwn) {
  begin();
  EXPECT_EQ(down(kLCtrl), V::kSwallow);
  EXPECT_EQ(down(kLShift), V::kSwallow);
  EXPECT_EQ(down(kK), V::kSwallow);
  EXPECT_EQ(up(kK), V::kSwallow);
  EXPECT_EQ(up(kLShift), V::kSwallow);
  EXPECT_EQ(up(kLCtrl), V::kSwallow);
  EXPECT_EQ(fetch_all(), std::vector<std::uint64_t>{0x10A4B});
  // An arrow key arrives extended; Win and Alt from the key state at the start.
  keys_[91] = keys_[18] = true;
  begin();
  EXPECT_EQ(down(vk::kLeft, true), V::kSwallow);
  EXPECT_EQ(recorder_.fetch_packet(), 0x11525u);
}

TEST_F(Recorder, ARepeatedKeyGivesAPacketPerRepeatUntilTheQueueIsFull) {
  begin();
  for (int i = 0; i < 40; ++i) EXPECT_EQ(down(kK), V::kSwallow) << i;
  EXPECT_EQ(up(kK), V::kSwallow);
  const auto packets = fetch_all();
  EXPECT_EQ(packets, std::vector<std::uint64_t>(32, 0x1004B));
  // Fetching made room again.
  EXPECT_EQ(down(kK), V::kSwallow);
  EXPECT_EQ(recorder_.fetch_packet(), 0x1004Bu);
}

TEST_F(Recorder, NotRecordingLeavesEveryKeyToTheEngine) {
  EXPECT_EQ(down(kK), V::kNotMine);
  EXPECT_EQ(recorder_.fetch_packet(), 0u);
  begin();
  EXPECT_EQ(up(kK), V::kNotMine);  // a key-up it never took
  EXPECT_TRUE(recorder_.recording());
}

TEST_F(Recorder, StoppingWithAKeyHeldWaitsForItsRelease) {
  begin();
  tw::testing::LogCapture cap;
  EXPECT_EQ(down(kLCtrl), V::kSwallow);
  recorder_.stop_recording();
  EXPECT_TRUE(recorder_.recording());
  EXPECT_EQ(down(kK), V::kPassOn);       // no new keys while winding down
  EXPECT_EQ(down(kLCtrl), V::kSwallow);  // the held one repeats
  EXPECT_EQ(up(kLCtrl), V::kSwallow);
  EXPECT_FALSE(recorder_.recording());
  EXPECT_EQ(up(kK), V::kNotMine);
  EXPECT_THAT(cap.take(), HasSubstr("录制快捷键：结束（收到 1 次按下，录到 0 组）"));

  begin();
  recorder_.stop_recording();  // nothing held: ends at once
  EXPECT_FALSE(recorder_.recording());
}

// The 2 s and 3 s rules, the second time across the tick count's wrap.
TEST_F(Recorder, ASettingsProgramThatStopsFetchingLosesTheKeyboard) {
  for (std::uint32_t start : {1000u, 0xFFFFFC00u}) {
    begin(start);
    EXPECT_EQ(down(kK), V::kSwallow);
    tick_ = start + 2000;
    EXPECT_EQ(down(kK), V::kSwallow);  // just in time
    tw::testing::LogCapture cap;
    tick_ = start + 2001;
    EXPECT_EQ(down(kK), V::kSwallow);  // held, so still taken, but not recorded
    EXPECT_EQ(down(0x41), V::kPassOn);
    EXPECT_THAT(cap.take(), HasSubstr("设置窗口超过 2s 没来取按键"));
    tick_ = start + 2001 + 3000;
    EXPECT_EQ(down(0x41), V::kPassOn);
    EXPECT_TRUE(recorder_.recording());
    tw::testing::LogCapture end;
    tick_ = start + 2001 + 3001;
    EXPECT_EQ(down(0x41), V::kNotMine);
    EXPECT_FALSE(recorder_.recording());
    EXPECT_THAT(end.take(), HasSubstr("等按键松开超时，结束（收到 2 次按下，录到 2 组）"));
  }
}

TEST_F(Recorder, AFetchKeepsTheRecordingAliveAndANewStartReplacesIt) {
  begin(0xFFFFFF00u);
  for (int i = 0; i < 5; ++i) {
    tick_ += 1500;
    // Each fetch takes the packet of the key before it.
    EXPECT_EQ(recorder_.fetch_packet(), i == 0 ? 0u : 0x1004Bu);
    EXPECT_EQ(down(kK), V::kSwallow) << i;
    EXPECT_EQ(up(kK), V::kSwallow);
  }
  recorder_.start_recording();
  EXPECT_EQ(recorder_.fetch_packet(), 0u);  // the unfetched packets are gone
}

}  // namespace
}  // namespace tw::win
