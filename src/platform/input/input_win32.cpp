#include <windows.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "core/os/windows_text.h"
#include "platform/detail/handles_win32.h"
#include "platform/input/input.h"

namespace tw::platform {
namespace {

using detail::from_hhook;
using detail::to_hhook;
using detail::to_hwnd;

// ---- hooks -----------------------------------------------------------------
// The system calls a low-level hook procedure without context, so every hook
// gets an entry point of its own: slot N's entry runs slot N's procedure.

constexpr std::size_t kHookSlots = 16;

struct HookSlot {
  HHOOK hook = nullptr;
  HookKind kind = HookKind::kMouse;
  // Copied out by the entry before the call, so an unhook from another
  // thread never frees a procedure that is running.
  std::shared_ptr<const HookProc> proc;
};

struct HookTable {
  std::mutex mutex;
  std::array<HookSlot, kHookSlots> slots;
};

HookTable& hook_table() {
  static HookTable table;
  return table;
}

// The hook calls running on this thread, innermost first: call_next_hook
// finds the system's lparam of the event from the record our procedure got.
struct HookFrame {
  LParam ours = 0;
  LPARAM system = 0;
  HookFrame* outer = nullptr;
};
thread_local HookFrame* t_frame = nullptr;

LRESULT run_hook(std::size_t slot, int code, WPARAM wparam, LPARAM lparam) {
  // The system's rule: a negative code goes on untouched (lparam may be
  // nothing we can read).
  if (code < 0) return ::CallNextHookEx(nullptr, code, wparam, lparam);
  std::shared_ptr<const HookProc> proc;
  HookKind kind;
  {
    auto& table = hook_table();
    std::lock_guard lock(table.mutex);
    proc = table.slots[slot].proc;
    kind = table.slots[slot].kind;
  }
  if (!proc) return ::CallNextHookEx(nullptr, code, wparam, lparam);
  MouseHookData mouse;
  KeyHookData key;
  LParam ours;
  if (kind == HookKind::kMouse) {
    const auto& m = *reinterpret_cast<const MSLLHOOKSTRUCT*>(lparam);
    mouse = MouseHookData{{m.pt.x, m.pt.y}, m.mouseData, m.flags, m.time, m.dwExtraInfo, true};
    ours = reinterpret_cast<LParam>(&mouse);
  } else {
    const auto& k = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
    key = KeyHookData{k.vkCode, k.scanCode, k.flags, k.time, k.dwExtraInfo, true};
    ours = reinterpret_cast<LParam>(&key);
  }
  struct Push {
    HookFrame frame;
    explicit Push(HookFrame f) : frame(f) { t_frame = &frame; }
    ~Push() { t_frame = frame.outer; }
  } push(HookFrame{ours, lparam, t_frame});
  return (*proc)(code, wparam, ours);
}

template <std::size_t N>
LRESULT CALLBACK hook_entry(int code, WPARAM wparam, LPARAM lparam) {
  return run_hook(N, code, wparam, lparam);
}

template <std::size_t... N>
constexpr std::array<HOOKPROC, sizeof...(N)> make_entries(std::index_sequence<N...>) {
  return {&hook_entry<N>...};
}
constexpr auto kHookEntries = make_entries(std::make_index_sequence<kHookSlots>{});

// ---- input records ---------------------------------------------------------

INPUT to_input(const InputRecord& record) {
  INPUT in{};
  if (const auto* key = std::get_if<KeyInput>(&record)) {
    in.type = INPUT_KEYBOARD;
    in.ki = KEYBDINPUT{key->vk, key->scan, key->flags, key->time,
                       static_cast<ULONG_PTR>(key->extra_info)};
  } else {
    const auto& mouse = std::get<MouseInput>(record);
    in.type = INPUT_MOUSE;
    in.mi = MOUSEINPUT{mouse.dx,    mouse.dy,   static_cast<DWORD>(mouse.mouse_data),
                       mouse.flags, mouse.time, static_cast<ULONG_PTR>(mouse.extra_info)};
  }
  return in;
}

}  // namespace

Result<std::uint32_t> send_input(std::span<const InputRecord> records) {
  if (records.empty()) return 0u;
  std::vector<INPUT> inputs;
  inputs.reserve(records.size());
  for (const auto& record : records) inputs.push_back(to_input(record));
  // The system inserts the series unbroken, or stops where it blocks.
  return static_cast<std::uint32_t>(
      ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)));
}

Result<void> send_input(const InputRecord& record) {
  auto inserted = send_input(std::span<const InputRecord>(&record, 1));
  if (!inserted) return std::unexpected(std::move(inserted.error()));
  if (*inserted == 0) return fail(ErrorCode::kIo, "the system blocked the input");
  return {};
}

std::uint32_t map_virtual_key_to_scan(std::uint32_t vk) {
  return ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
}

bool key_down(std::uint32_t vk) {
  return vk <= 0xFF && (::GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) != 0;
}

bool key_toggled(std::uint32_t vk) {
  return vk <= 0xFF && (::GetKeyState(static_cast<int>(vk)) & 1) != 0;
}

PointI cursor_pos() {
  POINT p{};
  if (!::GetCursorPos(&p)) return PointI{};
  return detail::from_point(p);
}

void set_cursor_pos(PointI p) {
  ::SetCursorPos(p.x, p.y);
}

void set_cursor(CursorShape shape) {
  // The IDC_* numbers, in CursorShape's order.
  static constexpr std::array<WORD, 8> kCursors{32512, 32515, 32513, 32646,
                                                32642, 32643, 32644, 32645};
  const auto index = static_cast<std::size_t>(shape);
  if (index >= std::size(kCursors)) return;
  if (HCURSOR cursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(kCursors[index])))
    ::SetCursor(cursor);
}

void set_capture(Window w) {
  ::SetCapture(to_hwnd(w));
}

void release_capture() {
  ::ReleaseCapture();
}

namespace {

// The pointer calls came with Windows 8, so they are looked up at run time.
template <typename Fn>
Fn user32_function(const char* name) {
  const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return Fn{};
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(user32, name)));
}

using GetPointerInfoFn = BOOL(WINAPI*)(UINT32, POINTER_INFO*);
using GetPointerInfoHistoryFn = BOOL(WINAPI*)(UINT32, UINT32*, POINTER_INFO*);

PointerInfo from_pointer(const POINTER_INFO& info) {
  return {info.pointerId,
          static_cast<std::uint32_t>(info.pointerFlags),
          {info.ptPixelLocation.x, info.ptPixelLocation.y},
          info.dwTime,
          std::max<std::uint32_t>(info.historyCount, 1)};
}

}  // namespace

std::optional<PointerInfo> pointer_info(std::uint32_t pointer_id) {
  static const auto fn = user32_function<GetPointerInfoFn>("GetPointerInfo");
  POINTER_INFO info{};
  if (fn == nullptr || !fn(pointer_id, &info)) return std::nullopt;
  return from_pointer(info);
}

std::optional<std::vector<PointerInfo>> pointer_info_history(std::uint32_t pointer_id,
                                                             std::uint32_t count) {
  static const auto fn = user32_function<GetPointerInfoHistoryFn>("GetPointerInfoHistory");
  if (fn == nullptr || count < 1) return std::nullopt;
  std::vector<POINTER_INFO> entries(count);
  UINT32 filled = count;
  if (!fn(pointer_id, &filled, entries.data())) return std::nullopt;
  std::vector<PointerInfo> out;
  for (UINT32 i = 0; i < std::min(filled, count); ++i) out.push_back(from_pointer(entries[i]));
  return out;
}

Result<std::uint32_t> last_input_tick() {
  LASTINPUTINFO info{sizeof(LASTINPUTINFO), 0};
  if (!::GetLastInputInfo(&info)) return os::system_error(::GetLastError());
  return info.dwTime;
}

Result<Hook> set_hook(HookKind kind, HookProc proc) {
  if (!proc) return fail(ErrorCode::kInvalidArgument, "no hook procedure");
  auto& table = hook_table();
  std::size_t slot = kHookSlots;
  {
    std::lock_guard lock(table.mutex);
    for (std::size_t i = 0; i < kHookSlots; ++i) {
      if (!table.slots[i].proc) {
        slot = i;
        break;
      }
    }
    if (slot == kHookSlots) return fail(ErrorCode::kIo, "every hook slot of the process is taken");
    table.slots[slot] = HookSlot{nullptr, kind, std::make_shared<const HookProc>(std::move(proc))};
  }
  // Not under the lock: the hook runs in this thread's pump, never inside
  // this call, but the system may take its time.
  HHOOK hook = ::SetWindowsHookExW(kind == HookKind::kMouse ? WH_MOUSE_LL : WH_KEYBOARD_LL,
                                   kHookEntries[slot], ::GetModuleHandleW(nullptr), 0);
  const DWORD error = ::GetLastError();
  std::lock_guard lock(table.mutex);
  if (hook == nullptr) {
    table.slots[slot] = HookSlot{};
    return os::system_error(error);
  }
  table.slots[slot].hook = hook;
  return from_hhook(hook);
}

bool unhook(Hook h) {
  if (!h) return false;
  auto& table = hook_table();
  HHOOK hook = to_hhook(h);
  {
    std::lock_guard lock(table.mutex);
    const auto slot = std::ranges::find_if(
        table.slots, [&](const HookSlot& s) { return s.proc && s.hook == hook; });
    if (slot == table.slots.end()) return false;
    *slot = HookSlot{};
  }
  // False also for a hook the system removed itself after a time-out.
  return ::UnhookWindowsHookEx(hook) != 0;
}

LResult call_next_hook(int code, WParam wparam, LParam lparam) {
  for (const HookFrame* f = t_frame; f != nullptr; f = f->outer) {
    if (f->ours == lparam) return ::CallNextHookEx(nullptr, code, wparam, f->system);
  }
  // Outside a hook call there is no chain to pass the event along.
  return 0;
}

void input_interest(InputInterest) {
  // The system's low-level hooks stop any event without grabbing input first.
}

}  // namespace tw::platform
