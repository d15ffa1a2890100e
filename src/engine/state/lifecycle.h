// Building the engine, applying a configuration to it, and the two ways a
// gesture in progress is dropped (reset and cancel). Engine thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "core/base/clock/clock.h"
#include "core/config/config/config.h"
#include "core/os/location/environment.h"
#include "engine/host/host.h"
#include "engine/state/engine.h"

namespace tw::engine {

inline constexpr std::string_view kShapeSamplesSwitch = "TRACEWHIRL_SHAPE_SAMPLES";
inline constexpr std::string_view kStatsFileName = "stats.json";

// Builds the engine around `host`: creates the overlay with the trail
// settings, reads the shape-sample switch from `env`, starts statistics and
// the reload watch when there is a `config_path`, reads the monitors, and
// applies `config`. Nothing when the host gives no overlay (the
// configuration is dropped; the caller reports). `clock` outlives the engine.
std::optional<Engine> new_engine(config::Config config,
                                 std::optional<std::filesystem::path> config_path,
                                 std::unique_ptr<Host> host, Clock& clock = real_clock(),
                                 const location::EnvLookup& env = location::process_environment());

// Makes `config` the one in force: closes an open gesture list, follows the
// language setting (refreshing the tray icon when the language changes),
// derives the trigger sets, resets the quantiser and styles the overlay.
void apply_config(Engine& engine, config::Config config);

// Drops the capture, its label and target, and erases trail and label.
void reset(Engine& engine);

// Drops the capture and its target, erases the trail, shows a held label
// with a deadline again, and latches the edges until the pointer leaves them.
void cancel_capture(Engine& engine);

}  // namespace tw::engine
