// The focus tracking of the labs thread: which window has the focus, whether
// it takes a password, and whether the overlays may show keys there. WinEvent
// hooks bump the state word on focus moves; the foreground is also polled;
// the focused control is classified by its window class and, for other
// controls, by the password-field probe on its own thread.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/base/clock/clock.h"
#include "labs/runtime/flags.h"
#include "labs/runtime/focus_probe.h"
#include "platform/input/win_event.h"
#include "platform/types/types.h"

namespace tw::labs::win {

// What the Windows side hands in through the start data (fakes in tests).
struct FocusOps {
  StartFocusProbe start_probe{};
  // The process's full image path; none when it cannot be read.
  std::function<std::optional<std::string>(std::uint32_t pid)> image_path{};
  std::function<bool(platform::Window)> is_fullscreen{};
  // The engine's pause switch (none: never paused).
  std::function<bool()> engine_paused{};
};

enum class Verdict : std::uint8_t { kHide = 0, kUndecided = 1, kSecure = 2, kActive = 3 };

struct FocusDecision {
  Verdict verdict = Verdict::kHide;
  std::uint64_t state = 0;  // the state word the verdict was made for
  friend bool operator==(const FocusDecision&, const FocusDecision&) = default;
};

inline constexpr std::chrono::milliseconds kFocusRecheck{240};

// The tracker's three WinEvent hooks, unhooked with their owner.
class FocusHooks {
 public:
  FocusHooks() = default;
  explicit FocusHooks(std::array<platform::WinEventHook, 3> ids) : ids_(ids) {}
  FocusHooks(FocusHooks&& o) noexcept;
  FocusHooks& operator=(FocusHooks&& o) noexcept;
  FocusHooks(const FocusHooks&) = delete;
  FocusHooks& operator=(const FocusHooks&) = delete;
  ~FocusHooks() { reset(); }

  bool all_installed() const;
  void reset();

 private:
  std::array<platform::WinEventHook, 3> ids_{};
};

// Owned by the labs thread; dropping it stops it as stop_focus_tracker does.
struct FocusTracker {
  bool cached_undecided = false;
  std::uint64_t cached_state = 0;
  bool valid = false;
  platform::Window foreground{};
  platform::Window focus{};
  std::uint32_t thread = 0;  // the foreground's GUI thread: its keyboard layout is read
  std::uint32_t process = 0;
  Clock::SteadyTime recheck_at{};
  bool desktop_foreground = false;  // class "Progman" or "WorkerW"
  bool focus_is_edit = false;
  bool blocked_app = false;
  // The foreground process's image path, read once while the recorded
  // foreground stays (a window's process and a process's image never change).
  std::optional<std::string> image_path;

  FocusOps ops;
  Clock* clock = nullptr;
  LabsFlags* flags = nullptr;
  std::unique_ptr<FocusProbe> probe;  // null: queries go unanswered
  FocusHooks hooks;
};

// Starts the probe (a failed start is ignored), installs the three hooks on
// the calling thread (their callbacks run while it pumps messages) and sets
// recheck_at to now. `flags` defaults to the process's.
FocusTracker start_focus_tracker(FocusOps ops, Clock& clock, LabsFlags* flags = nullptr);
// Reads the foreground window and its GUI thread's focus; a change is
// recorded and bumps the state word.
void poll_foreground(FocusTracker& tracker);
// The frame's verdict and the state word it holds for; also moves the
// phase of the state word.
FocusDecision focus_verdict(FocusTracker& tracker, std::span<const std::string> excluded_apps,
                            bool events_pending);
// Whether the foreground, its focus, thread and process still equal the
// recorded ones.
bool focus_unchanged(const FocusTracker& tracker);
// Unhooks and ends the probe's thread; again is harmless.
void stop_focus_tracker(FocusTracker& tracker);

}  // namespace tw::labs::win
