#include "engine/state/reload.h"

#include <filesystem>
#include <utility>

#include "core/config/store/store.h"
#include "engine/state/lifecycle.h"

namespace tw::engine {

namespace {

// Reads a file whose time is new; the result waits in `pending_config`.
std::optional<ReloadFailed> read_changed(Engine& engine, std::filesystem::file_time_type time) {
  engine.config_watch = {ConfigWatch::State::kTimeKnown, time};
  const bool own_write = engine.own_write_time == time;
  engine.own_write_time.reset();
  Result<config::Config> read = store::read_config(*engine.config_path);
  if (!read) return ReloadFailed{read.error().text()};
  engine.pending_config = std::move(*read);
  engine.pending_is_own_write = own_write;
  return std::nullopt;
}

ReloadApplied apply_pending(Engine& engine) {
  config::Config config = std::move(*engine.pending_config);
  engine.pending_config.reset();
  ReloadApplied applied;
  if (config.settings.pause_hotkey != engine.config.settings.pause_hotkey) {
    applied.pause_hotkey = config.settings.pause_hotkey;
  }
  applied.scopes = config.scopes.size();
  for (const config::Scope& scope : config.scopes) applied.bindings += scope.bindings.size();
  applied.own_write = engine.pending_is_own_write;
  apply_config(engine, std::move(config));
  return applied;
}

}  // namespace

ReloadOutcome poll_config_reload(Engine& engine) {
  if (engine.config_watch.state == ConfigWatch::State::kNoFile || !engine.config_path) {
    return ReloadIdle{};
  }
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(*engine.config_path, ec);
  if (ec) return ReloadIdle{};  // gone for now; looked at again when it is back

  const bool changed = engine.config_watch.state != ConfigWatch::State::kTimeKnown ||
                       engine.config_watch.time != time;
  if (changed) {
    if (std::optional<ReloadFailed> failed = read_changed(engine, time)) return *failed;
  }
  if (!engine.capture && engine.pending_config) return apply_pending(engine);
  return ReloadIdle{};
}

}  // namespace tw::engine
