// The settings program from its start to the closing of its window: the
// WebView2 data folder of portable mode, the interface language, the About
// request, the application context built on a thread with an 8 MiB stack,
// the shell configured with the dispatch, the main window's set-up (the
// watchdog, title, recorder area, the delayed show) and a second start.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/base/error/error.h"
#include "core/os/location/environment.h"
#include "core/os/location/portable.h"
#include "settings/app/program_state.h"
#include "settings/context/app_description.h"
#include "settings/context/embedded_files.h"
#include "settings/dispatch/dispatch.h"
#include "settings/log/settings_log.h"
#include "settings/shell/browser_window.h"
#include "settings/shell/in_process_shell.h"
#include "settings/shell/loopback_front.h"

namespace tw::settings {

inline constexpr std::string_view kAboutArgument = "--about";
inline constexpr std::string_view kShowAboutEvent = "show-about";
inline constexpr std::string_view kWebViewFolderVariable = "WEBVIEW2_USER_DATA_FOLDER";
inline constexpr std::size_t kContextStackBytes = 0x800000;
inline constexpr std::chrono::milliseconds kShowDelay{1500};

// Portable mode's browser profile: "webview" in the local runtime folder,
// else in the data folder; none outside portable mode.
std::optional<std::filesystem::path> webview_data_folder(
    const std::optional<location::PortablePaths>& portable);
// Creates that folder (a failure is ignored) and names it in the process
// environment for the browser; nothing outside portable mode. An error
// when the variable cannot be set.
[[nodiscard]] Result<void> prepare_webview_folder(
    const std::optional<location::PortablePaths>& portable);

struct SettingsStart {
  std::optional<std::filesystem::path> config_path{};  // the command line's
  std::vector<std::string> args{};                     // the process's arguments
  std::string working_folder{};
  InProcessShellOptions shell{};
  // Serve the page on the loopback front; none: the shell alone (a test
  // drives it).
  std::optional<FrontOptions> front{};
  // Where to look for the browser that shows the served page in an app
  // window (helper_programs.h); none, or no browser: the address is
  // printed instead.
  std::optional<location::EnvLookup> browser_env{};
};

class SettingsProgram {
 public:
  SettingsProgram();
  // Stops the watchdog and the show thread.
  ~SettingsProgram();
  SettingsProgram(const SettingsProgram&) = delete;
  SettingsProgram& operator=(const SettingsProgram&) = delete;

  // Runs the program on the calling thread until its window closes, or
  // hands this start to the settings program that runs already: 0, or 1
  // after a fatal start-up failure, whose message is on standard error.
  int run(const SettingsStart& start);

  // Waits (real time) until the shell's loop runs; nullptr when it did not.
  InProcessShell* wait_running(std::uint32_t limit_ms = 10'000);
  ProgramState& state() { return state_; }
  Dispatcher* dispatcher() { return dispatcher_.get(); }
  // Closes the window (a stop request); nothing before the shell runs.
  void request_close();

 private:
  Result<void> setup_main_window(Shell& shell);
  // Shows the served page in a browser's app window; false when there is
  // no browser or it cannot start.
  bool open_browser();
  void print_address();
  void on_second_instance(Shell& shell, const std::vector<std::string>& args);
  void stop_threads();

  ProgramState state_;
  CurrentCommand current_;
  // Before the shell: its runtime's tasks may still run a body while the
  // shell is destroyed.
  std::unique_ptr<Dispatcher> dispatcher_;
  std::unique_ptr<InProcessShell> shell_;
  EmbeddedFiles interface_files_{interface_table()};
  std::unique_ptr<PetPictureFiles> files_;
  std::unique_ptr<AppDescription> description_;
  std::optional<FrontOptions> front_options_;
  std::optional<location::EnvLookup> browser_env_;
  std::filesystem::path config_;
  std::unique_ptr<LoopbackFront> front_;
  // After the front: it asks the front while it watches.
  std::unique_ptr<BrowserWindow> browser_;
  std::mutex mutex_;
  std::condition_variable made_;
  bool made_shell_ = false;
  std::atomic<bool> stop_{false};
  std::unique_ptr<Heartbeat> heartbeat_;
  std::thread watchdog_;
  std::thread show_;
};

// The settings mode of the command line: SettingsProgram::run with this
// process's arguments and working folder.
int settings_main(std::optional<std::filesystem::path> config_path, std::vector<std::string> args);

}  // namespace tw::settings
