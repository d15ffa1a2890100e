/*
 * Drives hooks, input injection and message delivery on a simulated desktop. Physical input comes
 * from the desktop object's own calls, whose result tells whether the hooks let the event pass,
 * while injected input goes through send_input. Hook procedures record what they see, and the
 * cases compare that with the key state, the messages delivered and the desktop's logs. Most cases
 * run on the test thread alone; the injection case installs its hooks on a second thread that
 * pumps messages, and two others send from several threads at once.
 */
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/message/message.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using ::testing::ElementsAre;
using tw::testing::HasCode;
using tw::testing::IsOk;

// Sent as extra_info, so a case can recognise its own input when it comes back through a hook or
// see that the tag was lost.
constexpr std::uint64_t kMarker = 0x54575F574849524CULL;

// Filled by value inside a hook procedure, together with the message number from wParam, so that
// the checks can run after the procedure has returned.
struct SeenMouse {
  std::uint32_t message;
  PointI pt;
  std::uint32_t mouse_data;
  std::uint32_t flags;
  std::uint64_t extra;
};

TEST(Hooks, ChainRunsNewestFirstAndASwallowStopsIt) {
  sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  const Window target = sim.add_window({.class_name = "App", .pid = 5, .rect = {0, 0, 1920, 1080}});
  std::vector<std::string> order;
  bool swallow_right = false;
  // Both procedures log their name before passing the event on, so the list shows the calling
  // order and where the chain stopped.
  auto older = set_hook(HookKind::kMouse, [&](int code, WParam wp, LParam lp) {
    order.push_back("older");
    return call_next_hook(code, wp, lp);
  });
  auto newer = set_hook(HookKind::kMouse, [&](int code, WParam wp, LParam lp) {
    order.push_back("newer");
    // A nonzero result without calling the next hook swallows the event, so the older procedure
    // does not run.
    if (swallow_right && wp == kWmRButtonDown) return LResult{1};
    return call_next_hook(code, wp, lp);
  });
  ASSERT_THAT(older, IsOk());
  ASSERT_THAT(newer, IsOk());

  EXPECT_TRUE(sim.mouse_move({640, 360}));
  EXPECT_EQ(cursor_pos(), (PointI{640, 360}));
  EXPECT_THAT(order, ElementsAre("newer", "older"));

  order.clear();
  swallow_right = true;
  EXPECT_FALSE(sim.mouse_button(sim::Button::kRight, true));
  EXPECT_THAT(order, ElementsAre("newer"));
  EXPECT_FALSE(key_down(0x02));  // a swallowed press never reaches the key state

  EXPECT_TRUE(unhook(*newer));
  // The handle was spent by the first call, so a second unhook reports false.
  EXPECT_FALSE(unhook(*newer));
  EXPECT_TRUE(sim.mouse_button(sim::Button::kRight, true));
  EXPECT_TRUE(key_down(0x02));

  const auto deliveries = sim.logs().deliveries;
  // Three events were made but two arrive: the move and the second press. The swallowed press
  // leaves no delivery.
  ASSERT_EQ(deliveries.size(), 2u);
  EXPECT_EQ(deliveries[0].message, kWmMouseMove);
  EXPECT_EQ(deliveries[1].message, kWmRButtonDown);
  EXPECT_EQ(deliveries[1].window, target);
}

// The tick starts at 1000 and advances by 50, so the key is stamped 1050 although the hook was
// never called. Dropping hooks must not hold up the input itself, which still reaches the key
// state.
TEST(Hooks, PhysicalInputStampsTheTickEvenWhenHooksAreDropped) {
  sim::Desktop sim;
  sim.set_tick(1000);
  int calls = 0;
  ASSERT_THAT(set_hook(HookKind::kKeyboard,
                       [&](int, WParam, LParam) {
                         ++calls;
                         return LResult{0};
                       }),
              IsOk());
  sim.set_switches({.drop_hooks = true});
  ASSERT_THAT(sim.advance(50), IsOk());
  EXPECT_TRUE(sim.key(0x41, true));
  EXPECT_EQ(calls, 0);
  EXPECT_THAT(last_input_tick(), tw::testing::IsOkAnd(1050u));
  EXPECT_TRUE(key_down(0x41));
  // Arms a failure for the next query of the last input, which must then give no value and not an
  // old tick.
  sim.fail_next(sim::Api::kLastInputInfo, Error(ErrorCode::kIo, "no"));
  EXPECT_FALSE(last_input_tick().has_value());
}

TEST(Hooks, PlayersMapToHookData) {
  sim::Desktop sim;
  std::vector<SeenMouse> seen;
  std::vector<KeyHookData> keys;
  ASSERT_THAT(set_hook(HookKind::kMouse,
                       [&](int, WParam wp, LParam lp) {
                         const auto* d = reinterpret_cast<const MouseHookData*>(lp);
                         seen.push_back({static_cast<std::uint32_t>(wp), d->pt, d->mouse_data,
                                         d->flags, d->extra_info});
                         return LResult{0};
                       }),
              IsOk());
  ASSERT_THAT(set_hook(HookKind::kKeyboard,
                       [&](int, WParam wp, LParam lp) {
                         // Copied before it is changed, because the desktop's own data is const
                         // here.
                         auto d = *reinterpret_cast<const KeyHookData*>(lp);
                         d.time = static_cast<std::uint32_t>(wp);  // keep the message alongside
                         keys.push_back(d);
                         return LResult{0};
                       }),
              IsOk());
  sim.set_cursor({10, 20});
  EXPECT_TRUE(sim.wheel(-120));
  EXPECT_TRUE(sim.wheel(120, true));
  EXPECT_TRUE(sim.mouse_button(sim::Button::kX2, true));
  EXPECT_TRUE(sim.key(0xA4, true, 0x38));
  EXPECT_TRUE(sim.key(0x2E, true, 0x53, true));
  // Placing the cursor raises no hook event: the three entries are the two wheel turns and the
  // button.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].message, kWmMouseWheel);
  // The wheel step sits in the high 16 bits as a signed number: -120 is 0xFF88, which gives
  // 0xFF880000.
  EXPECT_EQ(seen[0].mouse_data, 0xFF880000u);
  EXPECT_EQ(seen[0].pt, (PointI{10, 20}));
  EXPECT_EQ(seen[1].message, kWmMouseHWheel);
  // For the extra buttons the high half names the button, here 2 for kX2.
  EXPECT_EQ(seen[2].mouse_data >> 16, 2u);
  EXPECT_EQ(seen[2].flags, 0u);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].time, kWmSysKeyDown);  // Alt down makes system keys
  EXPECT_EQ(keys[0].scan, 0x38u);
  // The first key is still held, so the second press is a system key as well.
  EXPECT_EQ(keys[1].time, kWmSysKeyDown);
  EXPECT_EQ(keys[1].flags & kKeyHookExtended, kKeyHookExtended);
}

// The engine thread: installs the hook and pumps until quit.
class HookThread {
 public:
  // The hooks are installed on the thread that pumps, and the constructor waits until that is
  // done. Input sent right after construction therefore meets both hooks.
  explicit HookThread(HookProc proc) {
    thread_ = std::thread([this, proc] {
      (void)set_hook(HookKind::kMouse, proc);
      (void)set_hook(HookKind::kKeyboard, proc);
      tid_ = current_thread_id();
      ready_ = true;
      Message m;
      while (get_message(m)) dispatch_message(m);
    });
    while (!ready_) std::this_thread::yield();
  }
  // The order matters: quit_ must be set before the wheel input is sent, so that the procedure
  // sees it and posts the quit message on its own thread, ending the pump. A procedure that does
  // not check quit_ would leave the join waiting forever.
  ~HookThread() {
    quit_ = true;
    // Any input wakes the pump; the procedure sees quit_ and posts the quit.
    (void)send_input(MouseInput{.flags = kMouseEventWheel});
    thread_.join();
  }
  // Shared by all instances and left true by the destructor, so a case must reset it before it
  // builds a HookThread.
  static inline std::atomic<bool> quit_ = false;

 private:
  // Written on the hook thread and polled by the constructor, hence atomic.
  std::atomic<bool> ready_ = false;
  std::uint32_t tid_ = 0;
  std::thread thread_;
};

TEST(Hooks, InjectedInputComesBackAsynchronouslyWithFlagAndExtraInfo) {
  sim::Desktop sim;
  sim.set_cursor({100, 100});
  std::mutex m;
  std::vector<SeenMouse> seen;
  std::vector<KeyHookData> keys;
  HookThread::quit_ = false;
  {
    HookThread t([&](int, WParam wp, LParam lp) {
      // Checked before the lock is taken, and the wake-up wheel is not recorded, so it cannot
      // disturb the lists.
      if (HookThread::quit_) {
        post_quit_message(0);
        return LResult{0};
      }
      std::lock_guard l(m);
      if (wp == kWmKeyDown || wp == kWmKeyUp) {
        keys.push_back(*reinterpret_cast<const KeyHookData*>(lp));
      } else {
        const auto* d = reinterpret_cast<const MouseHookData*>(lp);
        seen.push_back(
            {static_cast<std::uint32_t>(wp), d->pt, d->mouse_data, d->flags, d->extra_info});
      }
      return LResult{0};
    });
    // The hook thread also sees a physical move, on its own thread.
    EXPECT_TRUE(sim.mouse_move({110, 100}));
    ASSERT_THAT(send_input(KeyInput{.vk = 0x11, .extra_info = kMarker}), IsOk());
    // One record with both the move and the wheel flag comes back as two hook events, first the
    // move, then the wheel. The move is relative: 110 + 5 = 115.
    ASSERT_THAT(send_input(MouseInput{.dx = 5,
                                      .dy = 0,
                                      .mouse_data = -120,
                                      .flags = 0x0001 | kMouseEventWheel,
                                      .extra_info = kMarker}),
                IsOk());
    // The checks below rely on the hook thread having dealt with the injected input once this
    // returns.
    ASSERT_THAT(sim.advance(0), IsOk());
    EXPECT_TRUE(key_down(0x11));  // once the hooks let it through
    // Declared after the hook thread object, so the lock is released before that object's
    // destructor joins the thread.
    std::lock_guard l(m);
    // One physical move plus the two events of the mouse record. The physical one carries no
    // injected flag, which sets it apart.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].flags, 0u);
    EXPECT_EQ(seen[1].message, kWmMouseMove);
    EXPECT_EQ(seen[1].pt, (PointI{115, 100}));
    EXPECT_EQ(seen[1].flags, kMouseHookInjected);
    EXPECT_EQ(seen[1].extra, kMarker);
    EXPECT_EQ(seen[2].message, kWmMouseWheel);
    // Narrowing to 16 signed bits brings back the negative step.
    EXPECT_EQ(static_cast<std::int16_t>(seen[2].mouse_data >> 16), -120);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].flags, kKeyHookInjected);
    EXPECT_EQ(keys[0].extra_info, kMarker);
  }
  const auto injected = sim.logs().injected;
  // Read after the block has ended, so the log also holds the wheel input sent by the destructor:
  // key, mouse, wheel.
  ASSERT_EQ(injected.size(), 3u);
  EXPECT_EQ(injected[0].call, 1u);
  EXPECT_TRUE(std::holds_alternative<KeyInput>(injected[0].input));
}

// The hook sees the key twice, first with the marker and then with 0, because the simulated tool
// swallows nothing but sends the input again without the tag. Code that knows its own input by the
// tag would take the second for foreign input.
TEST(Hooks, AForeignToolResendsMarkedInputUnmarked) {
  sim::Desktop sim;
  std::vector<std::uint64_t> extras;
  ASSERT_THAT(set_hook(HookKind::kKeyboard,
                       [&](int, WParam, LParam lp) {
                         extras.push_back(reinterpret_cast<const KeyHookData*>(lp)->extra_info);
                         return LResult{0};
                       }),
              IsOk());
  sim.set_switches({.foreign_resend_unmarked = true});
  ASSERT_THAT(send_input(KeyInput{.vk = 0x41, .extra_info = kMarker}), IsOk());
  Message msg;
  // The hook belongs to this thread, so the injected events reach it only while the thread pumps;
  // the messages themselves are not needed.
  while (peek_message(msg)) {
  }
  EXPECT_THAT(extras, ElementsAre(kMarker, 0u));
}

// Four threads send 200 single records each, 800 in all. The threads may interleave freely, but no
// record may be lost, mixed or moved ahead of an earlier one of its own thread.
TEST(Hooks, ConcurrentSendInputKeepsRecordsWhole) {
  sim::Desktop sim;
  constexpr int kPerThread = 200;
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t) {
    senders.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i) {
        (void)send_input(KeyInput{.vk = static_cast<std::uint16_t>(0x41 + t),
                                  .scan = static_cast<std::uint16_t>(i),
                                  .extra_info = kMarker});
      }
    });
  }
  for (auto& s : senders) s.join();
  const auto injected = sim.logs().injected;
  ASSERT_EQ(injected.size(), 4u * kPerThread);
  std::array<int, 4> next{};
  for (std::size_t i = 0; i < injected.size(); ++i) {
    // Calls are numbered from 1 and each held one record, so record i belongs to call i + 1.
    EXPECT_EQ(injected[i].call, i + 1);
    const auto& k = std::get<KeyInput>(injected[i].input);
    // The key code names the sender: 0x41 is thread 0 and 0x44 is thread 3.
    const int t = k.vk - 0x41;
    EXPECT_EQ(k.scan, next[t]++);  // each thread's records in its own order
  }
  sim.fail_next(sim::Api::kSendInput, Error(ErrorCode::kIo, "blocked"));
  EXPECT_FALSE(send_input(KeyInput{.vk = 0x41}).has_value());
}

// Two threads send five series of 50 records each, 500 in all. For record 137 the series starts at
// 100, so its scan must be 37 and its call number 3.
TEST(Hooks, ASeriesGoesInUnbrokenOrCutWhereTheSystemBlocksIt) {
  sim::Desktop sim;
  constexpr std::uint16_t kPerCall = 50;
  std::vector<std::thread> senders;
  for (std::uint16_t t = 0; t < 2; ++t) {
    senders.emplace_back([t] {
      std::vector<InputRecord> series;
      for (std::uint16_t i = 0; i < kPerCall; ++i) {
        series.emplace_back(KeyInput{.vk = static_cast<std::uint16_t>(0x41 + t), .scan = i});
      }
      for (int round = 0; round < 5; ++round) {
        EXPECT_THAT(send_input(series), tw::testing::IsOkAnd(kPerCall));
      }
    });
  }
  for (auto& s : senders) s.join();
  const auto injected = sim.logs().injected;
  ASSERT_EQ(injected.size(), 2u * 5 * kPerCall);
  for (std::size_t i = 0; i < injected.size(); ++i) {
    // Each call's records lie together, in order, under one call number.
    const auto& first = std::get<KeyInput>(injected[i - i % kPerCall].input);
    const auto& k = std::get<KeyInput>(injected[i].input);
    EXPECT_EQ(k.vk, first.vk);
    EXPECT_EQ(k.scan, i % kPerCall);
    EXPECT_EQ(injected[i].call, i / kPerCall + 1);
  }

  sim.clear_logs();
  // With room for one record, the call succeeds and returns 1, so a caller must compare the count
  // with what it sent.
  sim.set_switches({.insert_only = 1});
  const std::vector<InputRecord> two = {KeyInput{.vk = 0x10}, KeyInput{.vk = 0x44}};
  EXPECT_THAT(send_input(two), tw::testing::IsOkAnd(1u));
  EXPECT_TRUE(key_down(0x10));
  EXPECT_FALSE(key_down(0x44));  // dropped, never inserted
  sim.set_switches({.insert_only = 0});
  // When nothing at all goes in, the result is an error and not a count of 0.
  EXPECT_THAT(send_input(KeyInput{.vk = 0x42}), HasCode(ErrorCode::kIo));
  // The log was cleared before the cut series, so its one entry is the record that got through.
  ASSERT_EQ(sim.logs().injected.size(), 1u);
}

TEST(Hooks, PassedClicksReachTheWindowUnderThePointOrTheCapture) {
  sim::Desktop sim;
  std::vector<Message> got;
  auto own = create_window({.class_name = "Own", .rect = {0, 0, 100, 100}, .visible = true});
  ASSERT_THAT(own, IsOk());
  const Window other =
      sim.add_window({.class_name = "Other", .pid = 3, .rect = {200, 200, 400, 400}});
  sim.set_cursor({10, 20});
  EXPECT_TRUE(sim.mouse_button(sim::Button::kLeft, true));
  Message m;
  ASSERT_TRUE(peek_message(m));
  EXPECT_EQ(m.message, kWmLButtonDown);
  // The position is packed with y in the high half and x in the low half. The window starts at
  // 0,0, so the cursor at 10,20 needs no shift.
  EXPECT_EQ(m.lparam, (20 << 16) | 10);
  EXPECT_TRUE(sim.mouse_move({250, 250}));
  set_capture(*own);
  // The point still lies over the other window, but the capture sends the move to the window that
  // holds it.
  EXPECT_TRUE(sim.mouse_move({260, 250}));
  const auto deliveries = sim.logs().deliveries;
  ASSERT_EQ(deliveries.size(), 3u);
  EXPECT_EQ(deliveries[1].window, other);
  EXPECT_EQ(deliveries[2].window, *own);
}

// The limit is 300 ms and counts as exceeded when reached. At 299 the press is swallowed, the move
// calls the procedure again and unhooking works; at 300 the press passes, the procedure has run
// once and its handle is already dead.
TEST(Hooks, AProcedurePastTheTimeOutIsSkippedAndSilentlyRemoved) {
  for (const std::uint32_t ms : {299u, 300u}) {
    SCOPED_TRACE(ms);
    sim::Desktop sim;
    int calls = 0;
    // Swallows every press, taking `ms` of desktop time over it.
    auto hook = set_hook(HookKind::kMouse, [&](int code, WParam wp, LParam lp) {
      ++calls;
      if (wp != kWmRButtonDown) return call_next_hook(code, wp, lp);
      EXPECT_THAT(sim.advance(ms), IsOk());
      return LResult{1};
    });
    ASSERT_THAT(hook, IsOk());
    const bool late = ms >= 300;
    // Too late, the verdict is ignored: the press goes on as passed.
    EXPECT_EQ(sim.mouse_button(sim::Button::kRight, true), late);
    EXPECT_TRUE(sim.mouse_move({3, 4}));
    EXPECT_EQ(calls, late ? 1 : 2);
    // Removed without notice: unhooking finds nothing.
    EXPECT_EQ(unhook(*hook), !late);
  }
}

TEST(Hooks, AHeldEventIsDeliveredReentrantlyByTheNextQueryInsideAHook) {
  sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  std::vector<std::string> seen;
  auto hook = set_hook(HookKind::kMouse, [&](int code, WParam wp, LParam lp) {
    // Logging on entry and on exit shows nesting: an event delivered inside another has both its
    // lines between the outer pair.
    seen.push_back(fmt::format("{:x} in", wp));
    // A query the engine's host would make while handling the move.
    if (wp == kWmMouseMove) (void)window_from_point({1, 1});
    seen.push_back(fmt::format("{:x} out", wp));
    return wp == kWmRButtonDown ? LResult{1} : call_next_hook(code, wp, lp);
  });
  ASSERT_THAT(hook, IsOk());
  sim.hold_reentrant_button(sim::Button::kRight, true);
  // Outside a hook procedure a query does not deliver it.
  (void)window_from_point({1, 1});
  (void)cursor_pos();
  EXPECT_EQ(sim.reentrant_verdict(), std::nullopt);
  EXPECT_TRUE(seen.empty());

  EXPECT_TRUE(sim.mouse_move({5, 5}));
  // 200 is the move and 204 the right press, in hex. The press runs wholly inside the move's
  // procedure, at the window query, so a hook procedure must be ready to be entered again before
  // it has finished.
  EXPECT_THAT(seen, ElementsAre("200 in", "204 in", "204 out", "200 out"));
  // False because the procedure swallowed the nested press; the move around it still passed.
  EXPECT_EQ(sim.reentrant_verdict(), false);
  // Delivered once: the next move runs alone.
  seen.clear();
  EXPECT_TRUE(sim.mouse_move({6, 6}));
  EXPECT_THAT(seen, ElementsAre("200 in", "200 out"));
  EXPECT_TRUE(unhook(*hook));
}

}  // namespace
}  // namespace tw::platform
