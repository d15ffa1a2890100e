// The process-wide log: any thread logs a line without waiting; a writer
// thread "tracewhirl-log" stamps it into a file, rotates the file past 1 MiB
// and echoes it to standard output. Fixed log texts are in texts.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "core/base/error/error.h"
#include "core/os/log/line_builder.h"

namespace tw::log {

inline constexpr std::size_t kChannelCapacity = 256;
inline constexpr std::uint64_t kRotateAboveBytes = 1'048'576;
// Shape-sample lists longer than this are discarded.
inline constexpr std::size_t kShapeSampleLimit = 512;
inline constexpr std::string_view kStdoutPrefix = "[tracewhirl] ";
inline constexpr std::string_view kTraceLogSwitch = "TRACEWHIRL_TRACE_LOG";

struct Stop {};
using ShapeSamples = std::vector<std::int32_t>;
using LogMessage = std::variant<LineBuilder, ShapeSamples, Stop>;
// Makes the time stamp of a file line; called on the writer thread.
using TimeStamp = std::function<std::string()>;

// "形状样本: [a,b,…]": the text a shape-sample message is logged as.
std::string shape_samples_text(const ShapeSamples& samples);

// One log: not started (lines go to `out` with the prefix), running (lines go
// through the channel to the writer), stopped (lines are dropped). The
// process has one (process_log); tests make their own.
class Log {
 public:
  // `out` is the standard output of this log; it is not owned.
  explicit Log(std::FILE* out = stdout);
  // Stops a running writer.
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Offers the line to the writer without waiting; dropped when 256 messages
  // are pending or the writer has gone. Not started: printed to `out`.
  void line(const LineBuilder& line);
  // Offers a list to the writer; discarded when longer than 512, when not
  // started, or when the channel is full.
  void shape_samples(ShapeSamples samples);
  // Creates the folder of `path`, opens it for appending and starts the
  // writer. Once running, later calls change nothing and succeed. The folder
  // or file error is returned and nothing starts; a failed thread start is
  // returned too, and from then on every line is dropped.
  [[nodiscard]] Result<void> init(const std::filesystem::path& path, TimeStamp time_stamp);
  // Sends the writer a stop, waiting for room, and waits for it to end.
  void stop();
  // Tests only: stops, then puts the log back to not started, so one test
  // process can run several engines. A line racing with it is dropped.
  void reset_for_testing();

 private:
  struct Channel;  // the ring of LogMessage, kChannelCapacity slots

  std::FILE* out_;
  std::mutex init_mutex_;
  std::unique_ptr<Channel> channel_;  // set once (per reset), under init_mutex_
  // Channels of earlier runs: a thread may still hold one.
  std::vector<std::unique_ptr<Channel>> retired_;
  std::atomic<Channel*> sender_{nullptr};  // published channel_
  std::mutex handle_mutex_;
  std::thread writer_;  // under handle_mutex_
};

// The process's log; never destroyed, so late lines from other threads are safe.
Log& process_log();

}  // namespace tw::log

namespace tw {

// Logs `text` on the process's log (cut to 2048 bytes on a character boundary).
void log_line(std::string_view text);
void log_line(const log::LineBuilder& line);
// Logs a fmt template; each literal stretch and field is cut as one piece.
template <typename A, typename... Args>
void log_line(fmt::format_string<A, Args...> templ, A&& a, Args&&... args) {
  log::LineBuilder line;
  line.format(templ, std::forward<A>(a), std::forward<Args>(args)...);
  log_line(line);
}
// Logs `text` unchanged: the log callback handed to other services.
void log_text(std::string_view text);
// Forwards a shape sample to the process's log (Log::shape_samples).
void log_shape_samples(std::vector<std::int32_t> samples);
// Starts the process's log (Log::init).
[[nodiscard]] Result<void> init_log(const std::filesystem::path& path, log::TimeStamp time_stamp);
// Stops the process's log for good (Log::stop).
void stop_log();
// Whether TRACEWHIRL_TRACE_LOG is exactly "1"; read once, at the first call.
bool trace_log_enabled();

}  // namespace tw
