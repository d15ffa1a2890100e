// The folder the simulation keeps its cross-process files in (registry.json,
// the named-object lock files, fixture.json, the console record): the one
// named by TRACEWHIRL_SIM_DIR, else the folder of config.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tw::platform {

inline constexpr std::string_view kSimDirVariable = "TRACEWHIRL_SIM_DIR";

// The folder for this process, read on every call: a live sim::Desktop's
// set_simulation_folder wins, then a non-empty TRACEWHIRL_SIM_DIR, then the
// folder of config.json. The folder may not exist yet.
std::filesystem::path simulation_folder();
// The folder when a test or TRACEWHIRL_SIM_DIR names one; nothing for the
// config folder fallback (records meant for tests stay out of it).
std::optional<std::filesystem::path> explicit_simulation_folder();

}  // namespace tw::platform
