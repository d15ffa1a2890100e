#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "core/base/text/utf8.h"
#include "core/os/location/environment.h"

namespace tw::location {

EnvLookup process_environment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr || !text::validate_utf8(value)) return std::nullopt;
    return std::string(value);
  };
}

Result<void> set_process_variable(std::string_view name, std::string_view value) {
  if (name.empty() || name.find_first_of(std::string_view("=\0", 2)) != std::string_view::npos ||
      value.find('\0') != std::string_view::npos) {
    return fail(ErrorCode::kInvalidArgument, fmt::format("not a usable variable: {}", name));
  }
  if (::setenv(std::string(name).c_str(), std::string(value).c_str(), 1) != 0) {
    return fail(ErrorCode::kIo, fmt::format("setting {}: {}", name, std::strerror(errno)));
  }
  return {};
}

}  // namespace tw::location
