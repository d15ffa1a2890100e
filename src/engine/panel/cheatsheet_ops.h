// The gesture list's operations over its model, as route_to_panel drives
// them, and running a chosen row.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/panel/open_panel.h"

namespace tw::engine {

// Runs row `row`'s action with the gesture's target, variables and point;
// `panel` has been taken out of the engine and the host asked to hide it.
void activate_panel_row(Engine& engine, OpenPanel& panel, std::uint64_t row);

// The operations of the gesture list model; stateless.
std::shared_ptr<PanelOps> cheatsheet_panel_ops();

}  // namespace tw::engine
