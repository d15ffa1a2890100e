// The simulated desktop's shared state and its scheduler: every platform call
// locks it, and every wait goes through `wait_platform` so that sim::Desktop
// can tell when all threads are blocked. Private to the platform module.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/base/clock/virtual_clock.h"
#include "core/base/error/error.h"
#include "platform/com/com.h"
#include "platform/input/input.h"
#include "platform/input/win_event.h"
#include "platform/keyboard/layout.h"
#include "platform/library/library.h"
#include "platform/sim/logs.h"
#include "platform/types/types.h"

namespace tw::platform::detail {

struct WindowRec {
  std::string class_name;
  std::uint32_t class_style = 0;
  std::u16string title;
  std::uint32_t pid = 0;
  std::uint32_t tid = 0;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  RectI rect;
  Window owner;
  Window parent;
  bool visible = true;
  std::uint32_t show_cmd = 1;  // the placement's: 1 normal, 2 minimised, 3 maximised
  RectI normal_rect;           // where a maximised window goes back to
  // The invisible borders (left, top, right, bottom insets); none: the
  // frame bounds cannot be read.
  std::optional<RectI> frame_margins = RectI{};
  std::int32_t min_width = 0;
  std::int32_t min_height = 0;
  bool cannot_restore = false;
  bool cloaked = false;
  bool excluded_from_capture = false;  // its display affinity
  bool ime_attached = true;            // windows start with the default context
  bool session_notify = false;         // registered for session changes
  bool local = false;                  // made by a thread of this process: has a queue
  std::thread::id thread;
  WindowProc proc;
  std::map<std::string, LParam, std::less<>> props;
  std::map<std::uint32_t, bool> feedback;  // touch and pen feedback by type
  // The client part that needs paint (plain windows); none: all painted.
  std::optional<RectI> update;
  // The last presented layered surface, or what a plain window painted:
  // premultiplied BGRA.
  std::vector<std::uint8_t> surface;
  std::int32_t surface_width = 0;
  std::int32_t surface_height = 0;
  // A layered window's one alpha over what it paints (set_layered_alpha).
  std::optional<std::uint8_t> constant_alpha;
};

struct MonitorRec {
  RectI rect;
  RectI work;
  std::uint32_t dpi = 96;
  bool primary = false;
  std::string device;
};

struct ProcessRec {
  std::string image_path;  // UTF-8; empty when the process has none
  bool elevated = false;
  bool protected_ = false;
};

struct PrivilegeRec {
  bool held = false;     // the account has it
  bool enabled = false;  // enabled in this process's token
};

struct TimerRec {
  Window window;
  std::uintptr_t id = 0;
  std::uint32_t interval = 0;
  std::int64_t due = 0;
};

// An owned file descriptor, closed with its owner.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

struct Queue {
  std::uint32_t tid = 0;
  std::deque<Message> posted;
  std::deque<std::function<void()>> jobs;  // sent messages and hook calls
  std::vector<TimerRec> timers;
  bool quit = false;
  int quit_code = 0;
  bool hung = false;  // a test marked the thread as not pumping
  std::int64_t hung_since = 0;
  bool in_pump_wait = false;  // blocked in get_message: responsive
  std::int64_t last_pump = 0;
  // Outside descriptors that wake the message wait, and the eventfd through
  // which desktop changes wake a thread that waits on them.
  std::vector<int> wake_fds;
  UniqueFd poke;
};

struct HookRec {
  std::uint64_t id = 0;
  HookKind kind = HookKind::kMouse;
  HookProc proc;
  std::thread::id thread;
  bool removed = false;
};

// One input event on its way through a hook chain.
struct Delivery {
  HookKind kind = HookKind::kMouse;
  std::uint32_t message = 0;
  MouseHookData mouse;
  KeyHookData key;
  bool injected = false;
  // An injected mouse event placed where the cursor is when the system takes
  // it up, after the events before it, plus this offset (a relative move's;
  // none: `mouse.pt` holds its place already).
  std::optional<PointI> from_cursor;
  std::vector<std::shared_ptr<HookRec>> hooks;  // newest first
  std::size_t next = 0;
  // Set for physical input: the player waits for the verdict.
  bool sync = false;
  bool done = false;
  bool passed = false;
};

struct WinEventHookRec {
  std::uint64_t id = 0;
  WinEvent event = WinEvent::kForeground;
  WinEventProc proc;
  std::thread::id thread;
  bool removed = false;
};

struct ToastImpl;

struct WaitRec {
  std::optional<std::int64_t> deadline;
  std::uint64_t seen_gen = 0;
  bool idle = false;
  int poke_fd = -1;  // waits in poll() on its descriptors: poke to wake
};

struct MenuItemRec {
  sim::MenuItemKind kind = sim::MenuItemKind::kCommand;
  std::uint32_t id = 0;
  std::string text{};
  std::uint32_t flags = 0;
  std::uint64_t submenu = 0;
};

struct MenuRec {
  std::vector<MenuItemRec> items;
  bool owned = false;  // a submenu of another menu
};

struct TrayIconRec {
  Window window{};
  std::uint32_t id = 0;
  std::uint32_t callback_message = 0;
  Icon icon{};
  std::u16string tip{};
};

struct ClipboardRec {
  std::vector<sim::ClipboardEntry> entries;  // in the order they were set
  std::uint32_t sequence = 1;
  std::optional<std::thread::id> open_by;
  Window opener;
  std::uint32_t held_opens = 0;  // attempts that find another program holding it
  bool derived_ready = true;     // the writer closed it since its last write
  // What another program writes before the next open or block read.
  std::optional<std::vector<sim::ClipboardEntry>> write_at_open;
  std::optional<std::vector<sim::ClipboardEntry>> write_at_read;
  std::function<void(std::uint32_t vk)> app;               // answers injected Ctrl+letter
  std::map<std::uint64_t, std::vector<std::byte>> blocks;  // allocated, not yet set
  std::uint64_t next_block = 0x50001;
};

struct State {
  std::mutex mutex;
  std::condition_variable changed;  // waiters sleep on this
  std::condition_variable settle;   // sim::Desktop::advance sleeps on this
  std::uint64_t gen = 0;            // bumped by every change a waiter may care about

  // Desktop time, moved only by sim::Desktop::advance; or, once the desktop
  // follows real time, the system's clock from the switch on.
  VirtualClock clock;
  bool real_time = false;
  Clock::SteadyTime real_origin{};     // the system's time at the switch
  Clock::SteadyTime virtual_origin{};  // desktop time at the switch
  std::uint32_t time_rate = 1;         // desktop time per unit of the system's
  bool pacer_stop = false;
  std::uint32_t tick_base = 0;

  std::map<std::uint64_t, WindowRec> windows;
  std::vector<Window> z_order;  // top first; children too
  std::uint64_t next_handle = 0x10010;
  Window desktop;
  Window shell;
  Window foreground;
  Window capture;
  // Pen frames, newest first, waiting for their pointer message's dispatch,
  // and the frames of the pointer message dispatched last, by pointer id.
  std::map<std::uint32_t, std::deque<std::vector<PointerInfo>>> pointer_frames;
  std::map<std::uint32_t, std::vector<PointerInfo>> pointer_current;

  std::map<std::uint64_t, MonitorRec> monitors;  // in enumeration order by id
  std::uint64_t next_monitor = 0x20001;

  std::map<std::thread::id, std::intptr_t> dpi_contexts;
  std::map<std::uint64_t, std::vector<sim::DdcMonitor>> ddc;  // by monitor
  std::function<void()> ddc_gate;
  std::vector<sim::WmiInstance> wmi;
  std::vector<sim::ShellFolderWindow> shell_folders;
  // Each thread's apartment and its COM initialisations still to be undone.
  struct ComThread {
    std::uint32_t depth = 0;
    ComApartment model = ComApartment::kMultithreaded;
  };
  std::map<std::thread::id, ComThread> com_threads;
  std::vector<sim::AudioEndpointSpec> audio_endpoints;
  std::function<void()> audio_gate;
  std::uint32_t audio_users = 0;  // device enumerators alive
  std::uint32_t audio_peak_users = 0;
  std::optional<sim::UiElementSpec> focused_element;
  std::uint32_t uia_delay_ms = 0;
  std::uint32_t uia_objects = 0;  // automation objects and elements alive
  // FileDescription strings of version resources, by path in ASCII lower case.
  std::map<std::string, std::string, std::less<>> file_descriptions;
  std::map<std::uint32_t, ProcessRec> processes;
  // Processes of other programs that the bridge put in `processes` while
  // they talk to us.
  std::set<std::uint32_t> peer_processes;
  std::uint32_t own_pid = 4242;
  // The own token's privileges by name, and how many handles to it are open.
  std::map<std::string, PrivilegeRec, std::less<>> privileges{
      {"SeShutdownPrivilege", {true, false}}};
  std::uint64_t next_token = 0x30001;
  std::uint32_t open_tokens = 0;
  // The focused window of each thread (by thread id), as a thread's GUI
  // information tells it.
  std::map<std::uint32_t, Window> focus;
  // The class styles of our window classes by class name, fixed by the
  // first window of each.
  std::map<std::string, std::uint32_t, std::less<>> class_styles;

  std::map<std::thread::id, Queue> queues;
  std::uint32_t next_tid = 1000;
  std::map<std::thread::id, WaitRec> waiters;
  std::map<std::thread::id, bool> registered;  // threads that wait through us

  std::vector<std::shared_ptr<HookRec>> hooks;  // newest first
  std::uint64_t next_hook = 1;
  std::vector<std::shared_ptr<WinEventHookRec>> win_event_hooks;
  std::uint64_t next_win_event_hook = 0x60001;
  bool secure_desktop = false;  // the input desktop cannot be opened
  // Each thread's keyboard layout (by thread id); US when not set.
  std::map<std::uint32_t, KeyboardLayout> keyboard_layouts;
  // A physical event held back for the next query made inside a hook
  // procedure, and the last one delivered that way.
  std::shared_ptr<Delivery> held;
  std::shared_ptr<Delivery> held_delivered;
  std::optional<InputInterest> interest;
  std::optional<bool> own_elevated;  // read once per desktop

  std::array<bool, 256> key_down{};
  std::array<bool, 256> key_toggled{};
  PointI cursor;
  std::uint32_t last_input_tick = 0;

  ClipboardRec clipboard;

  // The screen behind all windows, BGRA at the virtual screen's origin;
  // empty: black.
  std::vector<std::uint8_t> screen;
  std::int32_t screen_width = 0;
  std::int32_t screen_height = 0;

  std::map<std::string, std::string, std::less<>> environment;
  std::vector<std::string> ui_languages{"en-US"};
  bool client_area_animation = true;

  std::map<std::uint64_t, MenuRec> menus;
  std::uint64_t next_menu = 0x30001;
  std::deque<sim::MenuChoice> menu_choices;  // for the next shown menus

  std::map<std::uint64_t, sim::IconImage> icons;
  std::map<std::string, FileIcon, std::less<>> file_icons;  // by lower-case path
  std::uint64_t next_icon = 0x40001;
  std::vector<TrayIconRec> tray_icons;  // in the order they were added
  std::map<std::string, std::uint32_t, std::less<>> registered_messages;
  std::uint32_t next_registered_message = 0xC000;
  std::vector<sim::HotkeyRecord> hotkeys;
  std::vector<sim::HotkeyRecord> foreign_hotkeys;  // held by other programs

  // Toasts the program made, for the test control to fire their events.
  std::map<std::uint64_t, std::weak_ptr<ToastImpl>> toasts;
  std::uint64_t next_toast = 1;

  std::optional<std::string> pictures_folder{"C:\\Users\\User\\Pictures"};
  // Libraries a program may load: the lower-cased path and the entry points.
  std::vector<std::pair<std::string, std::map<std::string, LibrarySymbol, std::less<>>>> libraries;
  std::optional<std::string> temp_folder{"C:\\Users\\User\\AppData\\Local\\Temp"};
  // The text recognizer; none: no OCR language is installed.
  std::optional<sim::OcrEngineSpec> system_ocr;
  // What the next dialogs of either file dialog form answer, in order; none
  // left: cancelled.
  std::deque<std::optional<std::string>> file_dialog_answers;

  sim::Logs logs;
  struct Failure {
    std::uint32_t skip = 0;  // successful calls still to come before it
    Error error;
  };
  std::map<sim::Api, std::deque<Failure>> failures;
  struct CodeFailure {
    std::uint32_t skip = 0;
    std::uint32_t code = 0;
  };
  std::map<sim::Api, std::deque<CodeFailure>> code_failures;
  // Named by a test; else the private folder below, or with
  // `process_folder` the environment's or the config folder.
  std::optional<std::filesystem::path> simulation_folder;
  bool process_folder = false;
  std::filesystem::path private_folder;  // made on first use, removed with the desktop
  sim::Switches switches;

  Clock::SteadyTime steady_now() {
    if (!real_time) return clock.steady_now();
    return virtual_origin + (real_clock().steady_now() - real_origin) * time_rate;
  }
  Clock::UtcTime utc_now() { return real_time ? real_clock().utc_now() : clock.utc_now(); }
  LocalTime local_now() { return real_time ? real_clock().local_now() : clock.local_now(); }
  // Milliseconds of desktop time since the desktop was made.
  std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(steady_now().time_since_epoch())
        .count();
  }
  void set_now_ms(std::int64_t t) { clock.advance(std::chrono::milliseconds(t - now_ms())); }
  std::uint32_t tick() { return tick_base + static_cast<std::uint32_t>(now_ms()); }
  void bump() {
    ++gen;
    changed.notify_all();
    settle.notify_all();
    poke_waiters();
  }
  void poke_waiters();
};

// The live desktop; aborts the process when no sim::Desktop exists.
State& state();
// The live desktop, or null when none exists.
State* live_state();
// Installs or clears the live desktop (sim::Desktop does).
void set_state(State* s);

// Takes the next failure queued for `api`, if any. Lock held.
std::optional<Error> take_failure(State& s, sim::Api api);

// Takes the next system error code queued for `api`, if any. Lock held.
std::optional<std::uint32_t> take_code_failure(State& s, sim::Api api);

// The calling thread's queue, made on first use. Lock held.
Queue& own_queue(State& s);
// The queue of `thread`, or null when it has none. Lock held.
Queue* queue_of(State& s, std::thread::id thread);

// Waits until `ready()` or until virtual time reaches `deadline`. Counts the
// thread as blocked for sim::Desktop::advance while it waits. Lock held.
void wait_platform(State& s, std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready,
                   std::optional<std::int64_t> deadline);

// Gives a window a placement show state; maximised, it covers the work area
// of its monitor, restored it goes back to its normal place. Lock held.
void set_show_cmd(State& s, WindowRec& rec, std::uint32_t show_cmd);

// A live window record, or null for none or a destroyed one. Lock held.
WindowRec* find_window(State& s, Window w);

// Puts a window record on top of the Z order and gives it a handle. Lock held.
Window add_window(State& s, WindowRec rec);
// The bounding rectangle of all monitors (empty for none). Lock held.
RectI monitors_bounds(const State& s);
// The key message for `vk` given the current modifiers: the system variants
// while Alt is down without Ctrl. Lock held.
std::uint32_t key_message(const State& s, std::uint32_t vk, bool down);
// Whether key `vk` is held; Shift, Ctrl and Alt while either side is, as the
// system's key state reads. Lock held.
bool key_held(const State& s, std::uint32_t vk);
// The keyboard layout of thread `tid`; US when none was set. Lock held.
KeyboardLayout keyboard_layout_of(const State& s, std::uint32_t tid);

// The deepest visible window under the point, as window_from_point. Lock held.
Window hit_test(State& s, PointI p);

// Another program empties the clipboard and sets `entries`. Lock held.
void put_clipboard_entries(State& s, std::vector<sim::ClipboardEntry> entries);

// The number registered for a message name, made on first use. Lock held.
std::uint32_t registered_message(State& s, std::string_view name);

// Runs `d` along its hook chain from `d->next`; `in_pump` when called from the
// pump of the current thread. Lock not held.
void continue_delivery(const std::shared_ptr<Delivery>& d, bool in_pump);

// Queues `event` about `w` for the WinEvent hooks of other threads' pumps;
// a window of this process raises none. Lock held.
void raise_win_event(State& s, WinEvent event, Window w);

// Inside a hook procedure, delivers the held physical event (if any)
// re-entrantly, before the query that calls this answers. Lock not held.
void deliver_held_event();

}  // namespace tw::platform::detail
