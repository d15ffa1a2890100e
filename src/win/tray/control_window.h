// The hidden control window "TracewhirlTray" of the engine thread: it owns
// the tray icon and its menu, the pause hotkey and the timers of the engine's
// idle work, and it is the mailbox through which other threads and the
// settings program reach the engine. Engine thread only, except where a line
// says otherwise.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/action/vars/expand.h"
#include "core/gesture/target/target_window.h"
#include "platform/tray/tray.h"
#include "platform/types/types.h"

namespace tw::win {

inline constexpr std::string_view kControlWindowClass = "TracewhirlTray";

// Messages of the control window.
inline constexpr std::uint32_t kTrayCallbackMessage = platform::kWmApp;
inline constexpr std::uint32_t kSettingsRequestMessage = platform::kWmApp + 7;
inline constexpr std::uint32_t kPetMenuMessage = platform::kWmApp + 8;
inline constexpr std::uintptr_t kTickTimer = 2;    // 250 ms
inline constexpr std::uintptr_t kReloadTimer = 3;  // 1000 ms, with a configuration path
inline constexpr std::int32_t kPauseHotkeyId = 1;

// The requests of kSettingsRequestMessage (its wparam), sent by the settings
// program and posted by the executor and the control window itself. The
// numbers are the wire format: never renumber.
enum class ControlRequest : platform::WParam {
  kTogglePause = 1,
  kPause = 2,
  kResume = 3,
  kRecorderArea = 4,     // lparam: the settings program's recorder area, packed
  kRecording = 5,        // lparam: nonzero starts a recording, zero stops it
  kRecordingResult = 6,  // answers the recording's result
  kGestureList = 7,      // opens the gesture list of the pending request
  kShowFloater = 8,
  kHideFloater = 9,
  kToggleFloater = 10,
};

// Creates the control window, its timers, the icon images and the pause
// hotkey, and (with `show_tray`) the tray icon; keeps the configuration
// path. False when the window cannot be made (then nothing else is done).
bool create_control_window(bool show_tray, std::string_view pause_hotkey,
                           std::optional<std::filesystem::path> config_path);
// Deletes the tray icon (when the window was made) and destroys the images;
// control_window() is 0 from then on.
void remove_tray_icon(bool created);
// A copy of the configuration path the control window keeps. Any thread.
std::optional<std::filesystem::path> stored_config_path();
// The control window; 0 before it is made. Any thread.
platform::Window control_window();
// Re-sends the tray icon and tip for the language and pause state.
void refresh_tray_icon();

// The engine's paused flag as last set here, for other threads.
bool engine_paused_copy();

// Adds, changes or deletes the tray icon with the look for `paused`: true
// and nothing done while the icon is off, false once torn down.
bool set_tray_icon(platform::TrayAction action, bool paused);
// Shows `text` as a balloon of the tray icon; false without an icon.
bool show_balloon(std::string_view text);

// (Un)registers the pause hotkey for `text`; a text that does not parse or
// cannot be registered is logged, an empty text gives no hotkey silently.
void register_pause_hotkey(platform::Window window, std::string_view text);
// Flips the engine's pause (menu, hotkey) and announces it at the cursor.
void toggle_pause();
// Whether a pause change is told beyond the tray icon.
enum class PauseNotice : std::uint8_t { kIconOnly, kShow };
// Updates the icon for the pause state; with kShow also logs and notices it.
void announce_pause(PauseNotice notice);
// One hot-reload poll and what follows from its outcome.
void apply_config_reload();

// What the gesture list opens with.
struct GestureListRequest {
  std::optional<TargetWindow> target{};
  vars::Variables variables{};
  std::int32_t x = 0;
  std::int32_t y = 0;
};
// Leaves the request for the control window (replacing one not yet taken)
// and posts it a wake-up; logs when there is no control window. Any thread.
void request_gesture_list(GestureListRequest request);

// A control request (WM_APP+7) with the sender's process id; a code that is
// no ControlRequest does nothing.
platform::LResult handle_settings_request(platform::WParam code, platform::LParam lparam,
                                          std::uint32_t sender_pid);

// The window procedure.
platform::LResult control_window_proc(platform::Window window, std::uint32_t message,
                                      platform::WParam wparam, platform::LParam lparam);

}  // namespace tw::win
