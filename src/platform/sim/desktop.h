// The test control of the simulated desktop: one sim::Desktop per test
// (RAII; the platform calls reach it while it lives), its builders, the
// physical input players, virtual time, logs, failures and switches.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/base/error/error.h"
#include "platform/keyboard/layout.h"
#include "platform/library/library.h"
#include "platform/sim/logs.h"
#include "platform/toast/toast.h"
#include "platform/types/types.h"

namespace tw::platform::detail {
struct State;
}

namespace tw::platform::sim {

// A pen stroke as the system reports it to the window under its first point:
// a down there, updates that each coalesce `coalesce` later points (their
// history newest first), then an up at the last point, or, when canceled, a
// last update marked canceled and no up.
struct PenStroke {
  std::vector<PointI> points{};  // at least one
  std::uint32_t pointer_id = 1;
  std::uint32_t coalesce = 1;
  bool canceled = false;
};

struct MonitorSpec {
  RectI rect{};
  std::optional<RectI> work{};  // default: the rectangle
  std::uint32_t dpi = 96;
  bool primary = false;
  std::string device{};  // default: "\\.\DISPLAY<n>"
};

// A window of another program (or of this one, without a procedure).
struct WindowSpec {
  std::string class_name{};
  std::string title{};
  std::optional<std::u16string> title_utf16{};  // overrides `title` as stored
  std::uint32_t pid = 0;
  std::uint32_t tid = 0;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  RectI rect{};
  Window owner{};
  Window parent{};
  bool visible = true;
};

struct ProcessSpec {
  std::string image_path{};
  bool elevated = false;
  bool protected_ = false;  // its path and token cannot be read
};

enum class Button : std::uint8_t { kLeft, kRight, kMiddle, kX1, kX2 };

// The executable of this process on a new desktop.
inline constexpr std::string_view kOwnExePath = "C:\\Program Files\\Tracewhirl\\tracewhirl.exe";

// A text as another program puts it: CF_UNICODETEXT, with its zero unit
// unless `terminated` is false.
ClipboardEntry unicode_text_entry(std::string_view text, bool terminated = true);

class Desktop {
 public:
  // An empty desktop: the desktop window, this process (pid 4242,
  // kOwnExePath, not elevated), no monitors.
  Desktop();
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // ---- builders ----
  Monitor add_monitor(const MonitorSpec& spec);
  // Adds a window on top of the Z order (or above its parent's children).
  Window add_window(const WindowSpec& spec);
  void add_process(std::uint32_t pid, const ProcessSpec& spec);
  void remove_process(std::uint32_t pid);
  void remove_window(Window w);
  void own_process(std::uint32_t pid, std::string exe_path, bool elevated = false);
  std::uint32_t own_pid() const;
  void set_foreground(Window w);
  void set_shell_window(Window w);
  void set_cursor(PointI p);
  void set_key(std::uint32_t vk, bool down);
  // Sets the tick count as it reads now; it wraps at 2^32.
  void set_tick(std::uint32_t tick);
  void set_env(std::string name, std::string value);
  void set_ui_languages(std::vector<std::string> tags);
  // Marks a thread of this process as not pumping its messages.
  void set_hung(std::uint32_t tid, bool hung);
  void set_switches(const Switches& switches);
  // Switch "deliver this event re-entrantly in the next host call": holds a
  // physical press or release back; the next window, monitor or cursor
  // query made inside a hook procedure runs it through the hook chains
  // there, before that query answers.
  void hold_reentrant_button(Button b, bool down);
  void hold_reentrant_key(std::uint32_t vk, bool down);
  // Whether the event delivered that way passed the hooks; none while it is
  // held or still on its way.
  std::optional<bool> reentrant_verdict() const;
  // The last interest the hook code reported (input_interest); none before
  // the first report.
  std::optional<InputInterest> input_interest() const;
  // The window's placement show state (1 normal, 2 minimised, 3 maximised);
  // maximised, it covers its monitor's work area until restored.
  void set_show_state(Window w, std::uint32_t show_cmd);
  // The invisible borders of a window as insets (left, top, right, bottom)
  // from its rectangle, default none; std::nullopt: its frame bounds cannot
  // be read.
  void set_frame_margins(Window w, std::optional<RectI> margins);
  // The window manager hides the window (is_cloaked answers true).
  void set_cloaked(Window w, bool cloaked);
  // The smallest size set_window_pos gives the window.
  void set_min_size(Window w, std::int32_t width, std::int32_t height);
  // The window stays maximised or minimised when asked to restore.
  void set_cannot_restore(Window w, bool refuses);
  // Makes `w` the focused window of the thread that owns it (a focus
  // WinEvent). set_foreground raises a foreground WinEvent.
  void set_focus(Window w);
  // The session changes (WTS event `code`): every window of ours registered
  // for session changes is posted kWmWtsSessionChange with wparam = code.
  void session_event(std::uint32_t code);
  // The system's client-area animation setting (default on).
  void set_client_area_animation(bool on);
  // The input desktop becomes a secure one (lock screen, elevation prompt)
  // that cannot be opened, or the user's again; a change raises a
  // desktop-switch WinEvent.
  void set_secure_desktop(bool secure);
  // The keyboard layout thread `tid` uses (kLayoutUs, kLayoutGerman,
  // kLayoutFrench); US until set.
  void set_keyboard_layout(std::uint32_t tid, KeyboardLayout layout);
  // Whether the account holds privilege `name` and the token has it enabled.
  void set_privilege(const std::string& name, bool held, bool enabled);
  bool privilege_enabled(const std::string& name) const;
  // How many handles to the own token are open.
  std::uint32_t open_tokens() const;

  // ---- players: physical input, as a person gives it ----
  // Each stamps the last-input tick, runs the hook chains (blocking until
  // they are done) and returns whether the event passed them.
  bool mouse_move(PointI p);
  bool mouse_button(Button b, bool down);
  // `delta` in wheel units (120 a notch, positive away from the user).
  bool wheel(std::int32_t delta, bool horizontal = false);
  bool key(std::uint32_t vk, bool down, std::uint32_t scan = 0, bool extended = false);
  // Posts the stroke's pointer messages; fails without points or a window
  // of this process under the first one.
  [[nodiscard]] Result<void> pen_stroke(const PenStroke& stroke);
  // The touch and pen feedback a window has set for a type; none when unset.
  std::optional<bool> window_feedback(Window w, std::uint32_t feedback_type) const;

  // ---- time ----
  // Moves desktop time forward, waking waiters in deadline order; returns
  // once every thread waiting through the platform is blocked again, and
  // fails when one does not settle within the settle limit (real time).
  [[nodiscard]] Result<void> advance(std::uint32_t ms);
  // Waits (real time, at most the settle limit) until `threads` threads are
  // blocked in the platform, so a test knows a thread it started has
  // reached its wait.
  [[nodiscard]] Result<void> wait_blocked(std::size_t threads);
  // How long advance and wait_blocked wait for threads (default 5 s).
  void set_settle_limit(std::chrono::milliseconds limit);
  // Desktop time in milliseconds since the desktop was made.
  std::int64_t now_ms() const;
  // From now on desktop time is the system's: readings follow it and waiters
  // wake at their deadlines, as a running program needs; `advance` then
  // fails. Once per desktop.
  [[nodiscard]] Result<void> follow_real_time();
  // Desktop time will run `rate` times as fast as the system's once it
  // follows real time, so a test can watch a program's long wait end
  // quickly. Before follow_real_time only; kInvalidArgument after or for 0.
  [[nodiscard]] Result<void> set_time_rate(std::uint32_t rate);
  // The interval of a window's running timer `id`; none when it is not set.
  std::optional<std::uint32_t> timer_interval(Window w, std::uintptr_t id) const;

  // ---- drawn pixels ----
  // The screen behind all windows: premultiplied BGRA at the virtual
  // screen's origin (default: black).
  void set_screen_image(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> bgra);
  // A presented pixel of a layered window as 0xAARRGGBB, premultiplied; none
  // outside its surface or for a window that never presented.
  std::optional<std::uint32_t> pixel(Window w, std::int32_t x, std::int32_t y) const;
  // Writes a layered window's surface, un-premultiplied, as an RGBA PNG.
  [[nodiscard]] Result<void> write_png(Window w, const std::filesystem::path& path) const;
  // Writes the virtual screen: the screen image with every visible layered
  // window composed over it in Z order.
  [[nodiscard]] Result<void> write_desktop_png(const std::filesystem::path& path) const;

  // ---- menus ----
  // What the user picks in the next shown popup menu; each shown menu takes
  // one queued choice, and a menu without one is dismissed. A choice naming
  // a disabled item, a separator or nothing in the menu dismisses it too.
  void choose_in_menu(MenuChoice choice);

  // ---- tray icons, icons and hotkeys ----
  // The tray icons the shell shows now, in the order they were added.
  std::vector<TrayIconState> tray_icons() const;
  // The pixels an icon was made from; none for no icon or a destroyed one.
  std::optional<IconImage> icon_image(Icon icon) const;
  // The icon the shell gives for a file (path compared ignoring ASCII case);
  // none removes it. It has the one size of its fixture.
  void set_file_icon(std::string_view path, std::optional<FileIcon> icon);
  // The user acts on a tray icon: its callback message is posted to its
  // window as the shell sends version 4 callbacks: wparam = the cursor's
  // x (low word) and y (high word), lparam = `mouse_message` (kWmRButtonUp,
  // kNinBalloonUserClick, …) in the low word and the id in the high word.
  // Fails when no such icon is shown.
  [[nodiscard]] Result<void> tray_event(Window w, std::uint32_t id, std::uint32_t mouse_message);
  // The shell restarts: every tray icon is gone, and each top-level window
  // of this process is posted the registered "TaskbarCreated" message.
  void restart_shell();
  // Another program holds this combination from now on.
  void take_hotkey_elsewhere(std::uint32_t modifiers, std::uint32_t vk);
  // The user presses a hotkey: WM_HOTKEY is posted to the window that
  // registered it; false when no window of ours has it.
  bool press_hotkey(std::uint32_t modifiers, std::uint32_t vk);
  // The live hotkey registrations of this process.
  std::vector<HotkeyRecord> hotkeys() const;

  // ---- toasts ----
  // The user acts on a toast (its body: empty arguments; a button: the
  // button's arguments) or dismisses it. The handler runs on a thread of the
  // system's own and this returns after it; false when the program has
  // released the toast.
  bool activate_toast(std::uint64_t toast, std::string arguments = {});
  bool dismiss_toast(std::uint64_t toast,
                     ToastDismissReason reason = ToastDismissReason::kUserCanceled);

  // ---- clipboard ----
  // Another program empties the clipboard and puts `entries` on it, one
  // write (and sequence number) per entry.
  void put_clipboard(std::vector<ClipboardEntry> entries);
  // The formats set on the clipboard, in order; the derived ones not listed.
  std::vector<ClipboardEntry> clipboard_entries() const;
  // Another program holds the clipboard through the next `opens` attempts
  // of this process to open it.
  void hold_clipboard(std::uint32_t opens);
  // Another program writes `entries` (as put_clipboard) just before this
  // process next opens the clipboard, or next reads a block from it.
  void write_clipboard_at(ClipboardMoment moment, std::vector<ClipboardEntry> entries);
  // The foreground program's answer to injected Ctrl+letter: `app` gets the
  // letter's key on the sending thread once that send_input call is done
  // (no desktop lock held, so it may use the clipboard). Empty: none.
  void set_clipboard_app(std::function<void(std::uint32_t vk)> app);

  // ---- monitor settings ----
  // The physical monitors DDC/CI finds behind `m` (none: it has none).
  void set_ddc_monitors(Monitor m, std::vector<DdcMonitor> physical);
  // Runs on the calling thread at the start of every DDC/CI reading, no
  // desktop lock held: a test holds a pass there.
  void set_ddc_gate(std::function<void()> gate);
  // The WmiMonitorBrightness instances, in the order WMI lists them.
  void set_wmi_instances(std::vector<WmiInstance> instances);
  std::vector<WmiInstance> wmi_instances() const;
  // The shell's folder windows, in the order its window collection lists
  // them.
  void set_shell_folder_windows(std::vector<ShellFolderWindow> windows);
  // The current DDC/CI readings of `m`'s physical monitors.
  std::vector<DdcMonitor> ddc_monitors(Monitor m) const;

  // ---- shell ----
  // The Pictures folder the shell names (none: it cannot say).
  void set_pictures_folder(std::optional<std::string> folder);
  // The next file, folder or "save as" dialog returns `path` (none: the user
  // cancels); queued.
  void answer_file_dialog(std::optional<std::string> path);
  // A library of another party at `path` (a Windows path, any case) with
  // these entry points; a program can load only the libraries added here.
  void add_library(std::string path, std::map<std::string, LibrarySymbol, std::less<>> symbols);
  // The system's temporary folder (none: it cannot say).
  void set_temp_folder(std::optional<std::string> folder);
  // The system's text recognizer from now on; none (the default): no OCR
  // language is installed.
  void set_system_ocr(std::optional<OcrEngineSpec> engine);

  // ---- audio, COM and UI Automation ----
  void set_audio_endpoints(std::vector<AudioEndpointSpec> endpoints);
  std::vector<AudioEndpointSpec> audio_endpoints() const;
  // Runs on the calling thread whenever a device enumerator is made, no
  // desktop lock held: a test holds a pass there.
  void set_audio_gate(std::function<void()> gate);
  // The most device enumerators that were alive at one time.
  std::uint32_t audio_peak_users() const;
  // COM initialisations of all threads not yet undone.
  std::uint32_t com_initializations() const;
  void set_focused_element(std::optional<UiElementSpec> element);
  // GetFocusedElement answers after this much desktop time.
  void set_uia_delay(std::uint32_t ms);
  // Automation objects and elements not yet released.
  std::uint32_t uia_objects() const;

  // ---- files ----
  // The FileDescription string of `path`'s version resource, stored as
  // given; none: the file has no version resource.
  void set_file_info(std::string_view path, std::optional<std::string> description);

  // ---- logs and failures ----
  Logs logs() const;
  void clear_logs();
  // The call of `api` after `skip` more successful ones fails with `error`.
  void fail_next(Api api, Error error, std::uint32_t skip = 0);
  // The same for the calls that report a system error code (registry,
  // named objects, console).
  void fail_next_code(Api api, std::uint32_t code, std::uint32_t skip = 0);

  // ---- files shared across processes ----
  // Where registry.json, the named-object locks and the console record live
  // for this desktop. Until one is named: a private folder of the desktop's
  // own, made on first use and removed with it, so no two tests share one
  // and none touches the user's folders.
  void set_simulation_folder(std::filesystem::path folder);
  // From now on the folder is a running program's (an unnamed folder then
  // is TRACEWHIRL_SIM_DIR, else the folder of config.json).
  void use_process_folder();

 private:
  bool play(std::uint32_t message, HookKind kind, std::uint32_t mouse_data, std::uint32_t vk,
            std::uint32_t scan, std::uint32_t flags, std::optional<PointI> pt = std::nullopt);

  std::unique_ptr<detail::State> state_{};
  std::thread pacer_{};
  std::chrono::milliseconds settle_limit_{5000};
};

}  // namespace tw::platform::sim
