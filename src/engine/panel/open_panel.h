// The gesture list panel as the engine holds it while it is open: the model
// the host draws, the operations on it, what the input handler keeps while
// routing input to it, and what a chosen row's action runs with.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/action/vars/expand.h"
#include "core/config/config/mouse_button.h"
#include "core/gesture/target/target_window.h"
#include "engine/panel/panel_ops.h"

namespace tw::engine {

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
  // The gesture's, for the chosen row's action.
  std::optional<TargetWindow> target;
  vars::Variables variables;
  std::int32_t action_x = 0;
  std::int32_t action_y = 0;
};

}  // namespace tw::engine
