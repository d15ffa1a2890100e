// Programs this process runs and watches: started from an argument vector
// (never through a shell), with variables set over this process's
// environment, their standard output optionally taken, waited for and ended.
// Unlike platform::create_process (which the simulation only records),
// both backends start real processes: the browser and dialog helpers of the
// settings program.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/error/error.h"

namespace tw::platform {

struct ChildStart {
  // argv[0]: a path, or a name looked up on PATH.
  std::vector<std::string> argv;
  // Set over this process's environment, by name.
  std::vector<std::pair<std::string, std::string>> env{};
  // Standard output into a pipe read by read_output(); else inherited.
  bool capture_output = false;
};

// How a child ended: its exit code; on Linux 128 + the signal for one
// ended by a signal.
struct ChildExit {
  int code = 0;
  friend bool operator==(const ChildExit&, const ChildExit&) = default;
};

// A running (or ended) child. Methods may be called from any thread.
class Child {
 public:
  // Ends it when it still runs and waits for it (on Linux one that is still
  // there 5 s after SIGTERM is killed).
  virtual ~Child() = default;
  virtual std::uint32_t pid() const = 0;
  // Waits at most `limit` for its end; none while it runs.
  virtual std::optional<ChildExit> wait_exit(std::chrono::milliseconds limit) = 0;
  // Asks it to end (SIGTERM; on Windows it is terminated); nothing once it
  // has ended, so another process that reuses the id is never touched.
  virtual void end() = 0;
  // With capture_output: everything it writes to standard output, read
  // until it closes it (blocks until then); else empty.
  virtual std::string read_output() = 0;
};

// Starts `start.argv`. kNotFound when the program does not exist, kInvalidArgument
// for an empty argv, kIo when the system refuses.
[[nodiscard]] Result<std::unique_ptr<Child>> spawn_child(const ChildStart& start);

}  // namespace tw::platform
