// The engine's host on this system: the 24 host operations answered from
// quick system queries, with replays, actions and effects handed to threads
// of their own. Stateless; engine thread only.
#pragma once

#include <memory>

#include "engine/host/host.h"

namespace tw::win {

// A new host for new_engine.
std::unique_ptr<engine::Host> make_windows_host();

}  // namespace tw::win
