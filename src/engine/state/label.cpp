#include "engine/state/label.h"

#include <utility>

namespace tw::engine {

void show_label_text(Engine& engine, std::string text, std::string_view color,
                     std::optional<std::chrono::milliseconds> duration) {
  engine.overlay->show_label(text, engine.label_anchor.x, engine.label_anchor.y, color);
  engine.label_text = std::move(text);
  if (duration) {
    engine.label_deadline = engine.clock->steady_now() + *duration;
  } else {
    engine.label_deadline.reset();
  }
}

void reshow_label(Engine& engine) {
  if (!engine.label_text) return;
  engine.overlay->show_label(*engine.label_text, engine.label_anchor.x, engine.label_anchor.y,
                             engine.config.settings.label.color_normal);
}

}  // namespace tw::engine
