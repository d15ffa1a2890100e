// The engine slot: the engine thread's one Engine, held in a thread-local
// slot and taken exclusively for the length of one call. A nested call (a
// hook delivered inside an engine call) finds it taken and does not run.
#pragma once

#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/state/engine.h"

namespace tw::engine {

// Thrown by install_engine when called inside an engine call or while the
// thread is ending: a programming error that ends the thread at its entry.
class EngineSlotMisuse : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Moves `engine` into this thread's slot, destroying an engine already there
// first. Inside an engine call or after the thread's cleanup ran, destroys
// `engine` and throws EngineSlotMisuse.
void install_engine(Engine engine);

// True only while this thread's slot is free, holds an engine, and that
// engine is paused; reads the flag without taking the slot.
bool engine_paused_now();

namespace detail {
// Takes the slot: the engine, or null when it is taken or holds none.
Engine* take_engine_slot();
// Frees the slot taken by take_engine_slot.
void free_engine_slot();

struct SlotGuard {
  SlotGuard() = default;
  SlotGuard(const SlotGuard&) = delete;
  SlotGuard& operator=(const SlotGuard&) = delete;
  ~SlotGuard() { free_engine_slot(); }
};
}  // namespace detail

// Runs `op(Engine&)` with exclusive access and returns its result, or
// nothing when the slot is taken or holds no engine (for an `op` returning
// void: whether it ran). The slot is free again however `op` ends.
template <typename Op>
auto with_engine(Op&& op) {
  using R = std::invoke_result_t<Op, Engine&>;
  Engine* engine = detail::take_engine_slot();
  if constexpr (std::is_void_v<R>) {
    if (engine == nullptr) return false;
    detail::SlotGuard guard;
    std::forward<Op>(op)(*engine);
    return true;
  } else {
    if (engine == nullptr) return std::optional<R>();
    detail::SlotGuard guard;
    return std::optional<R>(std::forward<Op>(op)(*engine));
  }
}

}  // namespace tw::engine
