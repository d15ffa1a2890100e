// The system's error numbers, as the Windows side reports them to the user
// (in decimal): the value that the registry, named objects and the console
// give back on failure. Plain values; nothing here touches the desktop.
#pragma once

#include <cstdint>
#include <expected>

namespace tw::platform {

inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorPathNotFound = 3;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorInvalidHandle = 6;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorAlreadyExists = 183;
inline constexpr std::uint32_t kErrorInvalidData = 13;
// The registry file does not parse.
inline constexpr std::uint32_t kErrorBadDatabase = 1009;
// The registry file could not be read or replaced.
inline constexpr std::uint32_t kErrorRegistryIo = 1016;

struct SystemError {
  std::uint32_t code = 0;
  friend bool operator==(const SystemError&, const SystemError&) = default;
};

template <typename T>
using SysResult = std::expected<T, SystemError>;

// Shorthand for the error side: `return sys_fail(kErrorAccessDenied);`.
inline std::unexpected<SystemError> sys_fail(std::uint32_t code) {
  return std::unexpected(SystemError{code});
}

}  // namespace tw::platform
