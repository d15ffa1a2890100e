/*
 * Brings the settings window up, runs it on the calling thread and takes everything down
 * afterwards. settings_main gathers the configuration path, environment and stop-request watch;
 * run then builds the shell on a short-lived thread, gives it callbacks and blocks in the shell's
 * own run. Through the set-up callback, setup_main_window starts the watchdog and delayed-show
 * threads and, when asked, the loopback front with its browser. Both threads wait on stop_, while
 * mutex_ guards the hand-over of shell_ to wait_running and request_close.
 */
#include "settings/app/settings_program.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include <fmt/format.h>

#include "core/config/i18n/setting.h"
#include "core/config/i18n/translate.h"
#include "core/os/files/path_text.h"
#include "core/os/location/environment.h"
#include "core/os/location/locations.h"
#include "core/os/log/log.h"
#include "core/os/thread/named_thread.h"
#include "labs/builtin/assets.h"
#include "platform/clock/desktop_clock.h"
#include "platform/console/stop_requests.h"
#include "platform/process/process.h"
#include "settings/context/program_icon.h"
#include "settings/shell/helper_programs.h"
#include "settings/shell/native_dialogs.h"

namespace tw::settings {
namespace {

constexpr std::string_view kTitleKey = "ui.window_title";
constexpr std::string_view kPortFileName = "settings-port";
constexpr std::string_view kShellTestVariable = "TRACEWHIRL_SHELL_TEST";
constexpr std::string_view kBrowserProfileName = "settings-browser";

bool has_about(const std::vector<std::string>& args) {
  return std::ranges::find(args, kAboutArgument) != args.end();
}

// Returns 1 so that run can report and leave in one statement. A string_view need not end in a
// null character, hence the explicit length.
int fatal(std::string_view message) {
  std::fprintf(stderr, "tracewhirl: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  return 1;
}

}  // namespace

std::optional<std::filesystem::path> webview_data_folder(
    const std::optional<location::PortablePaths>& portable) {
  if (!portable) return std::nullopt;
  return portable->local_dir.value_or(portable->data_dir) / "webview";
}

Result<void> prepare_webview_folder(const std::optional<location::PortablePaths>& portable) {
  const auto folder = webview_data_folder(portable);
  if (!folder) return {};
  std::error_code ignored;
  std::filesystem::create_directories(*folder, ignored);
  return location::set_process_variable(kWebViewFolderVariable, files::path_text(*folder));
}

SettingsProgram::SettingsProgram() : current_(platform::desktop_clock()) {}

// The body runs before any member is destroyed, so both threads are joined while the shell,
// heartbeat and flag they use still exist.
SettingsProgram::~SettingsProgram() {
  stop_threads();
}

int SettingsProgram::run(const SettingsStart& start) {
  const std::filesystem::path config = start.config_path.value_or(location::config_path());
  if (auto ready = prepare_webview_folder(location::portable_paths()); !ready) {
    return fatal(ready.error().text());
  }
  i18n::init_language(config, platform::preferred_ui_languages());
  state_.about_requested.store(has_about(start.args), std::memory_order_release);

  // The application context: the shell and its window, built on a thread
  // with a large stack as the browser's runtime needs.
  std::unique_ptr<InProcessShell> shell;
  auto context = spawn_named_thread(
      "settings-context",
      [&] {
        // files_ keeps a reference to interface_files_, and description_ a pointer to files_. The
        // members are declared in this order too, so that they are destroyed in reverse.
        files_ = std::make_unique<PetPictureFiles>(interface_files_, labs::asset_bytes);
        description_ =
            std::make_unique<AppDescription>(build_app_description(*files_, program_icon_png()));
        shell = std::make_unique<InProcessShell>(start.shell);
      },
      {.stack_bytes = kContextStackBytes});
  if (!context) return fatal("unable to create thread with 8MiB stack");
  // The lambda writes to run's local shell by reference, so run must not go on before this join.
  context->join();
  if (!shell) return fatal("the generated application context failed during creation");
  {
    // shell_, dispatcher_ and made_shell_ change under one lock, so a waiter that sees made_shell_
    // true also finds shell_ set.
    std::lock_guard lock(mutex_);
    shell_ = std::move(shell);
    dispatcher_ = std::make_unique<Dispatcher>(*shell_, state_, current_);
    made_shell_ = true;
  }
  made_.notify_all();

  ShellSetup setup{
      .on_second_instance = [this](Shell& s, std::vector<std::string> args,
                                   std::string) { on_second_instance(s, args); },
      .paths = AppPaths{config},
      .invoke = [this](Invoke& invoke) { return dispatcher_->handle(invoke); },
      .setup = [this](Shell& s) { return setup_main_window(s); },
      .args = start.args,
      .working_folder = start.working_folder,
  };
  // Set before shell_->run because setup_main_window and open_browser, reached from inside it,
  // read these three members.
  front_options_ = start.front;
  browser_env_ = start.browser_env;
  config_ = config;
  auto ran = shell_->run(std::move(setup));
  // The browser's callbacks dereference front_, so the browser goes before the front stops.
  browser_.reset();  // the window closed: so does the browser
  if (front_) front_->stop();
  stop_threads();
  if (!ran) return fatal(fmt::format("设置程序启动失败: {}", ran.error().text()));
  return 0;  // closed, or handed over to the running program
}

// Waits in two stages, each with the full limit, so 10000 ms can become about 20000 ms. The second
// stage runs without mutex_, which leaves request_close free to take it meanwhile.
InProcessShell* SettingsProgram::wait_running(std::uint32_t limit_ms) {
  InProcessShell* shell = nullptr;
  {
    std::unique_lock lock(mutex_);
    if (!made_.wait_for(lock, std::chrono::milliseconds(limit_ms),
                        [this] { return made_shell_; })) {
      return nullptr;
    }
    shell = shell_.get();
  }
  return shell->wait_running(limit_ms) ? shell : nullptr;
}

Result<void> SettingsProgram::setup_main_window(Shell& shell) {
  Clock& clock = platform::desktop_clock();
  heartbeat_ = std::make_unique<Heartbeat>(clock);
  heartbeat_->beat();
  // Without the watchdog the program runs on, unwatched.
  if (auto t = spawn_named_thread("settings-watchdog", [this, &shell, &clock] {
        SettingsWatchdog watchdog(*heartbeat_, current_, [&clock](std::string_view line) {
          append_settings_log(clock, line);
        });
        const PostToLoop post = [&shell](std::function<void()> task) {
          return shell.run_on_loop(std::move(task));
        };
        // The deadline is taken anew after each round, so a slow round delays the next one instead
        // of making rounds pile up. A true result means stop_ was set and ends the thread.
        while (!platform::wait_until_or_stopped(clock.steady_now() + kWatchdogPeriod, stop_)) {
          if (!watchdog.round(post)) return;
        }
      })) {
    watchdog_ = std::move(*t);
  }

  ShellWindow* main = shell.window(kMainWindowLabel);
  if (main == nullptr) return fail(ErrorCode::kInternal, "main 窗口");
  if (front_options_) {
    front_ = std::make_unique<LoopbackFront>(*shell_, *description_);
    if (auto serving = front_->start(*front_options_); !serving) return serving;
    if (!open_browser()) print_address();
  }
  (void)main->set_title(i18n::lookup_text(kTitleKey).value_or(kTitleKey));
  state_.recorder.send(*main, ClearArea{});
  main->listen([this, main](WindowEvent event) {
    if (event == WindowEvent::kMoved || event == WindowEvent::kResized ||
        event == WindowEvent::kScaleChanged) {
      state_.recorder.send(*main, KeepArea{});
    }
  });
  // Measured from now, however late the thread starts.
  const auto show_at = clock.steady_now() + kShowDelay;
  // The window starts hidden, and this shows it even if the page never asks. With a delay of 1500
  // ms counted from 10.0 s, show_at is 11.5 s, so a thread that gets going at 10.4 s waits only
  // 1.1 s. The show is posted to the loop rather than made from this thread.
  if (auto t = spawn_named_thread("settings-show", [this, &shell, show_at, main] {
        if (platform::wait_until_or_stopped(show_at, stop_)) return;
        (void)shell.run_on_loop([main] { (void)main->show(); });
      })) {
    show_ = std::move(*t);
  }
  return {};
}

// Each false makes setup_main_window print the address instead; a browser that fails later reaches
// the same print through on_failed.
bool SettingsProgram::open_browser() {
  if (!browser_env_) return false;
  const location::EnvLookup& env = *browser_env_;
  const auto program = page_browser(env);
  if (!program) return false;
  const std::filesystem::path profile =
      webview_data_folder(location::portable_paths())
          .value_or(location::side_file_path(config_, kBrowserProfileName));
  std::error_code ignored;
  std::filesystem::create_directories(profile, ignored);
  const auto redirect_folder = page_redirect_folder(env, profile);
  if (!redirect_folder) {
    log_line(fmt::format("settings: no private folder for the browser: {}",
                         redirect_folder.error().text()));
    return false;
  }
  const WindowOptions& window = description_->windows.front();
  // No callback touches browser_, which stays empty until open has returned. on_closed leads to
  // request_close, so closing the browser's window closes the main window as well.
  auto opened = BrowserWindow::open({
      .program = program->app,
      .address = front_->address(),
      .redirect_folder = *redirect_folder,
      .profile_folder = profile,
      .width = window.width,
      .height = window.height,
      .page_arrived = [this] { return front_->page_arrived(); },
      .page_away_for = [this] { return front_->events_idle_for(); },
      .on_failed = [this] { print_address(); },
      .on_closed = [this] { request_close(); },
  });
  if (!opened) {
    log_line(fmt::format("settings: the browser did not start: {}", opened.error().text()));
    return false;
  }
  browser_ = std::move(*opened);
  return true;
}

void SettingsProgram::print_address() {
  // The address carries the launch's secret: on standard output only.
  std::printf("settings: %s\n", front_->address().c_str());
  // A redirected stdout is usually block-buffered, so without the flush a reader could wait for
  // the address until the program ends.
  std::fflush(stdout);
}

void SettingsProgram::on_second_instance(Shell& shell, const std::vector<std::string>& args) {
  if (has_about(args)) {
    // Stored before the event is emitted, so code reacting to the event already finds the flag
    // set.
    state_.about_requested.store(true, std::memory_order_release);
    shell.emit(kShowAboutEvent, "null");
  }
  // The window is brought forward whether or not the About argument was given.
  if (ShellWindow* main = shell.window(kMainWindowLabel)) {
    (void)main->unminimize();
    (void)main->show();
    (void)main->focus();
  }
}

void SettingsProgram::request_close() {
  // run assigns shell_ under this lock, and a stop request may arrive while it does; a null shell_
  // means there is nothing to close yet.
  std::lock_guard lock(mutex_);
  if (shell_) shell_->close_main();
}

void SettingsProgram::stop_threads() {
  // The flag comes before the wake, since a waiter woken first would find it clear and sleep on.
  // The joinable checks let both run and the destructor call this. Neither thread may call it, as
  // it would join itself.
  stop_.store(true);
  platform::wake_desktop_waiters();
  if (watchdog_.joinable()) watchdog_.join();
  if (show_.joinable()) show_.join();
}

int settings_main(std::optional<std::filesystem::path> config_path, std::vector<std::string> args) {
  std::error_code ec;
  // With an error code the call does not throw; a failure becomes an empty working_folder below.
  const auto cwd = std::filesystem::current_path(ec);
  const std::filesystem::path config = config_path.value_or(location::config_path());
  // Declared before watch, so it is destroyed after it and the stop callback's reference stays
  // valid.
  SettingsProgram program;
  // Termination closes the window as its close button does.
  auto watch = platform::watch_stop_requests([&program] { program.request_close(); });
  if (!watch) log_line(watch.error().text());
  const location::EnvLookup env = location::process_environment();
  const bool under_test = location::switch_on(env, kShellTestVariable);
  return program.run(
      {.config_path = config,
       .args = std::move(args),
       .working_folder = ec ? std::string() : files::path_text(cwd),
       // Under test, dialogs come from the queue the test endpoint fills.
       .shell = {.dialogs = under_test ? DialogRunner{} : native_dialogs(env)},
       .front = FrontOptions{.port_file = location::side_file_path(config, kPortFileName),
                             .test_endpoints = under_test},
       .browser_env = env});
}

}  // namespace tw::settings
