// What a new labs settings record asks of a running labs thread: nothing,
// the new settings, or a restart (the pet scene is built once per thread from
// its character, skin, mouse and pad). Pure.
#pragma once

#include <cstdint>

#include "core/config/config/labs_settings.h"

namespace tw::labs {

enum class LabsChange : std::uint8_t { kSame = 0, kUpdate = 1, kRestart = 2 };

// kRestart when either overlay is switched on or off, or, with the pet on,
// its character, board, mouse or pad text differs; else kUpdate when any
// member differs (excluded_apps in order); else kSame.
LabsChange classify_labs_change(const config::LabsSettings& before,
                                const config::LabsSettings& after);

}  // namespace tw::labs
