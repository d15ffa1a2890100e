// Importing a legacy gestures file and its optional preferences as a new
// configuration: targets become scopes, intents bindings, elements steps,
// commands actions, preferences settings. Reading the two files is in
// legacy_gestures.h and legacy_prefs.h; writing the result is the store's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/error/error.h"
#include "core/config/config/config.h"
#include "core/config/legacy/legacy_gestures.h"
#include "core/config/legacy/legacy_prefs.h"

namespace tw::legacy {

// Strips leading U+FEFF from each text and reads them; a read error fails
// the import (kInvalidArgument, the reader's message " at line {} column {}").
// Then: the general target as the global scope, each target of "Groups" and
// then "Apps" as an app scope, each special target as a special scope, all
// inheriting the global scope; the default settings with the preferences
// applied; and the store's normalisation of a loaded configuration (binding
// ids, built-in name keys, variable names), names shown in the active
// language. Nothing else fails.
[[nodiscard]] Result<config::Config> convert_legacy_import(
    std::string_view gestures, std::optional<std::string_view> prefs = std::nullopt);

// One intent as a binding: name, pattern, action and flags; no id, name key
// or library link.
config::Binding convert_legacy_intent(const LegacyIntent& intent);

// One gesture element as a step. A key text that reads as none of
// "KEYBOARD:<0-65535>", "MOUSE:<0-3>" or "VSCROLL:<i32>" falls back to
// keyboard key 0, mouse button x2 or wheel notch 0 by its prefix; an edge
// number above 255 becomes 255.
config::Step convert_legacy_element(const LegacyGestureElement& element);

// One command as an action, menus item by item; unknown modes and window
// commands, and RunApp members of another JSON type, take the defaults.
config::Action convert_legacy_command(const LegacyCommand& command);

// The preferences that are present, over `settings`; widths and colours
// equal to the legacy defaults leave the setting alone.
void apply_legacy_prefs(const LegacyPrefs& prefs, config::Settings& settings);

// A legacy colour as a setting: none for none and for the legacy "unset"
// colour "#00000030" (ASCII case ignored), else the text unchanged.
std::optional<std::string> normalize_legacy_color(const std::optional<std::string>& color);

}  // namespace tw::legacy
