#include "platform/named_object/named_mutex.h"

#include <windows.h>

#include <utility>

#include "platform/detail/system_win32.h"

namespace tw::platform {
namespace {

HANDLE handle_of(std::intptr_t native) {
  return reinterpret_cast<HANDLE>(native);
}

void close_native(std::intptr_t native) {
  if (native != -1) ::CloseHandle(handle_of(native));
}

}  // namespace

NamedMutex::NamedMutex(NamedMutex&& other) noexcept : native_(std::exchange(other.native_, -1)) {}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
  if (this != &other) {
    close_native(native_);
    native_ = std::exchange(other.native_, -1);
  }
  return *this;
}

NamedMutex::~NamedMutex() {
  close_native(native_);
}

void NamedMutex::keep_until_exit() && {
  // The system closes the handle when the process ends.
  native_ = -1;
}

SysResult<NamedMutex> create_named_mutex(std::string_view name) {
  const HANDLE h = ::CreateMutexW(nullptr, FALSE, detail::to_wide(name).c_str());
  if (h == nullptr) return detail::sys_fail_last();
  // The existing mutex's handle comes back with the code: the caller did not
  // make it, so it does not keep it.
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    ::CloseHandle(h);
    return sys_fail(kErrorAlreadyExists);
  }
  return NamedMutex(reinterpret_cast<std::intptr_t>(h));
}

SysResult<void> open_named_mutex(std::string_view name) {
  const HANDLE h = ::OpenMutexW(SYNCHRONIZE, FALSE, detail::to_wide(name).c_str());
  if (h == nullptr) return detail::sys_fail_last();
  ::CloseHandle(h);
  return {};
}

}  // namespace tw::platform
