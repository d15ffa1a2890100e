// The schema version a configuration is written with: the smallest that
// holds its content, never below the stored one.
#pragma once

#include <cstdint>

#include "core/config/config/config.h"

namespace tw::store {

inline constexpr std::uint32_t kPresetVersion = 2;     // preset actions
inline constexpr std::uint32_t kGroupVersion = 3;      // group scopes
inline constexpr std::uint32_t kLongPressVersion = 4;  // long-press steps

// The largest of the stored version, 3 with a group scope, 4 with a long
// press in any binding's or library gesture's pattern, and 2 with a preset
// action anywhere (menus searched; an Unrecognized of "type" "preset" counts).
std::uint32_t effective_version(const config::Config& config);

}  // namespace tw::store
