#include "labs/runtime/start.h"

#include "labs/pet/hints.h"
#include "labs/runtime/events.h"
#include "labs/runtime/flags.h"

namespace tw::labs {

void init_labs_runtime(const config::Config& config, const location::EnvLookup& env) {
  LabsFlags& flags = labs_flags();
  flags.bump_state();
  (void)labs_event_queue();
  flags.allow_injected_input = location::switch_on(env, kLabsAllowInjectedSwitch);
  rebuild_engine_hints(config);
  flags.labs_running = true;
}

void rebuild_engine_hints(const config::Config& config) {
  HintTable& hints = engine_hint_table();
  hints.clear();
  if (config.settings.labs.pet.enabled) build_gesture_hints(hints, config);
}

void end_labs_run() {
  LabsFlags& flags = labs_flags();
  flags.labs_running = false;
  flags.bump_state();
  flags.pet_move_requested = false;
  engine_hint_table().clear();
  if (LabsEventQueue* queue = made_labs_event_queue()) (void)drain_labs_events(*queue);
}

}  // namespace tw::labs
