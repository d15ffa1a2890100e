// The shortcut recorder the settings program drives through the engine:
// the keyboard hook hands it every key first; while it records it swallows
// the keys and turns each non-modifier key-down into a packet that the
// settings program fetches one by one through the tray window. A settings
// program that stops fetching cannot keep the keyboard: after 2 s without a
// fetch the recording winds down. Who may start, stop and fetch is the
// tray's RecorderGate. Any thread; the hook and the tray use it on the
// engine thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/input/input_event.h"

namespace tw::win {

// What the hook does with a key event.
enum class RecordVerdict : std::uint8_t {
  kPassOn = 0,   // to the next hook, without the engine
  kSwallow = 1,  // nobody sees it
  kNotMine = 2,  // not recording: the engine handles it as usual
};

class ShortcutRecorder {
 public:
  // Whether a virtual key is down now; the tick count (milliseconds, wraps).
  using KeyState = std::function<bool(std::uint32_t vk)>;
  using Ticks = std::function<std::uint32_t()>;

  // A packet holds the key code in bits 0-7 and these.
  static constexpr std::uint64_t kExtended = 1u << 8;
  static constexpr std::uint64_t kCtrl = 1u << 9;
  static constexpr std::uint64_t kAlt = 1u << 10;
  static constexpr std::uint64_t kShift = 1u << 11;
  static constexpr std::uint64_t kWin = 1u << 12;
  static constexpr std::uint64_t kPacket = 1u << 16;
  static constexpr std::size_t kMaxPackets = 32;

  ShortcutRecorder(KeyState key_state, Ticks ticks);

  // A fresh recording (replacing any), modifiers as they are now; logged.
  void start_recording();
  // Ends the recording once no recorded key is held any more.
  void stop_recording();
  // The oldest packet not yet fetched, 0 for none (or no recording); a
  // fetch keeps the recording alive.
  std::uint64_t fetch_packet();
  // The keyboard hook's question for each key-down and key-up.
  RecordVerdict record_key(std::uint32_t vk, bool down, bool extended);
  bool recording() const { return recording_.load(std::memory_order_acquire); }

 private:
  struct Recording {
    std::deque<std::uint64_t> packets;
    std::vector<std::uint32_t> held;
    std::uint32_t presses = 0;
    std::uint32_t groups = 0;
    bool ctrl = false, alt = false, shift = false, win = false;
    std::uint32_t last_poll = 0;
    bool draining = false;
    std::uint32_t draining_since = 0;
  };
  void finish(bool timed_out);

  KeyState key_state_;
  Ticks ticks_;
  // Mirrors whether `state_` holds a recording, so that the hook
  // need not lock while nothing is recorded.
  std::atomic<bool> recording_{false};
  std::mutex mutex_;
  std::optional<Recording> state_;
};

// The process's recorder, on the platform's key state and tick count.
ShortcutRecorder& process_recorder();

// The process recorder as the keyboard hook asks it: nothing when not
// recording, else the verdict (the engine does not see the event).
std::optional<engine::Verdict> hotkey_record_filter(std::uint32_t vk, bool down, bool extended);
// Starts (true) or stops (false) the process's recording.
void start_hotkey_recording(bool on);
// Stops it, as when its owner has gone.
void stop_recording();
// Its next packet, 0 for none.
std::int64_t hotkey_recording_result();
bool hotkey_recording_running();

}  // namespace tw::win
