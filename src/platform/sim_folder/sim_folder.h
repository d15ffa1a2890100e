// The folder the simulation keeps its cross-process files in (registry.json,
// the named-object lock files, fixture.json, the console record): the one a
// test names, else a test desktop's private folder; for a running program
// the one named by TRACEWHIRL_SIM_DIR, else the folder of config.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tw::platform {

inline constexpr std::string_view kSimDirVariable = "TRACEWHIRL_SIM_DIR";

// The folder for this process, read on every call: a live sim::Desktop's
// set_simulation_folder wins, then its private folder unless it uses the
// process folder; then a non-empty TRACEWHIRL_SIM_DIR, then the folder of
// config.json. The folder may not exist yet.
std::filesystem::path simulation_folder();
// The same, but nothing for the config folder fallback (records meant for
// tests stay out of it).
std::optional<std::filesystem::path> explicit_simulation_folder();

}  // namespace tw::platform
