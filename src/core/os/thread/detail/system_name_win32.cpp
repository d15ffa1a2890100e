/*
 * Finds SetThreadDescription at run time and passes it the calling thread's name as UTF-16.
 */
#include <windows.h>

#include "core/os/thread/detail/system_name.h"
#include "core/os/windows_text.h"

namespace tw::detail {

namespace {

using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);

// Windows 10 1607 and later have it; before that threads stay unnamed.
SetDescription set_description() {
  // Looked up on the first call only; a null result is kept too.
  static const auto fn = reinterpret_cast<SetDescription>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  return fn;
}

}  // namespace

void set_system_thread_name(std::string_view name) {
  const SetDescription set = set_description();
  if (set == nullptr) return;
  // A name that is not valid UTF-8 is dropped without an error.
  if (Result<std::wstring> wide = os::wide_from_utf8(name)) {
    set(::GetCurrentThread(), wide->c_str());
  }
}

}  // namespace tw::detail
