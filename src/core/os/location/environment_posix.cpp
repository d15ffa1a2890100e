#include <cstdlib>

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

}  // namespace tw::location
