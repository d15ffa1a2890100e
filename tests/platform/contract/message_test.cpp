#include "platform/message/message.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/contract/support/contract_system.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using namespace std::chrono_literals;
using tw::testing::HasCode;
using tw::testing::IsOk;
using tw::testing::IsOkAnd;

using Clock = std::chrono::steady_clock;

struct ContractMessage : ::testing::Test {
  ~ContractMessage() override {
    for (const Window w : made) (void)destroy_window(w);
  }
  Window make(WindowProc proc) {
    auto w = create_window({.class_name = name, .style = kWsPopup, .proc = std::move(proc)});
    EXPECT_THAT(w, IsOk());
    if (w) made.push_back(*w);
    return w.value_or(Window{});
  }
  // Takes the next message that is not one of the system's own.
  static bool next_of_ours(Message& m) {
    while (get_message(m)) {
      if (m.message >= kWmApp || m.message == kWmTimer || m.message == kWmDescriptorReady) {
        return true;
      }
      dispatch_message(m);
    }
    return false;
  }

  contract::Desktop desktop;
  const std::string name = contract::unique_name("TwContractMessage");
  std::vector<Window> made;
};

// A thread that owns a window and pumps until the window gets kWmApp + 1;
// hold() stops it taking messages until release().
class Pumper {
 public:
  explicit Pumper(const std::string& class_name) {
    thread_ = std::thread([this, class_name] {
      auto w = create_window({.class_name = class_name,
                              .style = kWsPopup,
                              .proc = [this](Window self, std::uint32_t m, WParam wp, LParam lp) {
                                return proc(self, m, wp, lp);
                              }});
      tid_ = current_thread_id();
      window_.store(w ? w->id : kNoWindow);
      Message m;
      while (get_message(m)) dispatch_message(m);
      if (w) (void)destroy_window(*w);
    });
    while (window_.load() == 0) std::this_thread::yield();
    if (!window()) ADD_FAILURE() << "the pumping thread made no window";
  }
  ~Pumper() {
    release();
    (void)post_message(window(), kWmApp + 1, 0, 0);
    thread_.join();
  }
  // Returns once the thread sits in a procedure call that ends at release().
  void hold() {
    std::unique_lock lock(mutex_);
    held_ = true;
    (void)post_message(window(), kWmApp + 3, 0, 0);
    if (!changed_.wait_for(lock, 10s, [&] { return holding_; })) ADD_FAILURE() << "not held";
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    changed_.notify_all();
  }
  // Waits until the thread has had `n` kWmApp + 2 messages.
  bool wait_for_late(int n, std::chrono::milliseconds limit = 10s) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return late_ >= n; });
  }

  Window window() const {
    const std::uint64_t id = window_.load();
    return Window{id == kNoWindow ? 0 : id};
  }
  std::uint32_t tid() const { return tid_; }
  std::thread::id thread_id() const { return thread_.get_id(); }
  std::thread::id ran_on() const { return on_thread_.load(); }

 private:
  static constexpr std::uint64_t kNoWindow = ~std::uint64_t{0};

  LResult proc(Window self, std::uint32_t m, WParam wp, LParam lp) {
    switch (m) {
      case kWmApp:
        on_thread_ = std::this_thread::get_id();
        return LResult(wp * 2);
      case kWmApp + 1:
        post_quit_message(0);
        return 0;
      case kWmApp + 2: {
        std::lock_guard lock(mutex_);
        ++late_;
        changed_.notify_all();
        return 0;
      }
      case kWmApp + 3: {
        std::unique_lock lock(mutex_);
        holding_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_; });
        holding_ = false;
        return 0;
      }
      default:
        return default_window_proc(self, m, wp, lp);
    }
  }

  std::atomic<std::uint64_t> window_{0};
  std::atomic<std::thread::id> on_thread_{};
  std::uint32_t tid_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool holding_ = false;
  int late_ = 0;
  std::thread thread_;
};

TEST_F(ContractMessage, SameThreadSendsCallTheProcedureAndPostsComeOutInOrder) {
  std::vector<std::pair<std::uint32_t, WParam>> seen;
  std::uint32_t sender = 0;
  const Window w = make([&](Window self, std::uint32_t m, WParam wp, LParam lp) {
    if (m < kWmApp) return default_window_proc(self, m, wp, lp);
    seen.emplace_back(m, wp);
    sender = message_sender_pid();
    return LResult{m == kWmApp ? 42 : 7};
  });
  EXPECT_EQ(send_message(w, kWmApp, 1, 0), 42);
  EXPECT_EQ(sender, current_process_id());
  EXPECT_EQ(message_sender_pid(), 0u);
  ASSERT_THAT(post_message(w, kWmApp + 2, 5, 6), IsOk());
  ASSERT_THAT(post_message(w, kWmApp + 3, 8, 9), IsOk());
  post_quit_message(3);
  Message m;
  ASSERT_TRUE(next_of_ours(m));
  EXPECT_EQ(m.window, w);
  EXPECT_EQ(m.message, kWmApp + 2);
  EXPECT_EQ(m.wparam, 5u);
  EXPECT_EQ(m.lparam, 6);
  EXPECT_EQ(dispatch_message(m), 7);
  ASSERT_TRUE(next_of_ours(m));
  EXPECT_EQ(m.message, kWmApp + 3);
  dispatch_message(m);
  EXPECT_FALSE(get_message(m));
  EXPECT_EQ(m.message, kWmQuit);
  EXPECT_EQ(m.wparam, 3u);
  EXPECT_THAT(seen,
              ::testing::ElementsAre(std::pair{kWmApp, WParam{1}}, std::pair{kWmApp + 2, WParam{5}},
                                     std::pair{kWmApp + 3, WParam{8}}));
}

TEST_F(ContractMessage, AQuitPostedToAWindowEndsTheLoop) {
  const Window w = make({});
  ASSERT_THAT(post_message(w, kWmQuit, 7, 0), IsOk());
  Message m;
  while (get_message(m)) dispatch_message(m);
  EXPECT_EQ(m.message, kWmQuit);
  EXPECT_EQ(m.wparam, 7u);
}

TEST_F(ContractMessage, TranslatingAKeyDownQueuesTheCharacterItTypes) {
  const Window w = make({});
  Message m;
  while (peek_message(m)) dispatch_message(m);  // what creating the window queued
  // The key's scan code in bits 16-23, one repeat.
  const Message key{w, kWmKeyDown, 'A', LParam{1} | (LParam{0x1E} << 16)};
  ASSERT_TRUE(translate_message(key));
  ASSERT_TRUE(peek_message(m));
  EXPECT_EQ(m.window, w);
  EXPECT_EQ(m.message, kWmChar);
  EXPECT_EQ(m.wparam, WParam{'a'});
  EXPECT_FALSE(translate_message({w, kWmKeyUp, 'A', LParam{1} | (LParam{0x1E} << 16)}));
  EXPECT_FALSE(translate_message({w, kWmApp, 'A', 0}));
}

TEST_F(ContractMessage, PeekTakesWhatIsQueuedWithoutWaiting) {
  const Window w = make({});
  Message m;
  while (peek_message(m)) dispatch_message(m);  // what creating the window queued
  EXPECT_FALSE(peek_message(m));
  ASSERT_THAT(post_message(w, kWmApp, 1, 2), IsOk());
  ASSERT_TRUE(peek_message(m));
  EXPECT_EQ(m.message, kWmApp);
  EXPECT_FALSE(peek_message(m));
}

TEST_F(ContractMessage, SendsAndPostsToAnotherThreadRunInItsPump) {
  Pumper pumper(name);
  const Window w = pumper.window();
  EXPECT_EQ(window_thread_process(w).value_or(ThreadProcess{}).tid, pumper.tid());
  EXPECT_NE(pumper.tid(), current_thread_id());
  EXPECT_EQ(send_message(w, kWmApp, 21, 0), 42);
  EXPECT_EQ(pumper.ran_on(), pumper.thread_id());
  EXPECT_THAT(send_message_timeout(w, kWmApp, 4, 0, {.timeout_ms = 5000}), IsOkAnd(8));
  EXPECT_THAT(send_message_timeout(w, kWmApp, 5, 0, {.timeout_ms = 5000, .abort_if_hung = true}),
              IsOkAnd(10));
  ASSERT_THAT(post_message(w, kWmApp + 2, 0, 0), IsOk());
  EXPECT_TRUE(pumper.wait_for_late(1));
}

TEST_F(ContractMessage, ASendWithATimeOutToAThreadThatTakesNoMessagesFailsInTime) {
  Pumper pumper(name);
  const Window w = pumper.window();
  pumper.hold();
  const auto start = Clock::now();
  // The owner cannot answer until this returns: a wait for it would never end.
  EXPECT_THAT(send_message_timeout(w, kWmApp + 2, 0, 0, {.timeout_ms = 200}),
              HasCode(ErrorCode::kIo));
  EXPECT_GE(Clock::now() - start, 150ms);
  // The system drops a message not taken in time: once the owner pumps
  // again, a later send is answered and the dropped one never ran.
  pumper.release();
  EXPECT_EQ(send_message(w, kWmApp, 3, 0), 6);
  EXPECT_FALSE(pumper.wait_for_late(1, 0ms));
}

TEST_F(ContractMessage, ATimerPostsItsMessageAfterItsIntervalUntilKilled) {
  const Window w = make({});
  const auto start = Clock::now();
  ASSERT_THAT(set_timer(w, 7, 50), IsOkAnd(7u));
  // The guard ends the wait if the first never comes.
  ASSERT_THAT(set_timer(w, 8, 10000), IsOk());
  Message m;
  ASSERT_TRUE(next_of_ours(m));
  EXPECT_EQ(m.message, kWmTimer);
  EXPECT_EQ(m.window, w);
  EXPECT_EQ(m.wparam, 7u);
  EXPECT_GE(Clock::now() - start, 40ms);
  EXPECT_TRUE(kill_timer(w, 7));
  EXPECT_FALSE(kill_timer(w, 7));
  EXPECT_TRUE(kill_timer(w, 8));
  std::this_thread::sleep_for(120ms);
  while (peek_message(m)) EXPECT_NE(m.message, kWmTimer);
}

TEST_F(ContractMessage, AnOutsideHandleWakesTheWaitAfterThePostedMessages) {
  const Window w = make({});
  contract::WakeSource source;
  Message m;
  while (peek_message(m)) dispatch_message(m);
  ASSERT_THAT(add_wake_descriptor(source.descriptor()), IsOk());
  EXPECT_FALSE(peek_message(m));

  source.signal();
  ASSERT_THAT(post_message(w, kWmApp, 0, 0), IsOk());
  ASSERT_TRUE(next_of_ours(m));
  EXPECT_EQ(m.message, kWmApp);
  ASSERT_TRUE(next_of_ours(m));
  EXPECT_EQ(m.message, kWmDescriptorReady);
  EXPECT_EQ(m.wparam, static_cast<WParam>(source.descriptor()));
  EXPECT_EQ(m.window, Window{});
  // Ready as long as it is signalled.
  ASSERT_TRUE(peek_message(m));
  EXPECT_EQ(m.message, kWmDescriptorReady);
  source.drain();
  EXPECT_FALSE(peek_message(m));

  // Another thread's signal ends a wait in progress.
  std::thread signaller([&] {
    std::this_thread::sleep_for(50ms);
    source.signal();
  });
  ASSERT_TRUE(next_of_ours(m));
  signaller.join();
  EXPECT_EQ(m.message, kWmDescriptorReady);

  remove_wake_descriptor(source.descriptor());
  EXPECT_FALSE(peek_message(m));
  EXPECT_THAT(add_wake_descriptor(-1), HasCode(ErrorCode::kInvalidArgument));
}

TEST_F(ContractMessage, AMessageWaitEndsOnAPostOrAfterItsTimeOutAndTakesNothing) {
  const Window w = make({});
  Message m;
  while (peek_message(m)) dispatch_message(m);
  const auto start = Clock::now();
  EXPECT_FALSE(wait_message(30));
  EXPECT_GE(Clock::now() - start, 20ms);
  ASSERT_THAT(post_message(w, kWmApp + 3, 7, 0), IsOk());
  EXPECT_TRUE(wait_message(10'000));
  // The wait left the message in the queue.
  ASSERT_TRUE(next_of_ours(m));
  EXPECT_EQ(m.message, kWmApp + 3u);

  // Another thread's post to this thread wakes a long wait.
  const std::uint32_t me = current_thread_id();
  std::thread poster([me] {
    std::this_thread::sleep_for(20ms);
    EXPECT_THAT(post_thread_message(me, kWmApp + 4, 9, 0), IsOk());
  });
  const auto waited = Clock::now();
  EXPECT_TRUE(wait_message(10'000));
  poster.join();
  EXPECT_LT(Clock::now() - waited, 9s);
  ASSERT_TRUE(next_of_ours(m));
  EXPECT_EQ(m.message, kWmApp + 4u);
  EXPECT_EQ(m.wparam, 9u);
  EXPECT_FALSE(m.window);
}

TEST_F(ContractMessage, APostToAThreadWithoutAQueueFails) {
  EXPECT_THAT(post_thread_message(0x7FFFFFF0, kWmApp, 0, 0), HasCode(ErrorCode::kNotFound));
}

}  // namespace
}  // namespace tw::platform
