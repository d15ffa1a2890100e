// A stand-in for the engine's control window: a window of class
// "TracewhirlTray" on a thread of its own that listens on the message
// bridge and records the settings requests it gets.
#pragma once

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/os/location/environment.h"
#include "platform/bridge/bridge.h"
#include "platform/message/message.h"
#include "platform/window/window.h"
#include "win/tray/control_window.h"

namespace tw::settings::testing {

// The constructor returns once setup on the window thread has succeeded or failed. From then on
// the window procedure appends requests there while tests copy them out under the mutex.
class FakeEngine {
 public:
  using Request = std::pair<platform::WParam, platform::LParam>;

  FakeEngine() {
    std::promise<void> ready;
    auto listening = ready.get_future();
    thread_ = std::thread([this, &ready] {
      namespace p = platform;
      // A window's messages go to the thread that created it, so creation and the message loop
      // share this thread.
      auto w = p::create_window(
          {.class_name = std::string(win::kControlWindowClass),
           .proc = [this](p::Window win, std::uint32_t m, p::WParam wp, p::LParam lp) {
             if (m == win::kSettingsRequestMessage) {
               std::lock_guard lock(mutex_);
               requests_.emplace_back(wp, lp);
               changed_.notify_all();
               return p::LResult{1};
             }
             // Posting the quit message makes get_message return false, which ends the loop and
             // lets the destructor's join finish.
             if (m == p::kWmClose) {
               p::destroy_window(win);
               p::post_quit_message(0);
               return p::LResult{0};
             }
             return p::default_window_proc(win, m, wp, lp);
           }});
      if (!w) {
        // Signalled on failure too, or the constructor would wait forever.
        ready.set_value();
        return;
      }
      // Set before the promise is fulfilled, so the constructing thread can read it afterwards
      // without the lock.
      window_ = *w;
      auto listener = p::bridge::listen(*w, win::kControlWindowClass,
                                        p::bridge::bridge_folder(location::process_environment()));
      ready.set_value();
      if (!listener) return;
      p::Message m;
      while (p::get_message(m)) p::dispatch_message(m);
      listener->reset();
    });
    listening.wait();
  }
  ~FakeEngine() {
    (void)platform::post_message(window_, platform::kWmClose, 0, 0);
    // The procedure uses the mutex, the condition and the list, so the thread must end before they
    // are destroyed.
    thread_.join();
  }

  // Waits (real time, generously) until `n` requests have come.
  std::vector<Request> wait_for(std::size_t n) {
    std::unique_lock lock(mutex_);
    // The predicate also covers requests that came before this call. After 20 seconds the wait
    // gives up and whatever has come is returned, so callers must check the size; it can also
    // exceed n.
    changed_.wait_for(lock, std::chrono::seconds(20), [&] { return requests_.size() >= n; });
    return requests_;
  }
  // Returns a copy at once, without waiting, which suits checks that nothing more has come.
  std::vector<Request> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  // Guards requests_, which the window thread writes and test threads read.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Request> requests_;
  platform::Window window_{};
  std::thread thread_;
};

}  // namespace tw::settings::testing
