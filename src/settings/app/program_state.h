// What the settings program keeps for its whole run besides the shell: the
// pending About request and the recorder area it posts to the engine.
#pragma once

#include <atomic>

#include "settings/engine_link/engine_link.h"

namespace tw::settings {

struct ProgramState {
  // Set (release) by "--about" at a start or second start; taken by one
  // exchange.
  std::atomic<bool> about_requested{false};
  RecorderArea recorder;
};

}  // namespace tw::settings
