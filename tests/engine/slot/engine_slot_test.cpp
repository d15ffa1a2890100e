#include "engine/slot/engine_slot.h"

#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/thread/named_thread.h"
#include "engine/support/engine_rig.h"
#include "support/log_capture.h"

namespace tw::engine {
namespace {

using testing::EngineRig;
using testing::FakeOverlay;

// Each test runs on its own thread: the slot belongs to the thread.
template <typename Body>
void on_fresh_thread(Body body) {
  std::thread(body).join();
}

// The overlay of the rig's engine, for hooking its destruction.
FakeOverlay& overlay_of(EngineRig& rig) {
  return static_cast<FakeOverlay&>(*rig->overlay);
}

TEST(EngineSlot, NothingRunsWithoutAnEngine) {
  on_fresh_thread([] {
    bool ran = false;
    EXPECT_FALSE(with_engine([&](Engine&) { ran = true; }));
    EXPECT_EQ(with_engine([](Engine&) { return 1; }), std::nullopt);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(engine_paused_now());
  });
}

TEST(EngineSlot, RunsOneCallAtATime) {
  on_fresh_thread([] {
    EngineRig rig;
    ASSERT_TRUE(rig.build());
    install_engine(std::move(*rig.engine));

    std::optional<int> nested;
    bool nested_void = true;
    const auto outer = with_engine([&](Engine& engine) {
      nested = with_engine([](Engine&) { return 2; });
      nested_void = with_engine([](Engine&) {});
      EXPECT_FALSE(engine_paused_now());  // taken: read as not paused
      return engine.monitors.size();
    });
    EXPECT_EQ(outer, 1u);
    EXPECT_EQ(nested, std::nullopt);
    EXPECT_FALSE(nested_void);
  });
}

TEST(EngineSlot, SlotIsFreeAgainAfterAFailedCall) {
  on_fresh_thread([] {
    EngineRig rig;
    ASSERT_TRUE(rig.build());
    install_engine(std::move(*rig.engine));
    EXPECT_THROW(with_engine([](Engine&) -> int { throw std::runtime_error("failed"); }),
                 std::runtime_error);
    const auto result =
        with_engine([](Engine&) -> Result<int> { return fail(ErrorCode::kIo, "failed"); });
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->has_value());
    EXPECT_TRUE(with_engine([](Engine&) {}));
  });
}

TEST(EngineSlot, SecondInstallDestroysTheFirstBeforeStoring) {
  on_fresh_thread([] {
    EngineRig first;
    ASSERT_TRUE(first.build());
    std::optional<bool> reached_during_destroy;
    overlay_of(first).on_destroy = [&] { reached_during_destroy = with_engine([](Engine&) {}); };
    install_engine(std::move(*first.engine));
    first.engine.reset();  // the moved-from shell

    EngineRig second;
    ASSERT_TRUE(second.build());
    second->paused = true;
    install_engine(std::move(*second.engine));
    EXPECT_EQ(first.log->count("overlay1.destroyed"), 1u);
    EXPECT_EQ(reached_during_destroy, false);  // the slot was taken meanwhile
    EXPECT_TRUE(engine_paused_now());          // the second one is in place
  });
}

TEST(EngineSlot, InstallInsideAnEngineCallEndsTheThread) {
  tw::testing::LogCapture cap;
  std::shared_ptr<testing::CallLog> log;
  auto thread = spawn_named_thread("tracewhirl-engine", [&] {
    EngineRig rig;
    ASSERT_TRUE(rig.build());
    install_engine(std::move(*rig.engine));
    EngineRig intruder;
    ASSERT_TRUE(intruder.build());
    log = intruder.log;
    with_engine([&](Engine&) { install_engine(std::move(*intruder.engine)); });
    ADD_FAILURE() << "the thread went on";
  });
  ASSERT_TRUE(thread);
  thread->join();
  const std::string out = cap.take();
  EXPECT_THAT(out,
              ::testing::HasSubstr("线程 tracewhirl-engine 因异常结束: install_engine inside"));
  ASSERT_TRUE(log);
  EXPECT_EQ(log->count("overlay1.destroyed"), 1u);  // the given engine was destroyed
}

TEST(EngineSlot, ThreadExitDestroysTheEngine) {
  EngineRig rig;
  ASSERT_TRUE(rig.build());
  std::optional<bool> reached_during_exit;
  overlay_of(rig).on_destroy = [&] { reached_during_exit = with_engine([](Engine&) {}); };
  on_fresh_thread([&] { install_engine(std::move(*rig.engine)); });
  EXPECT_EQ(rig.log->count("overlay1.destroyed"), 1u);
  EXPECT_EQ(reached_during_exit, false);
}

}  // namespace
}  // namespace tw::engine
