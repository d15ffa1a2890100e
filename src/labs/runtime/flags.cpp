#include "labs/runtime/flags.h"

namespace tw::labs {

namespace {
constexpr std::uint64_t kPhaseMask = 3;
constexpr std::uint64_t kGenerationStep = 4;
}  // namespace

LabsPhase state_phase(std::uint64_t state) {
  return static_cast<LabsPhase>(state & kPhaseMask);
}

std::uint64_t state_generation(std::uint64_t state) {
  return state >> 2;
}

std::uint64_t make_state(LabsPhase phase, std::uint64_t generation) {
  return (generation << 2) | static_cast<std::uint64_t>(phase);
}

std::uint64_t LabsFlags::bump_state() {
  std::uint64_t seen = labs_state.load();
  std::uint64_t next = 0;
  do {
    next = (seen & ~kPhaseMask) + kGenerationStep;
  } while (!labs_state.compare_exchange_weak(seen, next));
  return next;
}

bool LabsFlags::set_phase(std::uint64_t seen, LabsPhase phase) {
  return labs_state.compare_exchange_strong(
      seen, (seen & ~kPhaseMask) | static_cast<std::uint64_t>(phase));
}

bool LabsFlags::toggle_paused() {
  // fetch_xor on atomic<bool> is not offered; a CAS loop flips it atomically.
  bool seen = labs_paused.load();
  while (!labs_paused.compare_exchange_weak(seen, !seen)) {
  }
  return !seen;
}

void LabsFlags::reset() {
  labs_state = 0;
  for (std::atomic<bool>* flag :
       {&labs_running, &labs_stop_requested, &labs_paused, &pet_enabled, &pet_hidden,
        &pet_move_requested, &session_inactive, &displays_changed, &allow_injected_input}) {
    flag->store(false);
  }
}

LabsFlags& labs_flags() {
  static LabsFlags flags;
  return flags;
}

}  // namespace tw::labs
