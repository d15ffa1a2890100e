#include "core/action/vars/action_checks.h"

#include "core/base/text/ascii.h"
#include "core/action/vars/expand.h"

namespace tw::vars {

namespace {

bool mentions_selection(std::string_view text) {
  return text.find(kSelectedTextRef) != std::string_view::npos;
}

// The tests for concrete actions; a preset here is not expanded again, since
// an expansion is always concrete and a second round could loop.
bool concrete_uses_selected_text(const config::Action& action) {
  if (const auto* shell = std::get_if<config::Shell>(&action)) {
    return mentions_selection(shell->script);
  }
  if (const auto* url = std::get_if<config::OpenUrl>(&action)) {
    return mentions_selection(url->url_template);
  }
  if (const auto* launch = std::get_if<config::LaunchApp>(&action)) {
    return mentions_selection(launch->exe) || (launch->args && mentions_selection(*launch->args));
  }
  return false;
}

ClipboardIntent concrete_clipboard_intent(const config::Action& action, std::uint8_t platform) {
  const auto* keys = std::get_if<config::KeySequence>(&action);
  if (keys == nullptr) return ClipboardIntent::kOther;
  const std::string lowered = text::ascii_lower(keys->keys);
  if (lowered == (platform == 0 ? "^c" : "#c")) return ClipboardIntent::kCopy;
  if (lowered == (platform == 0 ? "^x" : "#x")) return ClipboardIntent::kCut;
  return ClipboardIntent::kOther;
}

// A preset's expansion, when `action` is a preset.
std::optional<std::optional<config::Action>> expansion(const config::Action& action,
                                                       std::uint8_t platform, std::uint8_t language,
                                                       const PresetExpander& expand_preset) {
  const auto* preset = std::get_if<config::Preset>(&action);
  if (preset == nullptr) return std::nullopt;
  return expand_preset(preset->id, preset->params, platform, language);
}

}  // namespace

bool uses_selected_text(const config::Action& action, std::uint8_t platform, std::uint8_t language,
                        const PresetExpander& expand_preset) {
  if (auto expanded = expansion(action, platform, language, expand_preset)) {
    return *expanded && concrete_uses_selected_text(**expanded);
  }
  return concrete_uses_selected_text(action);
}

ClipboardIntent classify_clipboard_action(const config::Action& action, std::uint8_t platform,
                                          std::uint8_t language,
                                          const PresetExpander& expand_preset) {
  if (auto expanded = expansion(action, platform, language, expand_preset)) {
    return *expanded ? concrete_clipboard_intent(**expanded, platform) : ClipboardIntent::kOther;
  }
  return concrete_clipboard_intent(action, platform);
}

}  // namespace tw::vars
