// An environment for location tests: a fixed table of variables.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/os/location/environment.h"

namespace tw::testing {

inline location::EnvLookup fake_env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace tw::testing
