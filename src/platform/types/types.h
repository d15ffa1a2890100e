// The Windows-shaped value types that src/win uses: handles, rectangles,
// messages and their numbers, styles, input records and hook data. One include
// point; nothing here touches the simulated desktop.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <variant>

namespace tw::platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// A window handle; 0 is no window.
struct Window {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend auto operator<=>(const Window&, const Window&) = default;
};

// A monitor handle; 0 is no monitor.
struct Monitor {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend auto operator<=>(const Monitor&, const Monitor&) = default;
};

struct PointI {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PointI&, const PointI&) = default;
};

// Screen rectangle, right and bottom exclusive.
struct RectI {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  bool contains(PointI p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  friend bool operator==(const RectI&, const RectI&) = default;
};

// Message numbers the code relies on.
// Sent while a window is made: a procedure answering 0 to kWmNcCreate or -1
// to kWmCreate refuses the window (default_window_proc accepts it).
inline constexpr std::uint32_t kWmCreate = 0x0001;
inline constexpr std::uint32_t kWmNcCreate = 0x0081;
inline constexpr std::uint32_t kWmDestroy = 0x0002;
inline constexpr std::uint32_t kWmActivate = 0x0006;  // low word of wparam: kWa*
inline constexpr std::uint32_t kWmPaint = 0x000F;
inline constexpr std::uint32_t kWmClose = 0x0010;
inline constexpr std::uint32_t kWmQuit = 0x0012;
inline constexpr std::uint32_t kWmEraseBkgnd = 0x0014;
inline constexpr std::uint32_t kWmWinIniChange = 0x001A;
inline constexpr std::uint32_t kWmSetCursor = 0x0020;
inline constexpr std::uint32_t kWmMouseActivate = 0x0021;
inline constexpr std::uint32_t kWmDisplayChange = 0x007E;
inline constexpr std::uint32_t kWmNcHitTest = 0x0084;
inline constexpr std::uint32_t kWmNcLButtonDblClk = 0x00A3;
inline constexpr std::uint32_t kWmNcRButtonDown = 0x00A4;
inline constexpr std::uint32_t kWmNcRButtonUp = 0x00A5;
inline constexpr std::uint32_t kWmSysCommand = 0x0112;
inline constexpr std::uint32_t kWmTimer = 0x0113;
// Bytes from another process (platform/bridge): lparam points at a
// bridge::CopyData for the length of the procedure's call.
inline constexpr std::uint32_t kWmCopyData = 0x004A;
inline constexpr std::uint32_t kWmKeyDown = 0x0100;
inline constexpr std::uint32_t kWmKeyUp = 0x0101;
// wparam: one UTF-16 unit (a character outside the basic plane comes as two).
inline constexpr std::uint32_t kWmChar = 0x0102;
inline constexpr std::uint32_t kWmSysKeyDown = 0x0104;
inline constexpr std::uint32_t kWmSysKeyUp = 0x0105;
inline constexpr std::uint32_t kWmSysChar = 0x0106;
inline constexpr std::uint32_t kWmMouseMove = 0x0200;
inline constexpr std::uint32_t kWmLButtonDown = 0x0201;
inline constexpr std::uint32_t kWmLButtonUp = 0x0202;
inline constexpr std::uint32_t kWmLButtonDblClk = 0x0203;
inline constexpr std::uint32_t kWmRButtonDown = 0x0204;
inline constexpr std::uint32_t kWmRButtonUp = 0x0205;
inline constexpr std::uint32_t kWmRButtonDblClk = 0x0206;
inline constexpr std::uint32_t kWmMButtonDown = 0x0207;
inline constexpr std::uint32_t kWmMButtonUp = 0x0208;
inline constexpr std::uint32_t kWmMButtonDblClk = 0x0209;
inline constexpr std::uint32_t kWmMouseWheel = 0x020A;
inline constexpr std::uint32_t kWmXButtonDown = 0x020B;
inline constexpr std::uint32_t kWmXButtonUp = 0x020C;
inline constexpr std::uint32_t kWmMouseHWheel = 0x020E;
// Sent to the window losing the mouse capture; lparam is the new one (or 0).
inline constexpr std::uint32_t kWmCaptureChanged = 0x0215;
// Touch and pen input; the low word of wparam is the pointer's id.
inline constexpr std::uint32_t kWmPointerUpdate = 0x0245;
inline constexpr std::uint32_t kWmPointerDown = 0x0246;
inline constexpr std::uint32_t kWmPointerUp = 0x0247;
inline constexpr std::uint32_t kWmPointerActivate = 0x024B;
inline constexpr std::uint32_t kWmPointerCaptureChanged = 0x024C;
inline constexpr std::uint32_t kWmDpiChanged = 0x02E0;
inline constexpr std::uint32_t kWmCut = 0x0300;
inline constexpr std::uint32_t kWmCopy = 0x0301;
inline constexpr std::uint32_t kWmApp = 0x8000;
// Our own number: an outside descriptor of the thread is readable.
inline constexpr std::uint32_t kWmDescriptorReady = 0x03F0;

inline constexpr std::uint32_t kWaInactive = 0;

// Class styles: kCsDblClks makes a second click in the double-click time a
// kWmLButtonDblClk.
inline constexpr std::uint32_t kCsDblClks = 0x0008;

// Window styles.
inline constexpr std::uint32_t kWsPopup = 0x80000000;
inline constexpr std::uint32_t kWsCaption = 0x00C00000;
inline constexpr std::uint32_t kWsExTopmost = 0x00000008;
// With kWsExLayered: the window lets the pointer through (no hit testing).
inline constexpr std::uint32_t kWsExTransparent = 0x00000020;
inline constexpr std::uint32_t kWsExToolWindow = 0x00000080;
inline constexpr std::uint32_t kWsExLayered = 0x00080000;
inline constexpr std::uint32_t kWsExNoActivate = 0x08000000;

// A message as a queue hands it out.
struct Message {
  Window window{};
  std::uint32_t message = 0;
  WParam wparam = 0;
  LParam lparam = 0;
  std::uint32_t time = 0;  // tick count when it was queued
  PointI pt{};             // cursor when it was queued
  // The process that posted it, as the system saw it; 0: this process.
  std::uint32_t sender_pid = 0;
  friend bool operator==(const Message&, const Message&) = default;
};

// A window procedure; called on the window's thread.
using WindowProc = std::function<LResult(Window, std::uint32_t, WParam, LParam)>;

// ---- input records (one per send_input call) ------------------------------

inline constexpr std::uint32_t kKeyEventExtended = 0x0001;
inline constexpr std::uint32_t kKeyEventKeyUp = 0x0002;
// `scan` holds a UTF-16 unit to type; `vk` is 0.
inline constexpr std::uint32_t kKeyEventUnicode = 0x0004;

inline constexpr std::uint32_t kMouseEventLeftDown = 0x0002;
inline constexpr std::uint32_t kMouseEventLeftUp = 0x0004;
inline constexpr std::uint32_t kMouseEventRightDown = 0x0008;
inline constexpr std::uint32_t kMouseEventRightUp = 0x0010;
inline constexpr std::uint32_t kMouseEventMiddleDown = 0x0020;
inline constexpr std::uint32_t kMouseEventMiddleUp = 0x0040;
inline constexpr std::uint32_t kMouseEventXDown = 0x0080;
inline constexpr std::uint32_t kMouseEventXUp = 0x0100;
inline constexpr std::uint32_t kMouseEventWheel = 0x0800;
inline constexpr std::uint32_t kMouseEventHWheel = 0x1000;

struct KeyInput {
  std::uint16_t vk = 0;
  std::uint16_t scan = 0;
  std::uint32_t flags = 0;  // kKeyEvent*
  std::uint32_t time = 0;
  std::uint64_t extra_info = 0;
  friend bool operator==(const KeyInput&, const KeyInput&) = default;
};

struct MouseInput {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::int32_t mouse_data = 0;  // wheel amount or X button number
  std::uint32_t flags = 0;      // kMouseEvent*
  std::uint32_t time = 0;
  std::uint64_t extra_info = 0;
  friend bool operator==(const MouseInput&, const MouseInput&) = default;
};

using InputRecord = std::variant<KeyInput, MouseInput>;

// ---- cursors ---------------------------------------------------------------

// The system's cursors a window may show.
enum class CursorShape : std::uint8_t {
  kArrow,
  kCross,
  kIBeam,
  kSizeAll,
  kSizeNwse,
  kSizeNesw,
  kSizeWe,
  kSizeNs,
};

// ---- low-level hooks -------------------------------------------------------

enum class HookKind : std::uint8_t { kMouse, kKeyboard };

inline constexpr std::uint32_t kMouseHookInjected = 0x01;
inline constexpr std::uint32_t kKeyHookExtended = 0x01;
inline constexpr std::uint32_t kKeyHookInjected = 0x10;

// What a mouse hook's lparam points at.
struct MouseHookData {
  PointI pt{};
  std::uint32_t mouse_data = 0;  // high word: wheel delta or X button
  std::uint32_t flags = 0;       // kMouseHookInjected
  std::uint32_t time = 0;
  std::uint64_t extra_info = 0;
  bool swallowable = true;  // a real backend may see events it cannot stop
};

// What a keyboard hook's lparam points at.
struct KeyHookData {
  std::uint32_t vk = 0;
  std::uint32_t scan = 0;
  std::uint32_t flags = 0;  // kKeyHookExtended | kKeyHookInjected
  std::uint32_t time = 0;
  std::uint64_t extra_info = 0;
  bool swallowable = true;
};

// A hook procedure: returns 0 after passing (call_next_hook), non-zero to
// swallow the event. Runs on the installing thread inside its pump.
using HookProc = std::function<LResult(int code, WParam, LParam)>;

// What the engine may swallow next beyond its trigger buttons. A backend
// that has to grab input before it can swallow it grabs this much.
struct InputInterest {
  bool buttons = false;
  bool wheel = false;
  bool keyboard = false;
  friend bool operator==(const InputInterest&, const InputInterest&) = default;
};

struct Hook {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend auto operator<=>(const Hook&, const Hook&) = default;
};

}  // namespace tw::platform
