/*
 * Returns the engine to idle on a new monitor layout in a fixed order: gesture and list first,
 * then the overlay, then the monitors and the edge state.
 */
#include "engine/notice/display_change.h"

#include <utility>

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "engine/state/lifecycle.h"

namespace tw::engine {

void handle_display_change(Engine& engine) {
  reset(engine);
  if (std::exchange(engine.panel, std::nullopt)) engine.host->hide_panel();
  log_line(logtext::engine::kDisplayChanged);

  const config::Trail& trail = engine.config.settings.trail;
  if (std::unique_ptr<Overlay> rebuilt =
          engine.host->create_overlay(trail.color_normal, trail.width)) {
    // The new window starts with the configured label size, as the old had.
    rebuilt->set_label_font_size(engine.config.settings.label.font_size);
    engine.overlay = std::move(rebuilt);
  }

  engine.monitors = engine.host->monitor_rects();
  // Read after the overlay swap, so the fallback uses the bounds of the overlay now in place and
  // the list is not left empty.
  if (engine.monitors.empty()) engine.monitors.push_back(engine.overlay->bounds());
  engine.edge_dwell.reset();
  engine.edge_latch = false;
}

}  // namespace tw::engine
