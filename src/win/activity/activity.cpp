/*
 * Keeps the current phase and detail in two atomics that can be read without blocking.
 * mark_activity hands the old pair to its caller, who later passes it to restore_activity, so
 * nested marks have to be undone in reverse order.
 */
#include "win/activity/activity.h"

#include <array>
#include <atomic>

namespace tw::win {
namespace {

// Process-wide by design: the watchdog thread reads what the engine thread
// writes.
std::atomic<std::uint8_t> g_phase{0};
std::atomic<std::uint32_t> g_detail{0};

// Indexed by the Phase value, so the names follow the enum's order: 9 gives "overlay". A new phase
// needs its name at the same position.
constexpr std::array<std::string_view, 15> kPhaseNames = {
    "idle",          "mouse hook",          "keyboard hook",    "display sync", "tray timer",
    "hook check",    "config poll",         "display change",   "trail fade",   "overlay",
    "monitor query", "window under cursor", "fullscreen check", "fun effect",   "trim memory",
};
static_assert(kPhaseNames.size() == static_cast<std::size_t>(Phase::kTrimMemory) + 1);

}  // namespace

ActivityMark mark_activity(Phase phase, std::uint32_t detail) {
  ActivityMark previous;
  previous.phase = g_phase.exchange(static_cast<std::uint8_t>(phase));
  previous.detail = g_detail.exchange(detail);
  return previous;
}

void restore_activity(ActivityMark previous) {
  g_phase.store(previous.phase, std::memory_order_relaxed);
  g_detail.store(previous.detail, std::memory_order_relaxed);
}

ActivityMark read_activity() {
  return {g_phase.load(std::memory_order_relaxed), g_detail.load(std::memory_order_relaxed)};
}

std::string_view phase_name(std::uint8_t phase) {
  return phase < kPhaseNames.size() ? kPhaseNames[phase] : kPhaseNames[0];
}

}  // namespace tw::win
