#include "platform/event/event.h"

#include <windows.h>

#include <algorithm>

namespace tw::platform {
namespace {

HANDLE handle_of(std::uintptr_t native) {
  return reinterpret_cast<HANDLE>(native);
}

}  // namespace

// Without a handle (the system is out of them) the event is never set, and
// a wait says so at once.
Event::Event()
    : native_(reinterpret_cast<std::uintptr_t>(::CreateEventW(nullptr, TRUE, FALSE, nullptr))) {}

Event::~Event() {
  if (native_ != 0) ::CloseHandle(handle_of(native_));
}

void Event::set() {
  if (native_ != 0) (void)::SetEvent(handle_of(native_));
}

bool Event::wait_for(std::chrono::milliseconds timeout) {
  if (native_ == 0) return false;
  // INFINITE is one more than the longest wait.
  const auto ms = std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, INFINITE - 1);
  return ::WaitForSingleObject(handle_of(native_), static_cast<DWORD>(ms)) == WAIT_OBJECT_0;
}

}  // namespace tw::platform
