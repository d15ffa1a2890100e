#include "core/action/presets/action_checks.h"

#include "core/action/presets/expand.h"

namespace tw::presets {

bool uses_selected_text(const config::Action& action, std::uint8_t platform,
                        std::uint8_t language) {
  return vars::uses_selected_text(action, platform, language, expand_to_action);
}

vars::ClipboardIntent classify_clipboard_action(const config::Action& action, std::uint8_t platform,
                                                std::uint8_t language) {
  return vars::classify_clipboard_action(action, platform, language, expand_to_action);
}

}  // namespace tw::presets
