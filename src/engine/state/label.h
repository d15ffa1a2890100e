// The engine's one label on the overlay: showing a text with an optional
// deadline (engine_tick takes it down) and showing the held text again.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/state/engine.h"

namespace tw::engine {

// Shows `text` at the label anchor in `color`, keeps it as the engine's
// label text, and sets the deadline `duration` from now (none: no deadline).
void show_label_text(Engine& engine, std::string text, std::string_view color,
                     std::optional<std::chrono::milliseconds> duration);

// Shows the held label text again at the anchor in the label colour.
void reshow_label(Engine& engine);

}  // namespace tw::engine
