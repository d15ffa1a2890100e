// Questions the executor asks of an action before running it: does it need
// the selected text, and is it a copy or cut shortcut. Presets are expanded
// through a caller-supplied expander, so this unit needs no preset catalog.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/config/config/action.h"

namespace tw::vars {

// Expands a preset (id, params, platform, interface language index) into the
// concrete action it stands for; none for a built-in handler or a status.
// Platform 0 is Windows, anything else macOS.
using PresetExpander = std::function<std::optional<config::Action>(
    std::string_view id, const decltype(config::Preset::params)& params, std::uint8_t platform,
    std::uint8_t language)>;

// Whether running `action` needs %TW_SELECTED_TEXT%: a shell script, URL
// template, program or its arguments that mention it, or a preset whose
// expansion does.
bool uses_selected_text(const config::Action& action, std::uint8_t platform, std::uint8_t language,
                        const PresetExpander& expand_preset);

enum class ClipboardIntent : std::uint8_t { kCopy = 0, kCut = 1, kOther = 2 };

// Copy for a key sequence that is exactly ^c (#c on macOS) ignoring ASCII
// case, cut for ^x (#x), other for everything else; presets are expanded first.
ClipboardIntent classify_clipboard_action(const config::Action& action, std::uint8_t platform,
                                          std::uint8_t language,
                                          const PresetExpander& expand_preset);

}  // namespace tw::vars
