// The call log shared by the recording fakes of the engine tests: one text
// per call, "name(arg,arg)", in the order the engine made them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::engine::testing {

class CallLog {
 public:
  void add(std::string call) { calls_.push_back(std::move(call)); }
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
