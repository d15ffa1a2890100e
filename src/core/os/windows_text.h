// Text at the Windows API boundary, for the *_win32.cpp units of core:
// the API speaks UTF-16, ours UTF-8, and a failure carries the system's own
// message. Windows builds only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/error/error.h"

namespace tw::os {

// kInvalidArgument when `utf8` is not UTF-8.
[[nodiscard]] Result<std::wstring> wide_from_utf8(std::string_view utf8);
// kInvalidArgument when `wide` holds a lone surrogate.
[[nodiscard]] Result<std::string> utf8_from_wide(std::wstring_view wide);

// The system's message for a GetLastError code, without its line end
// ("The system cannot find the file specified.").
std::string system_message(std::uint32_t code);

// The error for GetLastError code `code`: kNotFound for a missing file or
// folder, kIo otherwise, with the system's message.
std::unexpected<Error> system_error(std::uint32_t code);

}  // namespace tw::os
