// The system_key action (media and volume keys, monitor brightness) as the
// executor runs it; replaced by src/win/system_keys when it lands. Until
// then it fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/base/error/error.h"

namespace tw::win {

// Runs a system_key action: kUnsupported.
[[nodiscard]] Result<void> run_system_key(std::string_view key, std::optional<std::uint32_t> step);

}  // namespace tw::win
