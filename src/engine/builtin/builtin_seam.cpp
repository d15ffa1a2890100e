#include "engine/builtin/builtin_seam.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "core/config/i18n/translate.h"
#include "core/config/store/store.h"
#include "core/gesture/scopes/exe_match.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/notice/notice_queue.h"
#include "engine/panel/open_cheatsheet.h"

namespace tw::engine {
namespace {

constexpr std::string_view kDisableHere = "tracewhirl.disable_here";
constexpr std::string_view kCheatsheet = "tracewhirl.cheatsheet";
constexpr std::string_view kUnavailableKey = "overlay.disable_here_unavailable";
constexpr std::string_view kDisabledKey = "overlay.disabled_here";

// Presets that need a window to act on; compared byte for byte.
constexpr std::array<std::string_view, 6> kDesktopDropped = {
    "app.quit",
    "app.kill",
    "window.close",
    "window.minimize",
    "window.toggle_topmost",
    "window.toggle_maximize",
};

const config::Preset* preset_named(const config::Action& action, std::string_view id) {
  const auto* preset = std::get_if<config::Preset>(&action);
  return preset != nullptr && preset->id == id ? preset : nullptr;
}

void notice_unavailable() {
  queue_notice(std::string(i18n::lookup_text(kUnavailableKey).value_or(kUnavailableKey)),
               kUnavailableNoticeMs);
}

// "app-" and the UTC milliseconds; 0 for a clock before 1970.
std::string new_scope_id(Clock& clock) {
  return fmt::format("app-{}", std::max<std::int64_t>(clock.utc_ms(), 0));
}

config::Scope disabled_app_scope(std::string id, std::string_view file_name) {
  config::Scope scope;
  scope.id = std::move(id);
  scope.name = std::string(file_name);
  scope.kind = config::ScopeKind::kApp;
  scope.app =
      config::AppMatch{std::string(file_name), std::nullopt, std::nullopt, false, std::nullopt};
  scope.disabled = true;
  scope.inherit_global = true;
  scope.fullscreen_policy = config::FullscreenPolicy::kInherit;
  scope.order = 0;
  return scope;
}

void disable_here(Engine& engine, const std::optional<TargetWindow>& target) {
  std::optional<std::string> program;
  if (target && !target->desktop && !engine.host->is_settings_window(*target)) {
    program = target->program_path;
  }
  if (!engine.config_path || !program) return notice_unavailable();
  const std::filesystem::path& path = *engine.config_path;

  Result<config::Config> read = store::read_config(path);
  if (!read) {
    log_line(logtext::engine::kDisableHereReadFailed, read.error().text());
    return notice_unavailable();
  }
  config::Config config = std::move(*read);
  const std::string_view file_name = exe_file_name(*program);
  const auto own = std::ranges::find_if(config.scopes, [&](const config::Scope& scope) {
    return scope.kind == config::ScopeKind::kApp && scope.app &&
           exe_matches(scope.app->exe, *program);
  });
  if (own != config.scopes.end()) {
    own->disabled = true;
  } else {
    config.scopes.push_back(disabled_app_scope(new_scope_id(*engine.clock), file_name));
  }

  if (Result<void> saved = store::save_config_with_backup(path, config); !saved) {
    log_line(logtext::engine::kDisableHereWriteFailed, saved.error().text());
    return notice_unavailable();
  }
  // The reload poll tells this write from an outside edit by its time.
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  engine.own_write_time = error ? std::nullopt : std::optional(written);
  log_line(logtext::engine::kDisabledHere, file_name);
  queue_notice(i18n::translate(kDisabledKey, {{"app", file_name}}), kDisabledNoticeMs);
}

}  // namespace

bool needs_a_window(const config::Action& action) {
  if (std::holds_alternative<config::WindowOp>(action)) return true;
  const auto* preset = std::get_if<config::Preset>(&action);
  return preset != nullptr &&
         std::ranges::find(kDesktopDropped, preset->id) != kDesktopDropped.end();
}

std::optional<config::Action> handle_builtin_action(Engine& engine, config::Action action,
                                                    const std::optional<TargetWindow>& target,
                                                    const vars::Variables& variables,
                                                    std::int32_t x, std::int32_t y) {
  if (preset_named(action, kDisableHere)) {
    disable_here(engine, target);
    return std::nullopt;
  }
  if (target && target->desktop && needs_a_window(action)) {
    log_line(logtext::engine::kDesktopSkip);
    return std::nullopt;
  }
  if (preset_named(action, kCheatsheet)) {
    open_cheatsheet(engine, target, variables, x, y);
    return std::nullopt;
  }
  return action;
}

}  // namespace tw::engine
