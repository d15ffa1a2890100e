/*
 * Turns one recorded action into a proposed binding by taking it through gates: whether it can
 * have a trigger here, which steps form its pattern, and what its script or steps convert to. A
 * failed gate returns early with the item unsupported and a note giving the reason. An item that
 * passes them all is ready when it gathered no notes and needs review otherwise. The context is
 * shared by the calls of one analysis: it numbers the items and collects the gesture keys of those
 * that succeed.
 */
#include "core/config/strokesplus/binding_analysis.h"

#include <algorithm>
#include <bit>
#include <utility>

#include <fmt/format.h>

#include "core/action/presets/catalog.h"
#include "core/base/text/unicode.h"
#include "core/base/text/utf8.h"
#include "core/config/strokesplus/convert.h"
#include "core/config/strokesplus/lua_text.h"
#include "core/config/strokesplus/step_text.h"

namespace tw::strokesplus {

namespace {

// Subtracted from a flag's bit position to give the MouseButton value, so the order of that enum
// has to follow the bits.
constexpr int kFirstButtonBit = 20;

// An empty action in the other tool stops the global gesture in this scope;
// a Lua action that does nothing does the same here.
constexpr std::string_view kDoNothing =
    "-- StrokesPlus: do nothing here (overrides the global gesture)\nfunction tw_action() end\n";

// The two scripts the other tool writes for its own menu entries.
constexpr std::string_view kVolumeScript =
    "var mixer = sp.GetPlaybackMixer(); mixer.SetVolumeAsync(37);";
// Compared with the output of normalise_script, so this text and the one above must be in that
// form: no comments, single spaces between words and none at the ends.
constexpr std::string_view kClearClipboardScript = "clip.Clear();";

Note note(std::string_view key, std::optional<std::string> arg = std::nullopt) {
  return Note{std::string(key), std::move(arg)};
}

config::Step press(config::StepKey key) {
  return config::PressStep{key};
}

// The first check that keeps the action from having a trigger here.
std::optional<Note> trigger_refusal(const AnalysisContext& context, const RawAction& action,
                                    bool scope_has_target,
                                    const std::optional<config::MouseButton>& button) {
  // The first failing check decides the one reason the user sees. The check for a missing button
  // must stay ahead of the lines that dereference it.
  if (!scope_has_target) return note("sp.reason.rule");
  if (context.allow_gesture_regions && action.region_col_rows && !action.region_col_rows->empty())
    return note("sp.reason.region");
  if (action.synaptic_fingers >= 1) return note("sp.reason.touch");
  if (!button) {
    return note(action.use_secondary_stroke_button ? "sp.reason.secondary_missing"
                                                   : "sp.reason.no_stroke_button");
  }
  if (*button == config::MouseButton::kLeft) return note("sp.reason.left_button");
  if (action.wheel_up && action.wheel_down) return note("sp.reason.no_trigger");
  const bool named = action.gesture_name && !action.gesture_name->empty();
  // The stroke button alone is no trigger: something must join it, be it a gesture, the wheel,
  // another held button or a modifier. Right button plus Ctrl passes, right button by itself does
  // not.
  if (!named && !action.wheel_up && !action.wheel_down &&
      held_button_codes(action, *button).empty() && !action.control && !action.shift && !action.alt)
    return note("sp.reason.no_trigger");
  return std::nullopt;
}

// Three outcomes: an action, a refusal, or neither, which means the script does nothing.
struct ScriptAction {
  std::optional<config::Action> action;  // none: the script does nothing
  bool refused = false;
};

ScriptAction script_action(const RawAction& action) {
  // Scripts are recognised by exact comparison and not interpreted. One made only of comments
  // normalises to nothing and counts as doing nothing.
  const std::string script = normalise_script(action.script.value_or(""));
  if (script.empty()) return {};
  if (script == kVolumeScript) {
    // If the catalog lacks the preset, control falls through to the refusal at the end.
    if (const presets::PresetEntry* entry = presets::find_preset("media.set_volume")) {
      config::Preset preset{std::string(entry->id), {}};
      preset.params.emplace("level", json::Value(std::string("37")));
      return {config::Action(std::move(preset))};
    }
  } else if (script == kClearClipboardScript) {
    return {config::Lua{"function tw_action()\n  tw.set_clipboard_text(" + quote_lua_string("") +
                        ")\nend\n"}};
  }
  return {std::nullopt, true};
}

}  // namespace

std::optional<config::MouseButton> stroke_button_of(std::int64_t flags) {
  const auto bits = static_cast<std::uint64_t>(flags);
  // Worked through for 2097152, which is bit 21: a single bit is set, 21 - 20 = 1, the right
  // button. Bit 19 gives -1 and bit 25 gives 5, both out of range, so none.
  if (flags <= 0 || !std::has_single_bit(bits)) return std::nullopt;
  const int code = std::countr_zero(bits) - kFirstButtonBit;
  if (code < 0 || code > static_cast<int>(config::MouseButton::kX2)) return std::nullopt;
  return static_cast<config::MouseButton>(code);
}

BindingItem analyze_binding(AnalysisContext& context, const RawAction& action,
                            bool scope_has_target, bool scope_is_desktop) {
  BindingItem item;
  // The counter rises before any refusal, so an action that cannot be imported uses up a number
  // too.
  item.id = fmt::format("sp-b{}", ++context.binding_counter);
  item.name = action.description.value_or("");
  item.category = action.category;
  // Converting a negative count directly would wrap round to a huge unsigned one.
  item.match_count = action.match_count < 0 ? 0 : static_cast<std::uint64_t>(action.match_count);
  item.sp_active = action.active;
  item.source = action_source(action);
  // Set up front so that the early returns below need only add their note.
  item.status = Status::kUnsupported;

  // There is no fallback: an action that asks for a missing secondary button is refused, not given
  // the main one.
  const std::optional<config::MouseButton> button =
      action.use_secondary_stroke_button ? context.secondary_stroke_button : context.stroke_button;
  if (auto refusal = trigger_refusal(context, action, scope_has_target, button)) {
    item.notes.push_back(std::move(*refusal));
    return item;
  }

  std::vector<config::Step> pattern{press(config::MouseKey{*button})};
  // The fixed order Ctrl, Shift, Alt gives actions with the same modifiers the same steps.
  for (auto [set, code] : {std::pair{action.control, 17}, {action.shift, 16}, {action.alt, 18}}) {
    if (set) pattern.push_back(press(config::KeyboardKey{static_cast<std::uint16_t>(code)}));
  }
  for (config::MouseButton held : held_button_codes(action, *button))
    pattern.push_back(press(config::MouseKey{held}));

  const bool wheel = action.wheel_up || action.wheel_down;
  // Looking at `wheel_up` alone is enough, since trigger_refusal has turned away actions with both
  // directions.
  const config::Step wheel_press = press(config::WheelKey{action.wheel_up ? -1 : 1});
  std::optional<std::string> library;
  if (action.gesture_name && !action.gesture_name->empty()) {
    const auto found = context.library.find(*action.gesture_name);
    if (found == context.library.end()) {
      item.notes.push_back(note("sp.reason.gesture_missing", *action.gesture_name));
      return item;
    }
    if (!found->second.step) {
      item.notes.push_back(note("sp.reason.shape_invalid", *action.gesture_name));
      return item;
    }
    pattern.push_back(*found->second.step);
    // Two steps mean just the button and the gesture, and only then is the binding linked to the
    // library. With Ctrl held there are three, so it keeps the step in its pattern without a link.
    if (pattern.size() == 2 && !wheel && !action.use_secondary_stroke_button) {
      library = found->second.key;
    } else if (wheel) {
      item.notes.push_back(note("sp.reason.wheel_after_stroke"));
      pattern.push_back(wheel_press);
    }
  } else if (wheel) {
    pattern.push_back(wheel_press);
  }

  std::optional<config::Action> converted;
  if (action.type == 1) {
    ScriptAction script = script_action(action);
    if (script.refused) {
      item.notes.push_back(note("sp.reason.script"));
      return item;
    }
    converted = std::move(script.action);
  } else {
    // An action with no step list is converted as an empty one and ends up as doing nothing.
    const std::vector<RawStep> none;
    Conversion conversion = convert_steps(action.steps ? *action.steps : none);
    if (auto* refused = std::get_if<NotConvertible>(&conversion)) {
      item.notes.push_back(std::move(refused->note));
      return item;
    }
    // A NoAction result matches neither test and leaves `converted` empty, as a script that does
    // nothing does.
    if (auto* done = std::get_if<Converted>(&conversion)) {
      std::ranges::move(done->notes, std::back_inserter(item.notes));
      converted = std::move(done->action);
    }
  }
  // Elsewhere an action that does nothing still has to shadow the global gesture, so it becomes a
  // script; on the desktop it is refused.
  if (!converted) {
    if (scope_is_desktop) {
      item.notes.push_back(note("sp.reason.desktop_builtin"));
      return item;
    }
    converted = config::Lua{std::string(kDoNothing)};
  }

  config::Binding binding;
  binding.name = item.name;
  binding.pattern = std::move(pattern);
  binding.action = std::move(*converted);
  item.binding = std::move(binding);
  item.status = item.notes.empty() ? Status::kReady : Status::kReview;
  // Done only on success, so refused items leave no gesture marked as used. The key is copied to
  // the context before it is moved into the item.
  if (library) {
    context.used_library_ids.push_back(*library);
    item.library = std::move(library);
  }
  return item;
}

std::string action_source(const RawAction& action) {
  if (action.type == 1) return action.script.value_or("");
  if (!action.steps) return {};
  // Pointers are sorted because the action is const. Inactive steps are listed too, although
  // convert_steps leaves them out.
  std::vector<const RawStep*> steps;
  steps.reserve(action.steps->size());
  for (const RawStep& step : *action.steps) steps.push_back(&step);
  std::ranges::stable_sort(steps, {}, &RawStep::sequence);
  std::string out;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) out += '\n';
    out += step_listing_line(*steps[i]);
  }
  return out;
}

// Works in two passes, first dropping comments and then collapsing white space: "  clip.Clear();
// // x" becomes "clip.Clear();".
std::string normalise_script(std::string_view script) {
  std::string stripped;
  stripped.reserve(script.size());
  char quote = 0;  // the quote that opened the string being copied
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (quote) {
      stripped += c;
      // The character after a backslash is copied along with it, so an escaped quote does not end
      // the string.
      if (c == '\\' && i + 1 < script.size()) {
        stripped += script[++i];
      } else if (c == quote) {
        quote = 0;
      }
    } else if (c == '"' || c == '\'' || c == '`') {
      quote = c;
      stripped += c;
    } else if (script.substr(i, 2) == "//") {
      const std::size_t end = script.find('\n', i);
      if (end == std::string_view::npos) break;
      i = end - 1;  // the line feed is copied next
    } else if (script.substr(i, 2) == "/*") {
      const std::size_t end = script.find("*/", i + 2);
      stripped += ' ';
      if (end == std::string_view::npos) break;
      i = end + 1;
    } else {
      stripped += c;
    }
  }

  std::string out;
  bool in_word = false;
  for (std::size_t at = 0; at < stripped.size();) {
    const text::Utf8Char c = text::decode_utf8(stripped, at);
    // Malformed bytes count as part of a word and are copied unchanged.
    const bool space =
        c.status == text::Utf8Status::kWellFormed && text::is_white_space(c.code_point);
    if (!space) {
      // The space is written before a word, not after one, so none is left at the end.
      if (!in_word && !out.empty()) out += ' ';
      out.append(stripped, at, c.length);
    }
    in_word = !space;
    at += c.length;
  }
  return out;
}

}  // namespace tw::strokesplus
