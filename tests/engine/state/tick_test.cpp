#include "engine/state/tick.h"

#include <chrono>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/log/log.h"
#include "core/shell/notice/notice_queue.h"
#include "engine/state/label.h"
#include "engine/support/engine_rig.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace tw::engine {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;
using testing::EngineRig;

class TickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)notice_queue().take_newest();  // notices of earlier tests in this process
    ASSERT_TRUE(rig.build());
    rig.log->clear();
  }

  EngineRig rig;
};

TEST_F(TickTest, IdleTrimHappensOncePerIdlePeriod) {
  tw::testing::LogCapture cap;  // the process log is not started: lines go here
  rig->capture = Capture{};
  engine_tick(*rig);  // a capture marks activity
  rig->capture.reset();

  rig.clock.advance(3s);
  engine_tick(*rig);  // exactly 3 s: not yet
  EXPECT_EQ(rig.log->count("trim_working_set"), 0u);

  rig.clock.advance(500ms);
  engine_tick(*rig);
  rig.clock.advance(10s);
  engine_tick(*rig);
  EXPECT_EQ(rig.log->count("trim_working_set"), 1u);

  rig->capture = Capture{};  // another capture starts another idle period
  engine_tick(*rig);
  rig->capture.reset();
  rig.clock.advance(3500ms);
  engine_tick(*rig);
  EXPECT_EQ(rig.log->count("trim_working_set"), 2u);
  EXPECT_EQ(cap.take(), "[tracewhirl] 空闲，归还工作集\n[tracewhirl] 空闲，归还工作集\n");
}

TEST_F(TickTest, PendingLabelDeadlineHoldsTheTrimBack) {
  rig->capture = Capture{};
  engine_tick(*rig);
  rig->capture.reset();
  show_label_text(*rig, "label", "#FFFFFF", 10s);
  rig.clock.advance(4s);
  engine_tick(*rig);
  EXPECT_EQ(rig.log->count("trim_working_set"), 0u);
  EXPECT_TRUE(rig->last_activity);
}

TEST_F(TickTest, OnlyTheNewestNoticeIsShown) {
  queue_notice("first", 1000);
  queue_notice("second", 1000);
  queue_notice("third", 2500);
  rig.host->cursor = {300, 400};
  engine_tick(*rig);
  EXPECT_THAT(rig.log->calls(), ElementsAre("cursor_pos()", "hint_anchor(300,400)",
                                            "overlay1.show_label(third,300,360,#FFFFFFE6)"));
  EXPECT_FALSE(rig->label_text);  // a notice is not the engine's label text
  rig.log->clear();
  engine_tick(*rig);  // the queue is empty now
  EXPECT_THAT(rig.log->calls(), ::testing::IsEmpty());
}

TEST_F(TickTest, NoticeExpiresExactlyAtItsDuration) {
  queue_notice("n", 1234);
  engine_tick(*rig);
  rig.log->clear();
  rig.clock.advance(1233ms);
  engine_tick(*rig);
  EXPECT_EQ(rig.log->count("overlay1.hide_label"), 0u);
  rig.clock.advance(1ms);
  engine_tick(*rig);
  EXPECT_THAT(rig.log->calls(), ElementsAre("overlay1.hide_label()"));
  EXPECT_FALSE(rig->label_deadline);
}

TEST_F(TickTest, NoticeOverAGestureLabelExpiresBothTogether) {
  show_label_text(*rig, "复制", "#FFFFFF", 600ms);
  queue_notice("已暂停", 1500);
  engine_tick(*rig);
  rig.clock.advance(600ms);
  engine_tick(*rig);  // the gesture label's own deadline was replaced
  EXPECT_EQ(rig.log->count("overlay1.hide_label"), 0u);
  rig.clock.advance(900ms);
  engine_tick(*rig);
  EXPECT_EQ(rig.log->count("overlay1.hide_label"), 1u);
  EXPECT_FALSE(rig->label_text);
}

TEST_F(TickTest, LabelOfARunningCaptureOutlivesItsDeadline) {
  rig->capture = Capture{};
  show_label_text(*rig, "↑→", "#FFFFFF", 600ms);
  rig.clock.advance(700ms);
  engine_tick(*rig);
  EXPECT_EQ(rig.log->count("overlay1.hide_label"), 0u);
  EXPECT_EQ(rig->label_text, "↑→");
  EXPECT_FALSE(rig->label_deadline);

  // A capture that grew too long does not own its label any more.
  show_label_text(*rig, "too long", "#FFFFFF", 600ms);
  rig->capture->phase = CapturePhase::kTooLong;
  rig.clock.advance(700ms);
  engine_tick(*rig);
  EXPECT_EQ(rig.log->count("overlay1.hide_label"), 1u);
  EXPECT_FALSE(rig->label_text);
}

// In a child process: the process's log starts once and has no restart.
TEST(TickLogDeathTest, IdleLineReachesTheLogFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  tw::testing::TempDir dir;
  const auto path = dir / "tracewhirl.log";
  EXPECT_EXIT(
      {
        if (!init_log(path, [] { return std::string("T"); })) std::exit(2);
        EngineRig rig;
        if (!rig.build()) std::exit(3);
        rig->last_activity = rig.clock.steady_now();
        rig.clock.advance(3001ms);
        engine_tick(*rig);
        stop_log();
        std::exit(tw::testing::read_bytes(path) == "T 空闲，归还工作集\n" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tw::engine
