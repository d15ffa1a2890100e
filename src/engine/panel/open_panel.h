// The gesture list panel as the engine holds it while it is open. The model
// and its operations come with the gesture list; until then the state is
// never filled and `Host::show_panel` is never called.
#pragma once

namespace tw::engine {

// What the host draws for the gesture list.
struct PanelModel {};

// The open gesture list: its model and the engine-side state around it.
struct OpenPanel {
  PanelModel model;
};

}  // namespace tw::engine
