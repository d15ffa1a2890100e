/*
 * Keeps two time-limited lists by pruning stale entries on each call, so no timer is needed;
 * callers pass the current time.
 */
#include "engine/input/replay_lists.h"

#include <algorithm>

#include "engine/input/thresholds.h"

namespace tw::engine {

namespace {

void drop_expired(std::vector<SkipEntry>& list, Instant now) {
  // An entry added at 1000 ms still counts at 1499 and is gone at 1500.
  std::erase_if(list, [&](const SkipEntry& e) { return e.deadline <= now; });
}

}  // namespace

// Pruning here too keeps the list short when no program ever re-sends a copy.
void add_skip_entry(std::vector<SkipEntry>& list, ButtonEvent event, config::MouseButton button,
                    Instant now) {
  drop_expired(list, now);
  list.push_back({event, button, now + kSkipEntryLifetime});
}

bool take_skip_entry(std::vector<SkipEntry>& list, ButtonEvent event, config::MouseButton button,
                     Instant now) {
  drop_expired(list, now);
  const auto it = std::ranges::find_if(
      list, [&](const SkipEntry& e) { return e.event == event && e.button == button; });
  if (it == list.end()) return false;
  // One entry absorbs one event; a second copy needs an entry of its own.
  list.erase(it);
  return true;
}

bool admit_replay(std::deque<Instant>& history, Instant now) {
  while (!history.empty() && now - history.front() >= kReplayWindow) history.pop_front();
  // Five left admits a sixth; six left refuses. A refusal is not recorded, so it does not prolong
  // the block.
  if (history.size() > kReplayLimit) return false;
  history.push_back(now);
  return true;
}

}  // namespace tw::engine
