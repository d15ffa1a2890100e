// Environment variables as the location rules see them: a lookup that tests
// replace with a table, and the real process environment.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/error/error.h"

namespace tw::location {

// The value of a variable, or nothing when it is not set (set but empty is "").
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment (getenv, GetEnvironmentVariableW). A value that
// is not valid Unicode (UTF-8 bytes on Linux, UTF-16 on Windows) reads as
// unset: no API of ours carries text that is not.
EnvLookup process_environment();

// Sets a variable of the process environment (setenv, SetEnvironmentVariableW),
// which programs it starts inherit. kInvalidArgument for a name that is
// empty or holds "=" or NUL, or a value holding NUL; kIo when the system
// refuses.
[[nodiscard]] Result<void> set_process_variable(std::string_view name, std::string_view value);

// A diagnostic switch: on only when `name` is set to exactly "1" ("true",
// "01", "1 " and unset are off).
bool switch_on(const EnvLookup& env, std::string_view name);

// Expands %NAME% references in `text`: "%%" gives one "%". Nothing when a
// variable is unset or not UTF-8, or a "%" is left unclosed.
std::optional<std::string> expand_env_refs(std::string_view text, const EnvLookup& env);

}  // namespace tw::location
