#include "win/tray/commands.h"

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/base/argv/quote.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "platform/menu/menu.h"
#include "platform/message/message.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "win/launch/launch.h"
#include "win/target/target_windows.h"
#include "win/tray/control_window.h"

namespace tw::win {
namespace {

// The folder part of a stored path in either separator style.
std::optional<std::string> parent_folder(const std::string& path) {
  const auto cut = path.find_last_of("\\/");
  if (cut == std::string::npos || cut == 0) return std::nullopt;
  return path.substr(0, cut);
}

std::vector<std::string> restart_arguments() {
  std::vector<std::string> args{"--after-update", fmt::format("{}", platform::current_process_id()),
                                "0"};
  if (auto path = stored_config_path()) {
    args.emplace_back("--config");
    args.push_back(path->string());
  }
  return args;
}

// Starts `exe` with `args`, each quoted.
Result<void> start_own_program(const std::string& exe, std::vector<std::string> args) {
  args.insert(args.begin(), exe);
  auto started = platform::create_process({.command_line = argv::join_arguments(args)});
  if (!started) return std::unexpected(std::move(started.error()));
  return {};
}

}  // namespace

Result<void> open_settings_program(SettingsPage page) {
  const std::string exe = platform::current_exe_path();
  if (exe.empty()) return fail(ErrorCode::kNotFound, "Find settings executable: no path");
  std::vector<std::string> args{"settings"};
  if (auto path = stored_config_path()) args.push_back(path->string());
  if (page == SettingsPage::kAbout) args.emplace_back("--about");
  if (auto r = start_own_program(exe, std::move(args)); !r) {
    return std::unexpected(std::move(r.error()).add_context("Open settings"));
  }
  return {};
}

void open_config_folder() {
  const auto path = stored_config_path();
  if (!path) return;
  const auto folder = parent_folder(path->string());
  if (!folder) return;
  const std::string explorer = system_path("explorer.exe");
  const std::vector<std::string> args{explorer, *folder};
  (void)launch_process(explorer, argv::join_arguments(args));
}

Result<void> restart_engine() {
  const std::string exe = platform::current_exe_path();
  if (exe.empty()) return fail(ErrorCode::kNotFound, "no executable path");
  if (auto r = start_own_program(exe, restart_arguments()); !r) return r;
  log_line(logtext::win::kRestartFromTray);
  return {};
}

void restart_as_admin() {
  const std::string parameters = argv::join_arguments(restart_arguments());
  if (!shell_open("runas", platform::current_exe_path(), parameters)) {
    log_line(logtext::win::kRestartAsAdminFailed);
    return;
  }
  log_line(logtext::win::kRestartAsAdmin);
  if (auto engine = find_control_window()) {
    (void)platform::post_message(engine->window, platform::kWmCommand, 2, 0);
  }
}

void quit_engine() {
  close_windows_by_name(own_exe_name());
  close_windows_by_name(kSettingsExeName);
  platform::post_quit_message(0);
}

std::optional<ControlWindowRef> find_control_window() {
  for (platform::Window w : platform::top_level_windows()) {
    if (platform::class_name(w) != kControlWindowClass) continue;
    const auto owner = platform::window_thread_process(w);
    if (!owner || owner->pid == 0) return std::nullopt;
    return ControlWindowRef{w, owner->pid};
  }
  return std::nullopt;
}

}  // namespace tw::win
