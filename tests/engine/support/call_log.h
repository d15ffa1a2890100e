// The call log shared by the recording fakes of the engine tests: one text
// per call, "name(arg,arg)", in the order the engine made them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::engine::testing {

class CallLog {
 public:
  // Called with each call as it is made (after it is logged): the point where
  // a test lets a fake operation do what the real one would, such as asking
  // the platform.
  std::function<void(const std::string&)> on_call;
  // While set, calls are not noted: a benchmark's timed loop.
  bool muted = false;

  void add(std::string call) {
    if (muted) return;
    calls_.push_back(std::move(call));
    if (on_call) on_call(calls_.back());
  }
  const std::vector<std::string>& calls() const { return calls_; }
  // The calls so far, leaving the log empty.
  std::vector<std::string> take() { return std::exchange(calls_, {}); }
  void clear() { calls_.clear(); }
  // How many calls start with `prefix` ("trim_working_set", "overlay1.show_label").
  std::size_t count(std::string_view prefix) const {
    return static_cast<std::size_t>(std::ranges::count_if(
        calls_, [&](const std::string& c) { return std::string_view(c).starts_with(prefix); }));
  }

 private:
  std::vector<std::string> calls_;
};

}  // namespace tw::engine::testing
