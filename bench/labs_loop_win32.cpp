#include <memory>

#include "labs_loop_bench.h"
#include "platform/window/window.h"

namespace tw::bench {

std::shared_ptr<void> stage_labs_desktop(const std::shared_ptr<void>&) {
  namespace p = platform;
  if (const p::Window shell = p::shell_window()) {
    (void)p::set_foreground_window(shell);
    return nullptr;
  }
  // Wine's desktop without a shell: a stand-in of ours.
  auto made =
      p::create_window({.class_name = "Progman", .rect = {0, 0, 640, 480}, .visible = true});
  if (!made) return nullptr;
  (void)p::set_foreground_window(*made);
  return std::shared_ptr<void>(new p::Window(*made), [](void* w) {
    (void)p::destroy_window(*static_cast<p::Window*>(w));
    delete static_cast<p::Window*>(w);
  });
}

}  // namespace tw::bench
