// The labs' input: the records the hooks make, the events the labs thread
// consumes, the process's one queue between them, and the offering of hook
// records and gesture hints. Offering runs on the engine thread, taking from
// the queue on the labs thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "core/base/clock/clock.h"
#include "core/config/config/action.h"
#include "core/config/config/mouse_button.h"
#include "core/os/log/ring.h"
#include "labs/keyviz/key_code.h"
#include "labs/pet/hints.h"

namespace tw::labs {

// ---- what the hooks hand over ----
struct LabsKey {
  std::uint16_t vk = 0;
  std::uint16_t scan = 0;
  bool extended = false;
  bool down = false;
  bool repeat = false;  // the key was down already
  bool injected = false;
  friend bool operator==(const LabsKey&, const LabsKey&) = default;
};
struct LabsButton {
  config::MouseButton button = config::MouseButton::kLeft;
  bool down = false;
  bool injected = false;
  friend bool operator==(const LabsButton&, const LabsButton&) = default;
};
struct LabsWheel {
  std::int32_t step = 0;  // -1 a notch away from the user, +1 toward
  bool injected = false;
  friend bool operator==(const LabsWheel&, const LabsWheel&) = default;
};
struct LabsInput {
  std::variant<LabsKey, LabsButton, LabsWheel> what;
  Clock::SteadyTime made{};  // on the hook thread's clock
};

// ---- what the labs thread takes ----
struct ButtonEvent {
  config::MouseButton button = config::MouseButton::kLeft;
  bool down = false;
};
struct WheelEvent {
  std::int32_t step = 0;
};

// Fixed size, copied by value.
struct LabsEvent {
  using Payload = std::variant<KeyWord, ButtonEvent, WheelEvent, GestureHint>;
  Payload payload;
  Clock::SteadyTime captured_at{};
  std::uint64_t state = 0;  // labs_state as the producer read it
};

inline constexpr std::size_t kLabsQueueSlots = 256;
using LabsEventQueue = log::BoundedRing<LabsEvent, kLabsQueueSlots>;

// The process's queue, made on the first call and kept for the process.
LabsEventQueue& labs_event_queue();
// The queue once it is made, else none.
LabsEventQueue* made_labs_event_queue();

// Pushes the record as an event while labs_running is set, the phase is
// Active and the queue is made; a full queue drops it. Never waits or
// allocates. True when queued.
bool offer_labs_input(const LabsInput& record);

// Pushes the hint of the binding `action` comes from (engine_hint_table's
// unique_hint), stamped `now`, while labs run and the phase is Active. True
// when queued.
bool send_gesture_hint(const config::Action& action, Clock::SteadyTime now);

// Consumer only: drops up to as many events as the queue can hold (fewer
// when it empties first); how many were dropped.
std::size_t drain_labs_events(LabsEventQueue& queue);

}  // namespace tw::labs
