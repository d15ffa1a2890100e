// Key paths as both registry backends keep them, and the one maker of
// keys. Private to the platform module.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/registry/registry.h"

namespace tw::platform {

// Friend of RegKey: the only place that makes keys.
class RegistryAccess {
 public:
  static RegKey make(RootKey root, std::string path, std::uint32_t access) {
    return RegKey(root, std::move(path), access);
  }
};

}  // namespace tw::platform

namespace tw::platform::detail {

// Without leading, trailing or doubled separators: "\a\\b\" → "a\b".
std::string normalise_registry_path(std::string_view path);

}  // namespace tw::platform::detail
