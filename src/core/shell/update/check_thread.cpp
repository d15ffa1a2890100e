#include "core/shell/update/check_thread.h"

#include <memory>
#include <utility>

#include "core/base/sync/parker.h"
#include "core/os/thread/named_thread.h"
#include "core/shell/update/pending.h"
#include "core/shell/update/state_file.h"

namespace tw::update {

void update_check_thread(const std::filesystem::path& config_path, DailyCheck check,
                         UpdateThreadDeps deps) {
  UpdateMonitor& monitor = deps.monitor ? *deps.monitor : update_monitor();
  files::FileSystem& fs = deps.fs ? *deps.fs : files::system_file_system();
  Clock& clock = deps.clock ? *deps.clock : real_clock();
  auto parker = std::make_shared<Parker>(clock);
  // A second thread would keep the first one's handle and park unwakeable;
  // there is one per process.
  monitor.register_thread(parker);

  const std::filesystem::path state_path = state_file_path(config_path);
  const Clock::SteadyTime start = clock.steady_now();
  for (;;) {
    if (monitor.enabled() && clock.steady_now() - start >= kUpdateCheckDelay)
      check(monitor, state_path);
    // Read under the lock: a tray asking meanwhile waits for the fresh value.
    monitor.refresh_pending([&] {
      return pending_update_version(read_update_state(state_path, fs), deps.running_version);
    });
    parker->park_for(kUpdateCyclePark);
  }
}

Result<void> start_update_monitor(const std::filesystem::path& config_path, bool enabled,
                                  DailyCheck check, UpdateThreadDeps deps) {
  UpdateMonitor& monitor = deps.monitor ? *deps.monitor : update_monitor();
  monitor.set_enabled(enabled);
  monitor.wake();
  Result<std::thread> thread =
      spawn_named_thread("tracewhirl-update", [config_path, check = std::move(check), deps] {
        update_check_thread(config_path, check, deps);
      });
  if (!thread) return std::unexpected(std::move(thread.error()));
  thread->detach();
  return {};
}

}  // namespace tw::update
