// The flags and the state word that the engine thread, the hook callbacks,
// the tray window and the labs threads share: one process-wide object of
// atomics, nothing behind a lock. Any thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace tw::labs {

// Bits 0-1 of the state word. Only the focus tracking leaves kUndecided.
enum class LabsPhase : std::uint8_t { kUndecided = 0, kActive = 1, kBlocked = 2, kSecure = 3 };

// A state word read apart: the phase and the generation (bits 2-63).
LabsPhase state_phase(std::uint64_t state);
std::uint64_t state_generation(std::uint64_t state);
std::uint64_t make_state(LabsPhase phase, std::uint64_t generation);

struct LabsFlags {
  // Phase and generation; a bump starts a new generation, Undecided, so that
  // work captured under an older one is dropped.
  std::atomic<std::uint64_t> labs_state{0};
  std::atomic<bool> labs_running{false};  // the labs thread runs (also the hooks' feed switch)
  std::atomic<bool> labs_stop_requested{false};
  std::atomic<bool> labs_paused{false};         // paused from the tray
  std::atomic<bool> pet_enabled{false};         // the pet settings' `enabled` at the last start
  std::atomic<bool> pet_hidden{false};          // cleared whenever the pet is not enabled
  std::atomic<bool> pet_move_requested{false};  // consumed by the drag logic
  std::atomic<bool> session_inactive{false};    // locked, disconnected or logged off
  std::atomic<bool> displays_changed{false};    // monitors must be read again
  std::atomic<bool> allow_injected_input{false};

  // Replaces the state with (state with bits 0-1 cleared) + 4 and returns
  // the new word.
  std::uint64_t bump_state();
  // Sets the phase, keeping the generation, unless the word is no longer
  // `seen` (a bump came first); true when it was set.
  bool set_phase(std::uint64_t seen, LabsPhase phase);
  // Flips labs_paused and returns its new value.
  bool toggle_paused();
  // Everything back to its initial value (tests).
  void reset();
};

// The process's one set of flags.
LabsFlags& labs_flags();

}  // namespace tw::labs
