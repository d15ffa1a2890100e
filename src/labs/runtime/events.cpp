#include "labs/runtime/events.h"

#include <atomic>
#include <optional>

#include "labs/runtime/flags.h"

namespace tw::labs {

namespace {

std::atomic<LabsEventQueue*> g_queue{nullptr};

struct PayloadOf {
  LabsEvent::Payload operator()(const LabsKey& k) const {
    return KeyWord::make(k.vk, k.scan, k.extended, k.down, k.repeat);
  }
  LabsEvent::Payload operator()(const LabsButton& b) const { return ButtonEvent{b.button, b.down}; }
  LabsEvent::Payload operator()(const LabsWheel& w) const { return WheelEvent{w.step}; }
};

// The queue and the state word when events may be pushed now.
struct Open {
  LabsEventQueue* queue;
  std::uint64_t state;
};
std::optional<Open> open_queue() {
  LabsFlags& flags = labs_flags();
  if (!flags.labs_running.load(std::memory_order_acquire)) return std::nullopt;
  LabsEventQueue* queue = made_labs_event_queue();
  if (queue == nullptr) return std::nullopt;
  const std::uint64_t state = flags.labs_state.load(std::memory_order_acquire);
  if (state_phase(state) != LabsPhase::kActive) return std::nullopt;
  return Open{queue, state};
}

bool push(const Open& open, const LabsEvent::Payload& payload, Clock::SteadyTime at) {
  return open.queue->try_push([&](LabsEvent& slot) {
    slot.payload = payload;
    slot.captured_at = at;
    slot.state = open.state;
  });
}

}  // namespace

LabsEventQueue& labs_event_queue() {
  static LabsEventQueue queue;
  g_queue.store(&queue, std::memory_order_release);
  return queue;
}

LabsEventQueue* made_labs_event_queue() {
  return g_queue.load(std::memory_order_acquire);
}

bool offer_labs_input(const LabsInput& record) {
  const auto open = open_queue();
  return open && push(*open, std::visit(PayloadOf{}, record.what), record.made);
}

bool send_gesture_hint(const config::Action& action, Clock::SteadyTime now) {
  const auto open = open_queue();  // the state word is read before the lookup
  if (!open) return false;
  const auto hint = unique_hint(engine_hint_table(), action);
  return hint && push(*open, *hint, now);
}

std::size_t drain_labs_events(LabsEventQueue& queue) {
  LabsEvent dropped;
  std::size_t count = 0;
  while (count < LabsEventQueue::capacity() && queue.try_pop(dropped)) ++count;
  return count;
}

}  // namespace tw::labs
