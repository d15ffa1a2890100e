/*
 * Builds a simulated desktop with one primary monitor and hands shared ownership to the caller.
 */
#include <memory>

#include "platform/sim/desktop.h"
#include "support/bench_desktop.h"

namespace tw::bench {

std::shared_ptr<void> open_bench_desktop() {
  auto sim = std::make_shared<platform::sim::Desktop>();
  sim->add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  return sim;
}

}  // namespace tw::bench
