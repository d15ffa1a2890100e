// The statistics thread "tracewhirl-stats": the channel the engine sends
// uses over (`StatsSender`), the batching loop that counts them and saves
// stats.json at most once per 3-second burst, and the bounded wait at exit.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <variant>

#include "core/base/clock/clock.h"
#include "core/os/files/file_system.h"
#include "engine/stats/usage.h"

namespace tw::engine {

inline constexpr std::chrono::seconds kStatsBatchWindow{3};
inline constexpr std::chrono::seconds kStatsRetryWait{30};
inline constexpr std::string_view kStatsThreadName = "tracewhirl-stats";

struct StatsChannel;

// A sending end; copies share one. When the last copy goes the thread saves
// what is pending and ends.
class StatsSender {
 public:
  explicit StatsSender(std::shared_ptr<StatsChannel> channel);
  // Queues one use; never blocks. Dropped once the thread has gone.
  void send(UsageEvent event) const;
  // False once the channel is closed: a use sent now would be dropped.
  bool open() const;

 private:
  struct Link;
  std::shared_ptr<Link> link_;
};

// What the loop receives: an event, the deadline passing, or every sender gone.
struct StatsTimeout {};
struct StatsClosed {};
using StatsReceived = std::variant<UsageEvent, StatsTimeout, StatsClosed>;

// The receiving side of the loop (the channel, or a test's script).
class UsageSource {
 public:
  virtual ~UsageSource() = default;
  // Waits without a limit; StatsClosed once every sender has gone and
  // nothing is queued.
  virtual StatsReceived receive() = 0;
  // As receive, or StatsTimeout when `deadline` passes first.
  virtual StatsReceived receive_until(Clock::SteadyTime deadline) = 0;
  // As receive_until, for a batch whose events need not be counted before
  // `deadline`: a source may then let events wait instead of waking for each.
  virtual StatsReceived receive_batch_until(Clock::SteadyTime deadline) {
    return receive_until(deadline);
  }
};

struct StatsIo {
  files::FileSystem* fs = &files::system_file_system();
  Clock* clock = &real_clock();
};

// The thread's body: loads `path`, then counts events and saves each batch
// 3 s after its first event; a failed save is logged and retried after an
// event or 33 s of quiet; when the senders go, a pending batch is saved once.
// An unusable file is renamed to stats.broken-<UTC stamp>.json before the
// first save replaces it; while that rename fails the save counts as failed.
void run_stats_loop(UsageSource& source, const std::filesystem::path& path, StatsIo io = {});

// Starts the thread on `path` and gives its sender; nothing when
// the thread cannot be started. On the real clock a timed receive ends as an
// event arrives; on another clock it waits through the clock's wait_until.
std::optional<StatsSender> start_stats_thread(const std::filesystem::path& path, StatsIo io = {});

// For the process's exit: closes every statistics channel still open (later
// sends are dropped), so a pending batch is saved at once, waits up to
// `wait_up_to` for every statistics thread to end and joins those that did.
// True when none runs.
bool stop_stats(std::chrono::milliseconds wait_up_to);

}  // namespace tw::engine
