// A window's state kept for its thread, lent to one handler at a time. A
// message the system sends while a handler holds it (during SetCapture,
// ShowWindow or a modal dialog) finds it lent and gets the default
// handling, so no handler re-enters the state.
#pragma once

#include <memory>
#include <utility>

namespace tw::win {

template <typename State>
class BorrowSlot {
 public:
  // Runs `op(state)` unless the slot is empty or lent; whether it ran. The
  // state is given back when `op` returns or throws.
  template <typename Op>
  bool with(Op&& op) {
    if (!state_ || lent_) return false;
    lent_ = true;
    struct GiveBack {
      bool& lent;
      ~GiveBack() { lent = false; }
    } give_back{lent_};
    std::forward<Op>(op)(*state_);
    return true;
  }

  // Fills an empty slot; false (the state dropped) when it holds one or
  // `state` is null.
  bool put(std::unique_ptr<State> state) {
    if (state_ || !state) return false;
    state_ = std::move(state);
    return true;
  }
  // Empties the slot; none while a handler holds the state.
  std::unique_ptr<State> take() {
    if (lent_) return nullptr;
    return std::move(state_);
  }

  bool empty() const { return state_ == nullptr; }
  bool lent() const { return lent_; }
  // The state for a read that cannot re-enter a handler; null when empty.
  const State* peek() const { return state_.get(); }

 private:
  std::unique_ptr<State> state_;
  bool lent_ = false;
};

}  // namespace tw::win
