// Where the engine meets usage statistics: the sending end it keeps, and
// the start of the statistics thread. Statistics themselves are not built
// yet, so no thread starts and no sender is made.
#pragma once

#include <filesystem>
#include <optional>

namespace tw::engine {

// The sending end of the statistics channel; dropping it ends the thread.
struct StatsSender {};

// Starts the statistics thread "tracewhirl-stats" on `stats_path`. Gives no
// sender while statistics are not part of the program.
std::optional<StatsSender> start_stats_thread(const std::filesystem::path& stats_path);

}  // namespace tw::engine
