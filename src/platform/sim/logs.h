// What the simulated desktop records for tests to read back: injected input,
// launches, posts, window deliveries, layered presents and toasts; the API names that fail_next
// takes and the behaviour switches. Plain values, no desktop access.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/file_dialog/file_dialog.h"
#include "platform/icon/icon.h"
#include "platform/text_raster/text_raster.h"
#include "platform/tray/tray.h"
#include "platform/types/types.h"

namespace tw::platform::sim {

// Platform calls that a test can make fail once with fail_next.
enum class Api : std::uint8_t {
  kSetHook,
  kSendInput,
  kPostMessage,
  kPostThreadMessage,
  kSessionNotification,  // registering a window for session changes
  kClientAreaAnimation,  // reading the client-area animation setting
  kSendMessageTimeout,
  kSetTimer,
  kCreateWindow,
  kCreateProcess,
  kShellExecute,
  kLastInputInfo,
  kProcessImagePath,
  kCreateMenu,
  kTrackMenu,
  kCreateIcon,
  kShellNotifyIcon,
  kMakeSurface,
  kUpdateLayeredPart,   // only presents of a dirty part fail
  kUpdateLayeredWhole,  // only presents of the whole surface fail
  kToastNotifier,
  kToastShow,
  kToastHide,
  kWindowPlacement,
  kSetWindowPos,
  kOpenProcessToken,
  kLookupPrivilegeValue,
  kAdjustTokenPrivileges,
  kSetSuspendState,
  // These fail with a system error code (fail_next_code).
  kRegOpenKey,
  kRegQueryValue,
  kRegSetValue,
  kRegDeleteValue,
  kCreateNamedObject,
  kAttachConsole,
  // Clipboard calls (fail_next); the enumeration fails with a code.
  kEmptyClipboard,
  kClipboardAlloc,
  kSetClipboardData,
  kEnumClipboardFormats,
  kEnumMonitors,
  kMonitorInfo,
  kSetDpiContext,
  kPhysicalMonitors,
  kWmi,
  kCaptureScreen,
  kSetDisplayAffinity,
  kPaint,
  kPointerInfo,
  kPointerInfoHistory,
  // The system's text recognizer fails with a result code (fail_next_code).
  kOcrRecognize,
  // These fail with an HRESULT (fail_next_code). kAudioSession makes the
  // session enumerator's next session unreachable.
  kCoInitialize,
  kAudioDevices,
  kAudioDefaultEndpoint,
  kAudioEndpoints,
  kAudioActivate,
  kAudioSessionList,
  kAudioSession,
  kAudioSessionState,
  kAudioSessionPid,
  kAudioSessionVolume,
  kAudioGetLevel,
  kAudioSetLevel,
  kAudioGetMute,
  kAudioSetMute,
  kUiAutomation,
  kUiaFocusedElement,
  kUiaProcessId,
  kUiaHasFocus,
  kUiaCompare,
  kSetWinEventHook,
  kOpenInputDesktop,
  kGuiThreadInfo,
  kWindowStyle,
};

// One physical monitor behind a display monitor, for DDC/CI; a setting
// without a reading cannot be read.
struct DdcMonitor {
  std::optional<std::array<std::uint32_t, 3>> brightness{};  // minimum, current, maximum
  std::optional<std::array<std::uint32_t, 3>> contrast{};
  bool refuses_writes = false;
};
struct DdcWrite {
  std::uint64_t physical = 0;
  bool contrast = false;
  std::uint32_t value = 0;
};
// A WmiMonitorBrightness instance; the simulation names it after its
// monitor's device ("\\.\DISPLAY1").
struct WmiInstance {
  std::string instance_name{};
  std::uint32_t current = 0;
};
// A folder window of the shell as its window collection lists it: one entry
// per tab, the tab's view window and whether it shows, and the folder's
// file-system path (none: a folder without one, such as Control Panel).
struct ShellFolderWindow {
  Window top{};
  Window view{};
  bool view_visible = true;
  std::optional<std::string> path{};
};
struct WmiWrite {
  std::string instance_name{};
  std::uint8_t value = 0;
};

// An audio session of an output endpoint.
struct AudioSessionSpec {
  std::uint32_t pid = 0;
  AudioSessionState state = AudioSessionState::kActive;
  bool system_sounds = false;
  float level = 1;
  bool muted = false;
  friend bool operator==(const AudioSessionSpec&, const AudioSessionSpec&) = default;
};
struct AudioEndpointSpec {
  AudioFlow flow = AudioFlow::kRender;
  bool active = true;
  bool is_default = false;  // the default of its flow (the first such one)
  float level = 1;
  bool muted = false;
  std::vector<AudioSessionSpec> sessions{};
  friend bool operator==(const AudioEndpointSpec&, const AudioEndpointSpec&) = default;
};

// The element UI Automation reports as focused; CompareElements calls two
// elements the same when their ids are.
struct UiElementSpec {
  std::uint64_t id = 0;
  std::uint32_t pid = 0;
  bool has_keyboard_focus = true;
  std::optional<bool> password = false;  // none: the property read fails
};

// One format on the clipboard and its block's bytes.
struct ClipboardEntry {
  std::uint32_t format = 0;
  std::vector<std::byte> bytes{};
  friend bool operator==(const ClipboardEntry&, const ClipboardEntry&) = default;
};
enum class ClipboardMoment : std::uint8_t { kOpen, kRead };

// One record that a send_input call inserted; `call` numbers the calls
// from 1, so the records of one call share it.
struct InjectedRecord {
  std::uint64_t call = 0;
  std::uint32_t tid = 0;  // the sending thread
  InputRecord input;
};

// A program start, recorded instead of run.
struct LaunchRecord {
  std::string application{};  // empty when the command line names it
  std::string command_line{};
  std::uint32_t creation_flags = 0;
  std::uint32_t show_window = 0;
  std::uint32_t parent_pid = 0;  // 0: this process
  bool elevated = false;         // the new process inherits elevation
};

// A ShellExecute request, recorded instead of run.
struct ShellRecord {
  std::string verb{};
  std::string file{};
  std::string parameters{};
  std::uint32_t show = 0;
};

struct PostRecord {
  Window window{};
  std::uint32_t message = 0;
  WParam wparam = 0;
  LParam lparam = 0;
};

// Input that passed the hooks and reached a window (or the foreground).
struct DeliveryRecord {
  Window window{};
  std::uint32_t message = 0;
  PointI pt{};
  std::uint32_t vk = 0;
  bool injected = false;
};

// A show command given to a window (ShowWindow).
struct ShowRecord {
  Window window{};
  std::uint32_t command = 0;
};

// A SetWindowPos call; `insert_after` may be one of the special handles.
struct WindowPosRecord {
  Window window{};
  Window insert_after{};
  RectI rect{};  // x, y and size as passed, in left/top/right/bottom form
  std::uint32_t flags = 0;
};

// A sleep request (SetSuspendState); the simulated machine wakes at once.
struct SuspendRecord {
  bool hibernate = false;
  bool force = false;
  bool wake_events_disabled = false;
};

// One present of a layered window.
struct PresentRecord {
  Window window;
  RectI rect;  // where the window stands now
  bool partial = false;
  std::uint32_t time = 0;  // tick count
  RectI copied{};          // the surface part taken, surface coordinates
};

// A set_capture_excluded call; `exclude` hides the window from captures.
struct AffinityRecord {
  Window window{};
  bool exclude = false;
  bool ok = false;
};

// A part of a plain window marked as needing paint (invalidate), or painted
// from the caller's pixels (paint_window); client coordinates.
struct PaintRecord {
  Window window{};
  RectI rect{};
  bool painted = false;
};

// An input method call for one of our windows.
enum class ImeCall : std::uint8_t { kAttach, kDetach, kPlace };
struct ImeRecord {
  Window window{};
  ImeCall call = ImeCall::kAttach;
  PointI composition{};  // client coordinates; kPlace only
  PointI candidates{};
};

// A menu item as it stood when its menu was shown.
enum class MenuItemKind : std::uint8_t { kCommand, kSubmenu, kSeparator };
struct MenuItemRecord {
  MenuItemKind kind = MenuItemKind::kCommand;
  std::uint32_t id = 0;  // commands only
  std::string text{};
  bool checked = false;
  bool disabled = false;                // grayed or disabled
  std::vector<MenuItemRecord> items{};  // a submenu's items
};

// One shown popup menu and what the user did with it.
struct MenuRecord {
  Window owner{};
  PointI at{};
  std::uint32_t flags = 0;
  std::optional<RectI> exclude{};
  std::vector<MenuItemRecord> items{};
  std::uint32_t chosen = 0;  // 0: dismissed
};

// What the user picks in the next shown menu: an item's id, or the first
// command item (at any depth) with this text.
using MenuChoice = std::variant<std::uint32_t, std::string>;

// An icon's pixels as made: premultiplied BGRA, rows from the top.
struct IconImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> bgra{};
};

// A tray icon as the shell shows it now.
struct TrayIconState {
  Window window{};
  std::uint32_t id = 0;
  std::uint32_t callback_message = 0;
  Icon icon{};
  std::string tip{};
};

// One shell_notify_icon call; the texts as far as their flags set them.
struct TrayRecord {
  TrayAction action = TrayAction::kAdd;
  Window window{};
  std::uint32_t id = 0;
  std::uint32_t flags = 0;
  Icon icon{};
  std::string tip{};
  std::string info{};
  std::string info_title{};
  bool ok = false;
};

// A balloon the shell showed.
struct BalloonRecord {
  Window window{};
  std::uint32_t id = 0;
  std::string text{};
  std::string title{};
};

// A live hotkey registration, or one held by another program.
struct HotkeyRecord {
  Window window{};
  std::int32_t id = 0;
  std::uint32_t modifiers = 0;
  std::uint32_t vk = 0;
};

// One register_hotkey (registered) or unregister_hotkey call.
struct HotkeyCall {
  Window window{};
  std::int32_t id = 0;
  std::uint32_t modifiers = 0;
  std::uint32_t vk = 0;
  bool registered = true;
  bool ok = false;
};

// What happened to a toast: shown (or filed, with SuppressPopup), hidden,
// or released by the program (its last handle dropped).
enum class ToastEvent : std::uint8_t { kShown, kHidden, kReleased };

struct ToastRecord {
  std::uint64_t toast = 0;
  ToastEvent event = ToastEvent::kShown;
  std::string app_id{};  // empty for kReleased
  std::string xml{};
  bool suppress_popup = false;
};

struct OcrBitmapSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const OcrBitmapSize&, const OcrBitmapSize&) = default;
};

// A word the simulated text recognizer reports; an unreadable one fails
// when its text or rectangle is read.
struct OcrWordSpec {
  std::string text{};
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool readable = true;
};
// The system's text recognizer: its size limit (none: cannot be read) and
// the lines of words it reads in any bitmap.
struct OcrEngineSpec {
  std::optional<std::uint32_t> max_dimension = 4096;
  std::vector<std::vector<OcrWordSpec>> lines{};
};

// A font some text of ours asked the font cache for.
struct FontRequest {
  std::string face{};
  std::uint32_t pixel_size = 0;
  FontWeight weight = FontWeight::kRegular;
  friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

struct Logs {
  std::vector<InjectedRecord> injected{};
  std::vector<LaunchRecord> launches{};
  std::vector<ShellRecord> shell{};
  std::vector<PostRecord> posts{};
  std::vector<DeliveryRecord> deliveries{};
  std::vector<PresentRecord> presents{};
  std::vector<ToastRecord> toasts{};
  // attach_parent_console calls, successful or not.
  std::uint32_t console_attaches = 0;
  std::vector<MenuRecord> menus{};
  std::vector<TrayRecord> tray{};
  std::vector<BalloonRecord> balloons{};
  std::vector<HotkeyCall> hotkeys{};
  std::vector<ShowRecord> shows{};
  std::vector<WindowPosRecord> window_positions{};
  std::vector<SuspendRecord> suspends{};
  // Every DPI awareness context a thread switched to, in order.
  std::vector<std::intptr_t> dpi_contexts{};
  std::vector<DdcWrite> ddc_writes{};
  std::uint32_t ddc_reads = 0;
  std::uint32_t wmi_reads = 0;
  std::vector<WmiWrite> wmi_writes{};
  // Every file, folder or "save as" dialog shown, in order, as the system
  // was asked.
  std::vector<AskedFileDialog> file_dialogs{};
  std::vector<AffinityRecord> affinities{};
  std::vector<PaintRecord> paints{};
  std::uint32_t dwm_flushes = 0;
  std::vector<ImeRecord> ime{};
  // Every cursor shape set, in order.
  std::vector<CursorShape> cursors{};
  // The size of every bitmap the system's text recognizer was given.
  std::vector<OcrBitmapSize> ocr_bitmaps{};
  // Every font asked of a font cache, found there or opened, in order.
  std::vector<FontRequest> fonts{};
  // Calls of the reads a frame loop may repeat.
  std::uint32_t cursor_reads = 0;         // cursor_pos
  std::uint32_t key_state_reads = 0;      // key_down
  std::uint32_t foreground_reads = 0;     // foreground_window
  std::uint32_t input_desktop_opens = 0;  // open_input_desktop
};

struct Switches {
  // Another tool re-sends every marked injected event without the marker.
  bool foreign_resend_unmarked = false;
  // The system stops calling the hooks; input still stamps the tick.
  bool drop_hooks = false;
  // The system inserts at most this many records of each send_input call
  // and drops the rest (input blocked, for instance by a higher-integrity
  // foreground program).
  std::optional<std::uint32_t> insert_only{};
  // The system refuses to change the foreground window (foreground lock).
  bool refuse_foreground = false;
  // Our windows have no input method context to place.
  bool no_ime_context = false;
};

}  // namespace tw::platform::sim
