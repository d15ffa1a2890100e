/*
 * Drives message queues, cross-thread sends, timers, waits and the desktop clock on a simulated
 * desktop whose time moves when a test advances it. Threads that wait inside the platform count as
 * blocked; tests call sim.wait_blocked to reach that known state before they advance time or post,
 * which keeps the results exact without real delays. Pumper supplies a second thread with a window
 * and a message loop. The last tests let the desktop follow the system's time, after which
 * advancing by hand is refused.
 */
#include "platform/message/message.h"

#include <atomic>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/keys/virtual_keys.h"
#include "platform/clock/desktop_clock.h"
#include "platform/input/input.h"
#include "platform/keyboard/layout.h"
#include "platform/session/session.h"
#include "platform/sim/desktop.h"
#include "platform/ui_settings/ui_settings.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::HasCode;
using tw::testing::IsOk;
using tw::testing::IsOkAnd;

TEST(MessageQueue, PostsComeOutInOrderAndSameThreadSendCallsTheProcedure) {
  sim::Desktop sim;
  std::vector<std::uint32_t> seen;
  auto w = create_window(
      {.class_name = "W", .proc = [&](Window self, std::uint32_t m, WParam wp, LParam lp) {
         // Lower message numbers belong to the system, such as those sent while the window is
         // created. They must reach the default procedure and stay out of seen.
         if (m < kWmApp) return default_window_proc(self, m, wp, lp);
         seen.push_back(m);
         return LResult{m == kWmApp + 1 ? 42 : 0};
       }});
  ASSERT_THAT(w, IsOk());
  // A send on the window's own thread runs the procedure directly and returns its result. No
  // pumping is needed, so this message comes first in seen.
  EXPECT_EQ(send_message(*w, kWmApp + 1, 0, 0), 42);
  ASSERT_THAT(post_message(*w, kWmApp + 2, 5, 6), IsOk());
  ASSERT_THAT(post_message(*w, kWmApp + 3, 0, 0), IsOk());
  post_quit_message(3);
  Message m;
  ASSERT_TRUE(get_message(m));
  EXPECT_EQ(m.message, kWmApp + 2);
  EXPECT_EQ(m.wparam, 5u);
  dispatch_message(m);
  ASSERT_TRUE(get_message(m));
  dispatch_message(m);
  // The quit comes out after the messages posted before it. get_message then returns false but
  // still fills m, with the exit code 3 in wparam.
  EXPECT_FALSE(get_message(m));
  EXPECT_EQ(m.wparam, 3u);
  EXPECT_THAT(seen, ::testing::ElementsAre(kWmApp + 1, kWmApp + 2, kWmApp + 3));
}

TEST(MessageQueue, AQuitPostedToAWindowEndsTheLoop) {
  sim::Desktop sim;
  auto w = create_window({.class_name = "W"});
  ASSERT_THAT(w, IsOk());
  ASSERT_THAT(post_message(*w, kWmApp, 0, 0), IsOk());
  ASSERT_THAT(post_message(*w, kWmQuit, 7, 0), IsOk());
  Message m;
  ASSERT_TRUE(get_message(m));
  EXPECT_EQ(m.message, kWmApp);
  // get_message judges by the message itself: a kWmQuit that was posted to a window ends the loop
  // just as post_quit_message does, and wparam 7 is kept.
  EXPECT_FALSE(get_message(m));
  EXPECT_EQ(m.message, kWmQuit);
  EXPECT_EQ(m.wparam, 7u);
}

// Translates a key-down of each key in turn: the characters they queued,
// '?' for a key that queued none.
std::u16string translated(Window w, std::initializer_list<std::uint32_t> keys) {
  std::u16string out;
  for (const std::uint32_t key : keys) {
    // The last value is lparam, here a repeat count of 1.
    const bool queued = translate_message({w, kWmKeyDown, key, 1});
    bool any = false;
    Message m;
    // The queue is emptied after each key, so a character found here belongs to that key and not
    // to an earlier one.
    while (peek_message(m)) {
      if (m.message != kWmChar) continue;
      out.push_back(static_cast<char16_t>(m.wparam));
      any = true;
    }
    // translate_message has to report true exactly when a character was queued; a dead key queues
    // none and must give false.
    EXPECT_EQ(queued, any) << key;
    if (!any) out.push_back(u'?');
  }
  return out;
}

TEST(MessageQueue, TranslatingAKeyDownTypesInTheThreadsLayoutWithShiftAndCapsLock) {
  sim::Desktop sim;
  auto w = create_window({.class_name = "W"});
  ASSERT_THAT(w, IsOk());
  Message m;
  // Empties the queue of whatever creating the window left in it.
  while (peek_message(m)) {
  }
  EXPECT_EQ(translated(*w, {vk::kA, vk::k0 + 1, vk::kOem1, vk::kReturn}), u"a1;\r");
  // Setting just the right Shift key must count as Shift for the translation.
  sim.set_key(vk::kRShift, true);
  EXPECT_EQ(translated(*w, {vk::kA, vk::k0 + 1, vk::kOem1}), u"A!:");
  sim.set_key(vk::kRShift, false);

  // Caps Lock toggles through a full press, down and up. Setting the key as held would not be the
  // same as switching the toggle on.
  ASSERT_THAT(send_input(KeyInput{.vk = vk::kCapital}), IsOk());
  ASSERT_THAT(send_input(KeyInput{.vk = vk::kCapital, .flags = kKeyEventKeyUp}), IsOk());
  ASSERT_TRUE(key_toggled(vk::kCapital));
  // The layout is set for the current thread, since that is the thread that translates.
  sim.set_keyboard_layout(current_thread_id(), kLayoutGerman);
  // German under Caps Lock: capital umlaut and letter, the digit as it is, the
  // dead circumflex queuing nothing.
  EXPECT_EQ(translated(*w, {vk::kOem1, vk::kZ, vk::k0 + 1, vk::kOem5}), u"\u00DCZ1?");
}

TEST(MessageQueue, PostsToBadOrForeignWindows) {
  sim::Desktop sim;
  const Window foreign = sim.add_window({.class_name = "Notepad", .pid = 9});
  EXPECT_THAT(post_message(foreign, kWmClose, 0, 0), IsOk());
  EXPECT_THAT(post_message(Window{12345}, kWmClose, 0, 0), HasCode(ErrorCode::kNotFound));
  sim.fail_next(sim::Api::kPostMessage, Error(ErrorCode::kIo, "queue full"));
  EXPECT_FALSE(post_message(foreign, kWmClose, 0, 0).has_value());
  const auto posts = sim.logs().posts;
  // Just the first post is logged: the one to an unknown window and the injected failure never
  // reached a queue.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].window, foreign);
  EXPECT_EQ(posts[0].message, kWmClose);
}

// A thread that owns a window and pumps until told to quit.
class Pumper {
 public:
  // The window is created on the new thread, because a window's messages go to the thread that
  // made it. The constructor returns once the window exists and the loop is blocked waiting, so a
  // test can advance time or send straight away.
  explicit Pumper(sim::Desktop& sim) {
    thread_ = std::thread([this] {
      auto w = create_window({.class_name = "Pump",
                              .proc = [this](Window self, std::uint32_t m, WParam wp, LParam lp) {
                                if (m == kWmApp) return LResult(wp * 2);
                                // post_quit_message ends the loop of the thread that calls it, so
                                // it has to run here, in the procedure, and not in the
                                // destructor's thread.
                                if (m == kWmApp + 1) post_quit_message(0);
                                if (m == kWmTimer) ++timers_;
                                return default_window_proc(self, m, wp, lp);
                              }});
      // tid_ is not atomic. It must be written before window_ is stored, since the constructor's
      // thread goes on as soon as it reads a nonzero window_.
      tid_ = current_thread_id();
      if (start_timer_) (void)set_timer(*w, 1, 250);
      window_.store(w->id);
      Message m;
      while (get_message(m)) dispatch_message(m);
    });
    while (window_.load() == 0) std::this_thread::yield();
    // A published window does not yet mean a waiting pump. Without this, an advance could run
    // before the loop reaches get_message.
    EXPECT_THAT(sim.wait_blocked(1), IsOk());
  }
  // Asks the pump to quit by message and then joins. The post must come first, or the join would
  // wait forever on a loop that nothing ends.
  ~Pumper() {
    (void)post_message(window(), kWmApp + 1, 0, 0);
    thread_.join();
  }
  Window window() const { return Window{window_.load()}; }
  std::uint32_t tid() const { return tid_; }
  int timers() const { return timers_.load(); }
  // Read once by the new thread before it publishes its window, so it must be set before a Pumper
  // is constructed and can be reset right after.
  static inline bool start_timer_ = false;

 private:
  std::atomic<std::uint64_t> window_{0};
  std::atomic<int> timers_{0};
  std::uint32_t tid_ = 0;
  std::thread thread_;
};

TEST(MessageQueue, CrossThreadSendIsAnsweredInTheOwnersPump) {
  sim::Desktop sim;
  // Declared after sim, so the pump is stopped and joined while the desktop still exists.
  Pumper p(sim);
  // The procedure doubles wparam on the pump's thread: 21 comes back as 42.
  EXPECT_EQ(send_message(p.window(), kWmApp, 21, 0), 42);
  EXPECT_THAT(send_message_timeout(p.window(), kWmApp, 4, 0, {.timeout_ms = 100}), IsOkAnd(8));
}

TEST(MessageQueue, SendToAHungThreadTimesOutOrFailsAtOnce) {
  sim::Desktop sim;
  Pumper p(sim);
  ASSERT_THAT(sim.advance(10), IsOk());  // the pump is waiting
  sim.set_hung(p.tid(), true);
  // With abort-if-hung the owner counts as hung only after 5 s without a pump.
  std::atomic<bool> done = false;
  Result<LResult> r = 0;
  std::thread sender([&] {
    r = send_message_timeout(p.window(), kWmApp, 1, 0, {.timeout_ms = 1000});
    done = true;
  });
  // Both threads must be blocked before time moves; otherwise the sender's timeout could start
  // late and the 999 + 1 ms split would not be exact.
  ASSERT_THAT(sim.wait_blocked(2), IsOk());  // the pump and the sender
  ASSERT_THAT(sim.advance(999), IsOk());
  EXPECT_FALSE(done.load());
  ASSERT_THAT(sim.advance(1), IsOk());
  // r is a plain variable written by the sender, so it may be read only after the join.
  sender.join();
  EXPECT_THAT(r, HasCode(ErrorCode::kIo));

  ASSERT_THAT(sim.advance(5000), IsOk());
  // The pump has now been silent for over 5 s, so this fails at once. It has to: this thread is
  // the one that advances time, and a wait of 1000 ms would have nobody to end it.
  EXPECT_FALSE(
      send_message_timeout(p.window(), kWmApp, 1, 0, {.timeout_ms = 1000, .abort_if_hung = true})
          .has_value());
  // Once the thread pumps again, sends are answered as before: 1 * 2 = 2.
  sim.set_hung(p.tid(), false);
  EXPECT_THAT(send_message_timeout(p.window(), kWmApp, 1, 0, {.timeout_ms = 1000}), IsOkAnd(2));
}

TEST(MessageQueue, TimersFireAsTimeAdvances) {
  sim::Desktop sim;
  Pumper::start_timer_ = true;
  Pumper p(sim);
  Pumper::start_timer_ = false;
  ASSERT_THAT(sim.advance(249), IsOk());
  EXPECT_EQ(p.timers(), 0);
  ASSERT_THAT(sim.advance(1), IsOk());
  EXPECT_EQ(p.timers(), 1);
  // One large step still fires each period that falls inside it: 1000 / 250 = 4 more, after the
  // first, makes 5.
  ASSERT_THAT(sim.advance(1000), IsOk());
  EXPECT_EQ(p.timers(), 5);
}

TEST(MessageQueue, AnOutsideDescriptorWakesTheMessageWait) {
  sim::Desktop sim;
  const int efd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ASSERT_GE(efd, 0);
  std::atomic<std::uint64_t> window = 0;
  std::vector<Message> got;
  std::thread pump([&] {
    auto w = create_window({.class_name = "W"});
    ASSERT_THAT(w, IsOk());
    // Registered on the pump's own thread, and before window is stored, so the descriptor is
    // already watched when the test starts to post.
    ASSERT_THAT(add_wake_descriptor(efd), IsOk());
    window = w->id;
    Message m;
    for (int i = 0; i < 2 && get_message(m); ++i) got.push_back(m);
    std::uint64_t count = 0;
    // An eventfd read returns its 8-byte count and resets it to zero. Until then the descriptor
    // stays readable and would keep waking the thread.
    EXPECT_EQ(::read(efd, &count, sizeof count), 8);
    // Drained: nothing more to hand out.
    EXPECT_FALSE(peek_message(m));
    remove_wake_descriptor(efd);
  });
  ASSERT_THAT(sim.wait_blocked(1), IsOk());
  // Desktop events still wake a thread that waits on a descriptor too.
  ASSERT_THAT(post_message(Window{window.load()}, kWmApp, 0, 0), IsOk());
  // The pump has to be waiting again before the descriptor is written, which fixes the order of
  // the two messages in got.
  ASSERT_THAT(sim.wait_blocked(1), IsOk());
  const std::uint64_t one = 1;
  ASSERT_EQ(::write(efd, &one, sizeof one), 8);
  pump.join();
  ::close(efd);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, kWmApp);
  EXPECT_EQ(got[1].message, kWmDescriptorReady);
  // wparam carries the descriptor, so a loop that watches several can tell which one is ready.
  EXPECT_EQ(got[1].wparam, static_cast<WParam>(efd));
}

TEST(MessageQueue, ATimedWaitEndsAtItsDeadlineOnDesktopTimeOrOnAPost) {
  sim::Desktop sim;
  std::atomic<std::uint32_t> tid = 0;
  // -1 means still in the first wait. That wait leaves 0 at its deadline or 1 if woken early; the
  // second leaves 2 or 3 in the same way.
  std::atomic<int> woke = -1;
  std::atomic<std::int64_t> at = -1;
  std::thread waiter([&] {
    tid = current_thread_id();
    woke = wait_message(34) ? 1 : 0;
    at = sim.now_ms();
    woke = wait_message(10'000) ? 3 : 2;
  });
  ASSERT_THAT(sim.wait_blocked(1), IsOk());
  ASSERT_THAT(sim.advance(33), IsOk());
  EXPECT_EQ(woke.load(), -1);
  ASSERT_THAT(sim.advance(1), IsOk());
  // The waiter blocked again is now in its second wait, so woke and at from the first are already
  // stored.
  ASSERT_THAT(sim.wait_blocked(1), IsOk());
  EXPECT_EQ(woke.load(), 0);
  EXPECT_EQ(at.load(), 34);
  // Ends the 10 s wait with no time advanced, which proves the post woke it.
  ASSERT_THAT(post_thread_message(tid, kWmApp, 1, 2), IsOk());
  waiter.join();
  EXPECT_EQ(woke.load(), 3);
  sim.fail_next(sim::Api::kPostThreadMessage, Error{ErrorCode::kIo, "refused"});
  EXPECT_THAT(post_thread_message(tid, kWmApp, 0, 0), HasCode(ErrorCode::kIo));
}

TEST(MessageQueue, ASessionChangeReachesOnlyRegisteredWindowsWithItsCode) {
  sim::Desktop sim;
  auto registered = create_window({.class_name = "W"});
  auto other = create_window({.class_name = "W"});
  ASSERT_THAT(registered, IsOk());
  ASSERT_THAT(other, IsOk());
  ASSERT_THAT(register_session_notifications(*registered), IsOk());
  // The code is passed on unchanged in wparam, whatever its value.
  for (const std::uint32_t code : {7u, 99u}) sim.session_event(code);
  Message m;
  std::vector<std::pair<Window, WParam>> got;
  while (peek_message(m)) {
    if (m.message == kWmWtsSessionChange) got.emplace_back(m.window, m.wparam);
  }
  EXPECT_THAT(got, ::testing::ElementsAre(std::pair{*registered, WParam{7}},
                                          std::pair{*registered, WParam{99}}));
  unregister_session_notifications(*registered);
  sim.session_event(8);
  EXPECT_FALSE(peek_message(m));
  sim.fail_next(sim::Api::kSessionNotification, Error{ErrorCode::kIo, "refused"});
  EXPECT_THAT(register_session_notifications(*other), HasCode(ErrorCode::kIo));
}

TEST(UiSettings, TheAnimationSettingFollowsTheDesktopAndAFailedReadGivesNone) {
  sim::Desktop sim;
  EXPECT_EQ(client_area_animation(), true);
  sim.set_client_area_animation(false);
  EXPECT_EQ(client_area_animation(), false);
  sim.fail_next(sim::Api::kClientAreaAnimation, Error{ErrorCode::kIo, "refused"});
  // A failed read is kept apart from a setting that is off: std::nullopt, not false.
  EXPECT_EQ(client_area_animation(), std::nullopt);
}

TEST(DesktopClock, AdvanceFailsWhenAThreadNeverSettles) {
  sim::Desktop sim;
  // Keeps the two failing waits below short.
  sim.set_settle_limit(std::chrono::milliseconds(50));
  std::mutex gate;
  // The gate is held before the thread starts, so the thread is sure to get stuck on it after its
  // sleep.
  std::unique_lock closed(gate);
  std::thread stuck([&] {
    desktop_clock().sleep_for(std::chrono::milliseconds(10));
    // Busy outside the platform from here on: never blocked in it again.
    std::lock_guard wait(gate);
  });
  ASSERT_THAT(sim.wait_blocked(1), IsOk());
  // The step ends the 10 ms sleep, and the thread then blocks on the mutex, which the desktop
  // cannot see. advance gives up with an error instead of waiting forever.
  const auto r = sim.advance(10);
  EXPECT_THAT(r, HasCode(ErrorCode::kInternal));
  EXPECT_FALSE(sim.wait_blocked(1).has_value());
  // Must come before the join, because the thread ends only after it gets the gate.
  closed.unlock();
  stuck.join();
}

TEST(DesktopClock, TickWrapsAndSleepsWaitForDesktopTime) {
  sim::Desktop sim;
  // 16 ms before the 32-bit tick wraps: 19 ms later it reads 3, and after 20 ms it reads 4.
  sim.set_tick(0xFFFFFFF0u);
  std::atomic<bool> woke = false;
  std::thread sleeper([&] {
    desktop_clock().sleep_for(std::chrono::milliseconds(20));
    woke = true;
  });
  ASSERT_THAT(sim.wait_blocked(1), IsOk());
  ASSERT_THAT(sim.advance(19), IsOk());
  EXPECT_FALSE(woke.load());
  EXPECT_EQ(tick_count(), 0xFFFFFFF0u + 19);
  ASSERT_THAT(sim.advance(1), IsOk());
  sleeper.join();
  EXPECT_TRUE(woke.load());
  EXPECT_EQ(tick_count(), 4u);
  // The steady clock counts the 20 ms advanced from zero. Setting the tick does not move it, and
  // it does not wrap with it.
  EXPECT_EQ(desktop_clock().steady_now().time_since_epoch(), std::chrono::milliseconds(20));
}

// A running program's desktop: sleeps and timers end on the system's time
// without anyone advancing it.
TEST(DesktopClock, FollowingRealTimeWakesSleepsAndTimersOnTheirOwn) {
  sim::Desktop sim;
  ASSERT_THAT(sim.follow_real_time(), IsOk());
  // Time has one driver. Once the desktop follows the system's clock, a manual step is refused,
  // and so is switching a second time.
  EXPECT_THAT(sim.advance(1), HasCode(ErrorCode::kInvalidArgument));
  EXPECT_THAT(sim.follow_real_time(), HasCode(ErrorCode::kInvalidArgument));

  const auto before = std::chrono::steady_clock::now();
  desktop_clock().sleep_for(std::chrono::milliseconds(30));
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(30));

  auto w = create_window({.class_name = "Timed"});
  ASSERT_THAT(w, IsOk());
  // Read before the timer is set, so the difference checked below covers the full 10 ms.
  const auto ticked = tick_count();
  ASSERT_THAT(set_timer(*w, 7, 10), IsOk());
  Message m;
  ASSERT_TRUE(get_message(m));
  EXPECT_EQ(m.message, kWmTimer);
  EXPECT_EQ(m.wparam, 7u);
  // The unsigned difference stays right even if the tick wraps in between.
  EXPECT_GE(tick_count() - ticked, 10u);
  EXPECT_GE(desktop_clock().utc_now(), real_clock().utc_now() - std::chrono::seconds(1));
}

// A faster desktop, for a subprocess's long wait in a test. A sleep begun at
// the switch, before the clock's own thread has run, still ends.
TEST(DesktopClock, AFasterDesktopWakesASleepBegunAtTheSwitch) {
  sim::Desktop sim;
  EXPECT_THAT(sim.set_time_rate(0), HasCode(ErrorCode::kInvalidArgument));
  // The rate can be set only before the desktop starts to follow real time; the same call at the
  // end of the test is refused.
  ASSERT_THAT(sim.set_time_rate(1000), IsOk());
  // Ends a sleep nobody woke, so the test fails instead of hanging.
  std::mutex m;
  std::condition_variable cv;
  bool slept = false;
  bool rescued = false;
  std::thread rescue([&] {
    std::unique_lock lock(m);
    // The predicate covers the case where the sleep ends before this wait begins: slept is then
    // already true and the missed notify does no harm.
    if (cv.wait_for(lock, std::chrono::seconds(5), [&] { return slept; })) return;
    rescued = true;
    wake_desktop_waiters();
  });
  ASSERT_THAT(sim.follow_real_time(), IsOk());
  desktop_clock().sleep_for(std::chrono::milliseconds(1));
  {
    // slept is changed under the mutex, so the change cannot fall between the rescue thread's
    // check and its wait.
    std::lock_guard lock(m);
    slept = true;
  }
  cv.notify_all();
  rescue.join();
  // Read after the join, which makes the plain bool safe to read here.
  EXPECT_FALSE(rescued);
  EXPECT_THAT(sim.set_time_rate(2), HasCode(ErrorCode::kInvalidArgument));
}

}  // namespace
}  // namespace tw::platform
