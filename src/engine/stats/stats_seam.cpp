#include "engine/stats/stats_seam.h"

namespace tw::engine {

std::optional<StatsSender> start_stats_thread(const std::filesystem::path&) {
  return std::nullopt;
}

}  // namespace tw::engine
