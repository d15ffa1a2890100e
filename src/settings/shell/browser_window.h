// The settings page in a browser's app window: the browser started as a
// child of ours on a redirect file (so the address and its secret never
// reach a command line), watched until it ends. A browser that ends within
// its first two seconds failed to show the page; one that ends later, or a
// page that stops polling for events, closes the settings program. Ending
// the window ends the browser by its id. Without a browser of its own the
// system's default one opens the redirect file; a page that has made no
// bridge call when the file goes counts as not shown.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/base/error/error.h"
#include "platform/child/child.h"

namespace tw::settings {

inline constexpr std::chrono::milliseconds kBrowserStartGrace{2000};
inline constexpr std::chrono::milliseconds kRedirectLife{30'000};
inline constexpr std::chrono::milliseconds kPageAwayLimit{5000};

struct BrowserWindowOptions {
  // The browser to start; none: the system's default browser.
  std::optional<std::filesystem::path> program;
  std::string address;  // the page's, with its secret
  // A folder only this user reaches; the redirect file lives there.
  std::filesystem::path redirect_folder;
  std::filesystem::path profile_folder;  // the browser's user data
  int width = 0;
  int height = 0;
  // Whether the page has made a bridge call (its redirect file then goes).
  std::function<bool()> page_arrived{};
  // How long no event poll has been outstanding; none before the first
  // one and while one is.
  std::function<std::optional<std::chrono::milliseconds>()> page_away_for{};
  // The browser ended within its grace, or the default browser did not
  // show the page: the page is not shown.
  std::function<void()> on_failed{};
  // The browser ended later, or the page went away: the window is closed.
  std::function<void()> on_closed{};
};

class BrowserWindow {
 public:
  // Writes the redirect file (0600) and starts the browser on it, or hands
  // it to the default browser.
  [[nodiscard]] static Result<std::unique_ptr<BrowserWindow>> open(BrowserWindowOptions options);
  // Ends the browser when it still runs and removes the redirect file.
  ~BrowserWindow();
  BrowserWindow(const BrowserWindow&) = delete;
  BrowserWindow& operator=(const BrowserWindow&) = delete;

  // The started browser's; 0 for the default browser.
  std::uint32_t pid() const { return child_ ? child_->pid() : 0; }
  const std::filesystem::path& redirect_file() const { return redirect_file_; }

 private:
  BrowserWindow(BrowserWindowOptions options, std::filesystem::path redirect_file,
                std::unique_ptr<platform::Child> child);
  void watch();
  void remove_redirect();

  BrowserWindowOptions options_;
  std::filesystem::path redirect_file_;
  std::unique_ptr<platform::Child> child_;  // none: the default browser
  std::mutex mutex_;
  std::condition_variable stop_changed_;
  bool stopping_ = false;
  bool redirect_removed_ = false;
  std::thread watcher_;
};

}  // namespace tw::settings
