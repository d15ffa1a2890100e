#include <memory>

#include "labs_loop_bench.h"
#include "platform/sim/desktop.h"

namespace tw::bench {

std::shared_ptr<void> stage_labs_desktop(const std::shared_ptr<void>& desktop) {
  auto& sim = *std::static_pointer_cast<platform::sim::Desktop>(desktop);
  sim.add_process(77, {.image_path = "C:\\Windows\\explorer.exe"});
  sim.set_foreground(
      sim.add_window({.class_name = "Progman", .pid = 77, .tid = 78, .rect = {0, 0, 1920, 1080}}));
  return nullptr;
}

}  // namespace tw::bench
