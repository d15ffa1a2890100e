#include "win/effect/launch.h"

#include <atomic>
#include <utility>

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "platform/clock/desktop_clock.h"
#include "win/worker/detached.h"

namespace tw::win {
namespace {

// Process-wide: only one effect window at a time.
std::atomic<bool> g_effect_playing{false};

}  // namespace

void launch_effect(std::uint8_t effect, std::optional<platform::PointI> origin) {
  launch_effect(effect, origin, platform::desktop_clock(), fx::make_effect);
}

void launch_effect(std::uint8_t effect, std::optional<platform::PointI> origin, Clock& clock,
                   EffectFactory make) {
  if (g_effect_playing.exchange(true)) {
    log_line(logtext::actions::kEffectBusy, effect_log_name(effect));
    return;
  }
  const bool started =
      start_detached("fx", "start_effect", [effect, origin, &clock, make = std::move(make)] {
        // Cleared on every way out, so the next effect can start.
        struct Done {
          ~Done() { g_effect_playing.store(false); }
        } done;
        effect_thread_main(effect, origin, clock, make);
      });
  if (!started) g_effect_playing.store(false);
}

bool effect_playing() {
  return g_effect_playing.load();
}

}  // namespace tw::win
