/*
 * Counts usage events on a background thread and saves them in batches. Senders push into a
 * mutex-guarded queue; the loop takes events out through ChannelSource, applies them to statistics
 * held in memory and writes those out when a window ends. Destroying the last sender's Link, or
 * calling stop_stats, closes the queue, and closing is what ends the loop. A process-wide registry
 * counts the running threads and keeps their handles, so that exit can wait for them. Where both
 * locks are held, the registry's is taken before the channel's.
 */
#include "engine/stats/stats_thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/os/thread/ended_threads.h"
#include "core/os/thread/named_thread.h"
#include "engine/stats/stats_file.h"

namespace tw::engine {

struct StatsChannel {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<UsageEvent> queue;
  bool closed = false;
  // Cleared while the receiver waits out a batch window: a burst of sends
  // then costs no wake-ups.
  bool wake_for_events = true;

  void push(UsageEvent event) {
    bool wake = false;
    {
      std::lock_guard lock(mutex);
      if (closed) return;
      queue.push_back(std::move(event));
      // Read under the lock, used after it: the notify then does not wake the receiver straight
      // into a held mutex.
      wake = wake_for_events;
    }
    if (wake) arrived.notify_one();
  }
  void close() {
    {
      std::lock_guard lock(mutex);
      closed = true;
    }
    // Sent whatever `wake_for_events` says, so closing also cuts short a batch wait on the real
    // clock.
    arrived.notify_one();
  }
  // Under `mutex`: a queued event, or closed, or nothing yet.
  std::optional<StatsReceived> take() {
    // The queue comes before `closed`, so events queued before the close are still handed out and
    // StatsClosed follows the last of them.
    if (!queue.empty()) {
      UsageEvent event = std::move(queue.front());
      queue.pop_front();
      return StatsReceived{std::move(event)};
    }
    if (closed) return StatsReceived{StatsClosed{}};
    return std::nullopt;
  }
};

// Closes the channel when the last sender copy goes; never copied itself.
struct StatsSender::Link {
  explicit Link(std::shared_ptr<StatsChannel> c) : channel(std::move(c)) {}
  ~Link() { channel->close(); }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;
  std::shared_ptr<StatsChannel> channel;
};

StatsSender::StatsSender(std::shared_ptr<StatsChannel> channel)
    : link_(std::make_shared<Link>(std::move(channel))) {}

void StatsSender::send(UsageEvent event) const {
  link_->channel->push(std::move(event));
}

bool StatsSender::open() const {
  // The answer may be out of date once returned; push checks `closed` again under the lock.
  std::lock_guard lock(link_->channel->mutex);
  return !link_->channel->closed;
}

namespace {

// The process's statistics threads, for stop_stats at exit.
struct Registry {
  std::mutex mutex;
  std::condition_variable ended;
  std::vector<std::weak_ptr<StatsChannel>> channels;
  std::vector<EndingThread> threads;  // joined once ended, before exit
  int running = 0;
};

// Never destroyed: a thread past stop_stats's wait may end during static
// destruction.
Registry& registry() {
  static Registry& instance = *new Registry;
  return instance;
}

class ChannelSource final : public UsageSource {
 public:
  ChannelSource(std::shared_ptr<StatsChannel> channel, Clock& clock)
      : channel_(std::move(channel)), clock_(clock) {}

  StatsReceived receive() override {
    std::unique_lock lock(channel_->mutex);
    // A batch wait leaves this false. Without the reset push would not notify, and the wait below
    // could sleep on over new events.
    channel_->wake_for_events = true;
    for (;;) {
      if (auto got = channel_->take()) return std::move(*got);
      channel_->arrived.wait(lock);
    }
  }

  StatsReceived receive_until(Clock::SteadyTime deadline) override {
    return wait_until(deadline, true);
  }
  StatsReceived receive_batch_until(Clock::SteadyTime deadline) override {
    return wait_until(deadline, false);
  }

 private:
  StatsReceived wait_until(Clock::SteadyTime deadline, bool wake_for_events) {
    std::unique_lock lock(channel_->mutex);
    channel_->wake_for_events = wake_for_events;
    // Queued events come out even when the deadline has passed, so after a window the loop drains
    // the backlog one call at a time before it sees StatsTimeout.
    if (auto got = channel_->take()) return std::move(*got);
    if (&clock_ == &real_clock()) {
      // The real clock's own wait cannot be cut short by an arriving event.
      while (channel_->arrived.wait_until(lock, deadline) != std::cv_status::timeout) {
        if (auto got = channel_->take()) return std::move(*got);
      }
    } else {
      // Unlocked while the other clock waits, so senders can still push; the take after the wait
      // picks up what they queued.
      lock.unlock();
      clock_.wait_until(deadline);
      lock.lock();
    }
    if (auto got = channel_->take()) return std::move(*got);
    return StatsTimeout{};
  }

  std::shared_ptr<StatsChannel> channel_;
  Clock& clock_;
};

// Counts the thread as running from before its start until its body ends,
// however it ends.
struct RunningMark {
  explicit RunningMark(std::shared_ptr<bool> ended) : body_ended(std::move(ended)) {
    std::lock_guard lock(registry().mutex);
    ++registry().running;
  }
  ~RunningMark() {
    {
      // The count and `body_ended` change under one lock, so a holder of the registry's mutex sees
      // both changes or neither.
      std::lock_guard lock(registry().mutex);
      --registry().running;
      *body_ended = true;
    }
    registry().ended.notify_all();
  }
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;

  std::shared_ptr<bool> body_ended;
};

}  // namespace

void run_stats_loop(UsageSource& source, const std::filesystem::path& path, StatsIo io) {
  files::FileSystem& fs = *io.fs;
  Clock& clock = *io.clock;
  LoadedStats loaded = load_stats(fs, path);
  stats::Stats stats = std::move(loaded.stats);
  bool set_aside_first = loaded.unusable;
  const auto save = [&]() -> Result<void> {
    if (set_aside_first) {
      // The flag stays set when the rename fails, so the next save tries it again and does not
      // write over the unusable file.
      if (auto moved = set_aside_broken_stats(fs, path, clock.file_time()); !moved) return moved;
      set_aside_first = false;
    }
    return save_stats(fs, stats, path);
  };

  for (;;) {
    StatsReceived first = source.receive();
    const auto* event = std::get_if<UsageEvent>(&first);
    if (event == nullptr) return;  // every sender gone, nothing unsaved
    apply_usage_event(stats, *event);
    // Set by the batch's first event and not moved by later ones: uses at 0 s, 1 s and 2.9 s are
    // saved together at about 3 s.
    auto deadline = clock.steady_now() + kStatsBatchWindow;
    for (;;) {
      StatsReceived next = source.receive_batch_until(deadline);
      if (const auto* more = std::get_if<UsageEvent>(&next)) {
        apply_usage_event(stats, *more);
        continue;
      }
      if (std::holds_alternative<StatsClosed>(next)) {
        (void)save();  // the last chance; nobody is left to tell
        return;
      }
      Result<void> saved = save();
      if (saved) break;
      log_line(logtext::engine::kStatsWriteFailed, saved.error().text());
      // The counts stay in `stats`, so the next save carries them too. A use 5 s after the failure
      // ends this wait, and the retry follows one fresh window later, at about 8 s.
      StatsReceived waited = source.receive_until(clock.steady_now() + kStatsRetryWait);
      if (const auto* later = std::get_if<UsageEvent>(&waited)) {
        apply_usage_event(stats, *later);
      } else if (std::holds_alternative<StatsClosed>(waited)) {
        (void)save();
        return;
      }
      deadline = clock.steady_now() + kStatsBatchWindow;
    }
  }
}

std::optional<StatsSender> start_stats_thread(const std::filesystem::path& path, StatsIo io) {
  auto channel = std::make_shared<StatsChannel>();
  auto body_ended = std::make_shared<bool>(false);
  // If the spawn fails, the last copy of the mark goes on return and takes the count back down.
  auto mark = std::make_shared<RunningMark>(body_ended);
  // Captures the channel and not a StatsSender, whose Link would keep the channel open from inside
  // its own thread. `io` is copied as pointers, so its file system and clock must outlive the
  // thread.
  auto thread = spawn_named_thread(std::string(kStatsThreadName), [channel, path, io, mark] {
    ChannelSource source(channel, *io.clock);
    run_stats_loop(source, path, io);
  });
  if (!thread) return std::nullopt;  // statistics are off for the run
  {
    // This scope must end before the function does: if the thread has already finished, the local
    // `mark` is the last copy, and its destructor locks this same mutex.
    std::unique_lock lock(registry().mutex);
    join_ended(registry().threads, lock);
    registry().threads.push_back({std::move(*thread), std::move(body_ended)});
    std::erase_if(registry().channels, [](const auto& weak) { return weak.expired(); });
    registry().channels.push_back(channel);
  }
  return StatsSender(std::move(channel));
}

bool stop_stats(std::chrono::milliseconds wait_up_to) {
  std::unique_lock lock(registry().mutex);
  for (const auto& weak : registry().channels) {
    if (auto channel = weak.lock()) channel->close();
  }
  // The wait releases the registry's mutex, which ~RunningMark needs to count down; with no thread
  // running it returns at once.
  const bool none_running =
      registry().ended.wait_for(lock, wait_up_to, [] { return registry().running == 0; });
  join_ended(registry().threads, lock);
  return none_running;
}

}  // namespace tw::engine
