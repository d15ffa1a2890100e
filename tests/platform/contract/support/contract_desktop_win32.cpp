/*
 * Drives the system's own desktop. The constructor reads the path in TW_XDOTOOL once, and that
 * path decides whether physical input is available. With it, each button event starts a separate
 * program that moves the pointer and presses or releases; without it, physical_button fails with
 * the reason physical_input_missing gives. The cursor and icon queries ask Windows directly and
 * need no tool.
 */
#include <windows.h>

#include <string>

#include "core/os/windows_text.h"
#include "platform/contract/support/contract_desktop.h"

namespace tw::platform::contract {
namespace {

// X numbers the middle button 2 and the right one 3, the reverse of their order in Button, so the
// enum's value cannot be used.
int x_button(Button b) {
  switch (b) {
    case Button::kLeft:
      return 1;
    case Button::kMiddle:
      return 2;
    case Button::kRight:
      return 3;
  }
  return 1;
}

std::wstring environment(const wchar_t* name) {
  std::wstring value(MAX_PATH, L'\0');
  const DWORD n = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  // Zero means unset or empty. For a value that does not fit, the call gives the size needed, so n
  // >= size means nothing usable was read and counts as unset.
  if (n == 0 || n >= value.size()) return {};
  value.resize(n);
  return value;
}

}  // namespace

struct Desktop::Impl {
  std::wstring xdotool;  // a path of the X side: Wine starts it as a Unix program
};

Desktop::Desktop() : impl_(std::make_unique<Impl>()) {
  impl_->xdotool = environment(L"TW_XDOTOOL");
}

Desktop::~Desktop() = default;

std::optional<std::string> Desktop::physical_input_missing() const {
  if (!impl_->xdotool.empty()) return std::nullopt;
  return "no player of physical input: TW_XDOTOOL is unset (cmake/wine-desktop.sh sets it)";
}

Result<void> Desktop::physical_button(PointI at, Button button, bool down) {
  if (impl_->xdotool.empty()) return fail(ErrorCode::kUnsupported, *physical_input_missing());
  // A mutable string, since CreateProcessW may write to its command line. Pressing the right
  // button at (40, 50) gives the arguments mousemove 40 50 mousedown 3.
  std::wstring command = L"\"" + impl_->xdotool + L"\" mousemove " + std::to_wstring(at.x) + L" " +
                         std::to_wstring(at.y) + (down ? L" mousedown " : L" mouseup ") +
                         std::to_wstring(x_button(button));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return os::system_error(::GetLastError());
  }
  // Wine gives a Unix program no handle to wait on; the caller waits for
  // the hooks to see the event.
  if (process.hThread != nullptr) ::CloseHandle(process.hThread);
  if (process.hProcess != nullptr) ::CloseHandle(process.hProcess);
  return {};
}

// The size asked for has no effect here: Notepad is given for each one.
std::string Desktop::file_with_icon(std::int32_t) {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return "C:\\windows\\notepad.exe";
  return os::utf8_from_wide(std::wstring_view(folder, length)).value_or("C:\\windows") +
         "\\notepad.exe";
}

std::optional<CursorShape> Desktop::shown_cursor() const {
  struct Known {
    LPCSTR id;
    CursorShape shape;
  };
  const Known known[] = {
      {IDC_ARROW, CursorShape::kArrow},       {IDC_CROSS, CursorShape::kCross},
      {IDC_IBEAM, CursorShape::kIBeam},       {IDC_SIZEALL, CursorShape::kSizeAll},
      {IDC_SIZENWSE, CursorShape::kSizeNwse}, {IDC_SIZENESW, CursorShape::kSizeNesw},
      {IDC_SIZEWE, CursorShape::kSizeWe},     {IDC_SIZENS, CursorShape::kSizeNs},
  };
  // The system's shared cursors: loading one again gives the same handle.
  const HCURSOR shown = ::GetCursor();
  for (const Known& k : known) {
    // GetCursor gives null when no cursor is shown, and LoadCursorA gives null on failure; without
    // the null test the two would match.
    if (shown != nullptr && ::LoadCursorA(nullptr, k.id) == shown) return k.shape;
  }
  return std::nullopt;
}

}  // namespace tw::platform::contract
