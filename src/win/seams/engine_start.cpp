#include "win/seams/engine_start.h"

#include <algorithm>

#include "core/gesture/scopes/exe_match.h"
#include "platform/process/process.h"
#include "win/target/target_windows.h"

namespace tw::win {
namespace {

// How often the wait looks again; the system would signal instead.
constexpr std::chrono::milliseconds kPollInterval{50};

bool still_runs(std::uint32_t pid) {
  if (pid == 0) return false;
  const auto image = platform::process_image_path(pid);
  return image || image.error().code() != ErrorCode::kNotFound;
}

}  // namespace

void remove_update_leftover() {}

void start_update_scheduler(const std::filesystem::path&, bool) {}

void apply_floater_settings(const config::Config&, const std::optional<std::filesystem::path>&) {}

std::optional<std::string> find_program(std::string_view program) {
  const std::string_view name = exe_file_name(program);
  if (name.empty()) return std::nullopt;
  return image_path_by_name(name);
}

bool wait_for_processes_exit(std::span<const std::uint32_t> ids, Clock& clock) {
  const Clock::SteadyTime deadline = clock.steady_now() + kProcessExitWait;
  for (;;) {
    if (std::ranges::none_of(ids, still_runs)) return true;
    const Clock::SteadyTime now = clock.steady_now();
    if (now >= deadline) return false;
    clock.sleep_for(std::min<Clock::SteadyTime::duration>(kPollInterval, deadline - now));
  }
}

}  // namespace tw::win
