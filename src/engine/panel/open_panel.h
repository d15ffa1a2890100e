// The gesture list panel as the engine holds it while it is open: the model
// the host draws, the operations on it, and what the input handler keeps
// while routing input to it. Until the gesture list exists nothing opens it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/config/config/mouse_button.h"
#include "engine/panel/panel_ops.h"

namespace tw::engine {

// What the host draws for the gesture list.
struct PanelModel {};

// A button pressed on the list, waiting for its release.
struct PanelPress {
  config::MouseButton button = config::MouseButton::kLeft;
  std::optional<PanelItem> item;
};

// The open gesture list: its model and the engine-side state around it.
struct OpenPanel {
  PanelModel model;
  std::shared_ptr<PanelOps> ops;  // null: input passes the panel by
  std::optional<PanelPress> press;
  std::int32_t pointer_x = 0;  // last pointer position, the cursor at opening
  std::int32_t pointer_y = 0;
  std::vector<std::uint16_t> held_keys;  // the engine's held keys at opening
};

}  // namespace tw::engine
