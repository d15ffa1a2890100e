// The page's front on the shell: a server on 127.0.0.1 only that serves the
// window's files and the bridge. Every request must name the host exactly
// (no rebinding through a name); the bridge under /__tw/ takes only POSTs
// from the page's own origin that carry the launch's secret, so no other
// page or program of the machine reaches the shell through it. Commands go
// to the shell's dispatch as the window "main"; the shell's own operations
// pass the grant first. Events reach the page by long poll.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "core/base/error/error.h"
#include "settings/context/app_description.h"
#include "settings/shell/in_process_shell.h"

namespace tw::settings {

inline constexpr std::string_view kTokenHeader = "X-Tracewhirl-Token";
inline constexpr std::size_t kMaxBodyBytes = std::size_t{32} << 20;
inline constexpr std::uint32_t kEventPollMs = 25'000;

struct FrontOptions {
  // Holds the port of the last run, so the page's storage (kept per origin,
  // port included) stays the same; empty: a new port each time.
  std::filesystem::path port_file{};
  // The /__tw/test/ endpoints.
  bool test_endpoints = false;
  std::uint32_t event_poll_ms = kEventPollMs;
};

class LoopbackFront {
 public:
  // `shell` and `description` (with its files) outlive the front.
  LoopbackFront(InProcessShell& shell, const AppDescription& description);
  // Stops serving.
  ~LoopbackFront();
  LoopbackFront(const LoopbackFront&) = delete;
  LoopbackFront& operator=(const LoopbackFront&) = delete;

  // Binds 127.0.0.1 (the recorded port when it is free, else one the system
  // picks, recorded) and serves on threads of its own.
  [[nodiscard]] Result<void> start(FrontOptions options);
  void stop();

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>".
  const std::string& origin() const { return origin_; }
  // The secret as hex; never logged.
  const std::string& secret() const { return secret_; }
  // The page's address with the secret in its fragment.
  std::string address() const;
  // Whether a request has passed the bridge's checks.
  bool page_arrived() const;
  // How long no event poll has been outstanding; none before the first
  // poll and while one is.
  std::optional<std::chrono::milliseconds> events_idle_for() const;

 private:
  class Server;

  std::uint16_t port_ = 0;
  std::string origin_;
  std::string secret_;
  std::unique_ptr<Server> server_;
  std::thread thread_;
};

}  // namespace tw::settings
