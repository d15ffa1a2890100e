// The engine thread's control of the labs thread "labs-overlay": started,
// updated live or restarted from each new labs settings record, and stopped
// with the engine. Engine thread.
#pragma once

#include <filesystem>
#include <optional>

#include "core/config/config/config.h"
#include "labs/win/overlay.h"

namespace tw::win {

// Offers the configuration's labs settings to a running labs thread (same:
// only the gesture hints are rebuilt; update: sent on the settings channel);
// otherwise stops it and, with the pet or the key visualiser on, starts a
// new one on the start data `ops` (the Windows side's by default).
void apply_labs_settings(const config::Config& config,
                         const std::optional<std::filesystem::path>& path);
void apply_labs_settings(const config::Config& config,
                         const std::optional<std::filesystem::path>& path, labs::win::LabsOps ops);

// Ends the labs run and waits for the thread; nothing when none runs.
void stop_labs();

// The Windows side's start-data operations: A6's password probe, the
// process path and full-screen tests, the engine's pause flag, the pet and
// key visualiser drawing and the tray control window.
labs::win::LabsOps windows_labs_ops();

}  // namespace tw::win
