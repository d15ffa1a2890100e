#include "engine/slot/engine_slot.h"

#include <cstdint>

namespace tw::engine {

namespace {

enum class SlotState : std::uint8_t { kUnregistered, kLive, kDestroyed };

// Trivially destructible, so it stays readable while the thread's other
// thread-local objects are being destroyed.
thread_local SlotState slot_state = SlotState::kUnregistered;

struct Slot {
  bool taken = false;
  std::optional<Engine> engine;

  Slot() = default;
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  // The thread-exit cleanup: later accesses find the slot destroyed, and
  // calls made while the engine is destroyed find it taken.
  ~Slot() {
    slot_state = SlotState::kDestroyed;
    taken = true;
    engine.reset();
  }
};

// The calling thread's slot, registered for thread-exit cleanup on first
// use; null once the cleanup has run.
Slot* this_thread_slot() {
  if (slot_state == SlotState::kDestroyed) return nullptr;
  thread_local Slot slot;
  slot_state = SlotState::kLive;
  return &slot;
}

}  // namespace

void install_engine(Engine engine) {
  Slot* slot = this_thread_slot();
  if (slot == nullptr || slot->taken) {
    { Engine doomed = std::move(engine); }
    throw EngineSlotMisuse(slot == nullptr ? "install_engine after the engine slot was destroyed"
                                           : "install_engine inside an engine call");
  }
  slot->taken = true;
  slot->engine.reset();  // the old engine goes first, while the slot is taken
  slot->engine.emplace(std::move(engine));
  slot->taken = false;
}

bool engine_paused_now() {
  Slot* slot = this_thread_slot();
  return slot != nullptr && !slot->taken && slot->engine && slot->engine->paused;
}

namespace detail {

Engine* take_engine_slot() {
  Slot* slot = this_thread_slot();
  if (slot == nullptr || slot->taken || !slot->engine) return nullptr;
  slot->taken = true;
  return &*slot->engine;
}

void free_engine_slot() {
  if (Slot* slot = this_thread_slot()) slot->taken = false;
}

}  // namespace detail

}  // namespace tw::engine
