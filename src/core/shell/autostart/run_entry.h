// The start-with-Windows registration as data: where the Run entry lives,
// what its value holds and when a stored value counts as on. Reading and
// writing the registry is the Windows side's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::autostart {

// Under HKEY_CURRENT_USER.
inline constexpr std::string_view kRunKey = R"(Software\Microsoft\Windows\CurrentVersion\Run)";
inline constexpr std::string_view kValueName = "Tracewhirl";

// The value's text for the executable at `exe_path`: the path in double
// quotation marks, a space and "run" (engine mode). The registry stores it as
// UTF-16 with its terminating zero.
std::string run_entry_data(std::string_view exe_path);

// Whether a Run value of `data_size` bytes (nothing when there is none)
// registers the program: any non-empty value counts, whoever wrote it.
bool run_entry_is_on(std::optional<std::uint32_t> data_size);

}  // namespace tw::autostart
