// The Windows backend's shared pieces: texts as UTF-16 at the API, the
// system's failures as our errors, and owned kernel handles (our handle
// values are in handles_win32.h). Windows builds only; private to the
// platform module.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include "core/base/error/error.h"
#include "platform/types/system_error.h"

namespace tw::platform::detail {

// UTF-8 as the API's UTF-16; invalid bytes become U+FFFD.
std::wstring to_wide(std::string_view utf8);
// UTF-16 from the API as UTF-8, at most `max_units` units and never half a
// pair; a lone surrogate becomes U+FFFD.
std::string from_wide(std::wstring_view wide, std::size_t max_units = std::wstring_view::npos);

// A failed call's error: `code` with the system's message and number,
// "Access is denied. (5)".
Error system_failure(ErrorCode code, DWORD error);
// The same for the calling thread's last error.
inline std::unexpected<Error> fail_last(ErrorCode code) {
  return std::unexpected(system_failure(code, ::GetLastError()));
}
inline std::unexpected<SystemError> sys_fail_last() {
  return sys_fail(::GetLastError());
}

// Owns a kernel handle; closes it when destroyed.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE h) : h_(h) {}
  UniqueHandle(UniqueHandle&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  UniqueHandle& operator=(UniqueHandle&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  // Null and INVALID_HANDLE_VALUE (what Toolhelp and file calls fail with)
  // are both no handle.
  explicit operator bool() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  void reset() {
    if (*this) ::CloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HANDLE h_ = nullptr;
};

}  // namespace tw::platform::detail
