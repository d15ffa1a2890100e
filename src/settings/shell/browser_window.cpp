/*
 * Shows the settings page by way of a small redirect file and watches what becomes of it. open
 * writes the file, starts the browser or asks the system to open the file, and hands both to a
 * BrowserWindow, whose constructor starts the watcher thread. That thread polls the child process
 * and the page callbacks, deletes the redirect file once it has served, and reports at most one
 * outcome, on_failed or on_closed, before it ends. The destructor stops the thread first and only
 * then ends the browser and deletes the file.
 */
#include "settings/shell/browser_window.h"

#include <sodium.h>

#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "core/os/files/path_text.h"
#include "core/os/log/log.h"
#include "platform/process/process.h"
#include "settings/shell/helper_programs.h"

namespace tw::settings {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kWatchStep{50};

// Eight random bytes become 16 hex digits, plus one char for the terminator, so the file name
// cannot be foretold and does not clash with that of another run. libsodium must have been started
// first, which open sees to.
std::string random_name() {
  unsigned char bytes[8];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return fmt::format("settings-{}.html", hex);
}

Result<std::filesystem::path> write_redirect(const std::filesystem::path& folder,
                                             std::string_view address) {
  namespace fs = std::filesystem;
  const fs::path file = folder / random_name();
  {
    // Made empty and closed to others before the address goes in.
    std::ofstream made(file, std::ios::binary | std::ios::trunc);
    if (!made) return fail(ErrorCode::kIo, fmt::format("cannot write {}", file.string()));
  }
  std::error_code failed;
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                  failed);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << redirect_page(address);
  // Closing flushes the buffer, so a write error such as a full disk shows in the stream state
  // tested next.
  out.close();
  if (failed || !out) {
    fs::remove(file, failed);
    return fail(ErrorCode::kIo, fmt::format("cannot write {}", file.string()));
  }
  return file;
}

}  // namespace

Result<std::unique_ptr<BrowserWindow>> BrowserWindow::open(BrowserWindowOptions options) {
  // Returns 1 when the library is already running, so only a negative result is a failure.
  if (sodium_init() < 0) return fail(ErrorCode::kInternal, "libsodium did not start");
  auto file = write_redirect(options.redirect_folder, options.address);
  if (!file) return std::unexpected(file.error());
  if (!options.program) {
    // The file, never the address: no parameters.
    const auto text = files::path_to_utf8(*file);
    auto shown = text ? platform::shell_execute("open", *text, "", platform::kShowNormal)
                      : Result<void>(std::unexpected(text.error()));
    if (!shown) {
      std::error_code ignored;
      std::filesystem::remove(*file, ignored);
      return std::unexpected(shown.error());
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<BrowserWindow>(
        new BrowserWindow(std::move(options), std::move(*file), nullptr));
  }
  std::vector<std::string> argv = {options.program->string()};
  for (std::string& a :
       browser_arguments(*file, options.profile_folder, options.width, options.height)) {
    argv.push_back(std::move(a));
  }
  auto child = platform::spawn_child({.argv = std::move(argv)});
  if (!child) {
    std::error_code ignored;
    std::filesystem::remove(*file, ignored);
    return std::unexpected(child.error());
  }
  return std::unique_ptr<BrowserWindow>(
      new BrowserWindow(std::move(options), std::move(*file), std::move(*child)));
}

// Members are initialized in the order the class declares them. watcher_ is declared last, so the
// thread that starts here finds the mutex, the flags and the child ready; a member that watch uses
// must stay above it.
BrowserWindow::BrowserWindow(BrowserWindowOptions options, std::filesystem::path redirect_file,
                             std::unique_ptr<platform::Child> child)
    : options_(std::move(options)),
      redirect_file_(std::move(redirect_file)),
      child_(std::move(child)),
      watcher_([this] { watch(); }) {}

// Must not run on the watcher thread, which would then join itself; on_failed and on_closed are
// called on that thread, so they may ask for the window's end but not destroy it.
BrowserWindow::~BrowserWindow() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_changed_.notify_all();
  watcher_.join();
  child_.reset();  // ends it by its id and waits
  remove_redirect();
}

// Runs from both the watcher and the destructor; the flag lets only the first call delete the
// file. It takes mutex_, so the caller must not hold it.
void BrowserWindow::remove_redirect() {
  std::lock_guard lock(mutex_);
  if (redirect_removed_) return;
  redirect_removed_ = true;
  std::error_code ignored;
  std::filesystem::remove(redirect_file_, ignored);
}

void BrowserWindow::watch() {
  const auto started = Clock::now();
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // Sleeps one step but wakes at once when the destructor sets stopping_. The lock is released
      // before the callbacks below run.
      if (stop_changed_.wait_for(lock, kWatchStep, [this] { return stopping_; })) return;
    }
    const auto age = Clock::now() - started;
    const bool arrived = options_.page_arrived && options_.page_arrived();
    if (age >= kRedirectLife || arrived) remove_redirect();
    if (!child_) {
      // With no child to wait for, the page's first bridge call is the only sign of success, and
      // it has as long as the redirect file lives.
      if (!arrived && age >= kRedirectLife) {
        log_line("settings: the default browser did not show the page");
        if (options_.on_failed) options_.on_failed();
        return;
      }
    } else if (const auto ended = child_->wait_exit(std::chrono::milliseconds(0))) {
      remove_redirect();
      // An exit seen at 1999 ms counts as a failed start, one seen at 2000 ms as a closed window.
      if (age < kBrowserStartGrace) {
        log_line(fmt::format("settings: the browser ended at once (exit {})", ended->code));
        // Served on for whoever opens the printed address: only a destroy
        // or a stop request ends it.
        if (options_.on_failed) options_.on_failed();
      } else if (options_.on_closed) {
        options_.on_closed();
      }
      return;
    }
    if (options_.page_away_for) {
      // Also covers a browser process that lives on after its page has gone, and the default
      // browser, whose exit cannot be seen here.
      if (const auto away = options_.page_away_for(); away && *away >= kPageAwayLimit) {
        log_line("settings: the page stopped listening; closing");
        if (options_.on_closed) options_.on_closed();
        return;
      }
    }
  }
}

}  // namespace tw::settings
