/*
 * Keeps the on-screen list of key and mouse labels, with the held keys in the same KeyLabels. For
 * a key event track_key has to run first: modifier_flags derives Ctrl, Alt, Shift and Win from
 * held_keys, and both the show decision and the prefix rest on that. push_label then merges the
 * text into the newest label or appends it, and a mouse event takes the same path through
 * pointer_label. Releases reach a label only through last_code, and expire_labels prunes both
 * lists by time.
 */
#include "labs/keyviz/labels.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/config/i18n/translate.h"
#include "labs/runtime/time.h"

namespace tw::labs {

namespace {

constexpr std::uint64_t kWheelMergeMs = 180;
constexpr std::uint64_t kRepeatMergeMs = 450;
constexpr std::uint64_t kHeldForgetMs = 7999;

// A key without a text comes back as itself, so the label is never blank for want of a
// translation.
std::string translated(std::string_view key) {
  return std::string(i18n::lookup_text(key).value_or(key));
}

}  // namespace

void KeyLabels::clear() {
  labels.clear();
  last_code.clear();
  held_keys.clear();
}

std::string label_text(std::string_view code, std::string_view legend) {
  if (code == "Space") return "Space";
  if (code == "Enter") return "Enter";
  if (code == "Escape") return "Esc";
  if (code == "CapsLock") return "Caps Lock";
  if (code == "Backspace") return "Backspace";
  // Must stay above the prefix test, which also matches this code and would show "Num " plus the
  // legend.
  if (code == "NumpadEnter") return "Num Enter";
  if (code.starts_with("Numpad")) return "Num " + std::string(legend);
  return std::string(legend);
}

ModifierFlags modifier_flags(const KeyLabels& labels) {
  ModifierFlags flags;
  // Matching by prefix lets the left and the right key set the same flag; the flag stays until
  // both are released.
  for (const auto& [code, at] : labels.held_keys) {
    if (code.starts_with("Control")) flags.ctrl = true;
    if (code.starts_with("Alt")) flags.alt = true;
    if (code.starts_with("Shift")) flags.shift = true;
    if (code.starts_with("Meta")) flags.win = true;
  }
  return flags;
}

bool should_show_key(const KeyLabels& labels, config::KeyvizMode mode, std::string_view code) {
  if (mode == config::KeyvizMode::kAll) return true;
  const ModifierFlags flags = modifier_flags(labels);
  const bool named = is_named_key(code);
  // Has to come before the next test: AltGr arrives as Ctrl plus right Alt, so typing a character
  // with it would otherwise pass as a shortcut.
  if (labels.held_keys.contains("AltRight") && flags.ctrl && !named) return false;
  // Shift is left out on purpose of the rule: Shift with a letter is plain typing, so it alone
  // does not make a label here.
  if (flags.ctrl || flags.alt || flags.win) return true;
  return mode == config::KeyvizMode::kControls && named;
}

std::string compose_label(const KeyLabels& labels, std::string_view text) {
  const ModifierFlags flags = modifier_flags(labels);
  std::string out;
  if (flags.ctrl) out += "Ctrl+";
  if (flags.alt) out += "Alt+";
  if (flags.shift) out += "Shift+";
  if (flags.win) out += "Win+";
  out += text;
  return out;
}

void push_label(KeyLabels& labels, bool collapse, std::uint8_t rows, std::uint64_t now,
                std::string_view code, std::string text, bool from_wheel) {
  if (!labels.labels.empty()) {
    KeyLabel& newest = labels.labels.back();
    // A wheel label is timed from its last notch and ignores `collapse`. Any other label must have
    // been released first: after a release at 1000, a press at 1450 still merges and one at 1451
    // starts a new label.
    const bool in_time = from_wheel ? since(now, newest.updated_at) <= kWheelMergeMs
                                    : collapse && newest.released &&
                                          since(now, newest.released_at) <= kRepeatMergeMs;
    if (in_time && newest.text == text && newest.from_wheel == from_wheel) {
      newest.updated_at = now;
      // Stops at the largest value instead of wrapping to 0.
      if (newest.count < std::numeric_limits<std::uint32_t>::max()) ++newest.count;
      // The key is down again, so the next merge has to wait for another release.
      newest.released = false;
      return;
    }
  }
  labels.last_code = code;
  labels.labels.push_back({.released = false,
                           .released_at = 0,
                           .text = std::move(text),
                           .updated_at = now,
                           .count = 1,
                           .from_wheel = from_wheel});
  // Rows 0 gives 1 and rows 9 gives 6. A push adds one label and drops at most one, from the
  // front, where the oldest is.
  const std::size_t limit = std::clamp<std::size_t>(rows, 1, kMaxLabelRows);
  if (labels.labels.size() > limit) labels.labels.erase(labels.labels.begin());
}

void pointer_label(KeyLabels& labels, const config::KeyvizSettings& settings, std::uint64_t now,
                   PointerKind kind) {
  std::string text;
  bool wheel = false;
  switch (kind) {
    case PointerKind::kLeft:
      text = translated("button.left");
      break;
    case PointerKind::kRight:
      text = translated("button.right");
      break;
    case PointerKind::kMiddle:
      text = translated("button.middle");
      break;
    case PointerKind::kX1:
      text = "X1";
      break;
    case PointerKind::kX2:
      text = "X2";
      break;
    case PointerKind::kWheelDown:
      text = translated("labs.down");
      wheel = true;
      break;
    case PointerKind::kWheelUp:
      text = translated("labs.up");
      wheel = true;
      break;
  }
  // The switch has set `wheel` by now, so one test picks the setting that applies. The modifier
  // prefix is added only after it.
  if (wheel ? !settings.wheel : !settings.clicks) return;
  push_label(labels, settings.collapse, settings.rows, now, "", compose_label(labels, text), wheel);
}

bool track_key(KeyLabels& labels, std::uint64_t now, std::string_view code, KeyWord word) {
  if (word.down()) {
    // `.second` is true only when the key was not yet held. An auto-repeat still overwrites the
    // time, which keeps a key that goes on repeating from being forgotten by expire_labels.
    const bool fresh = labels.held_keys.insert_or_assign(std::string(code), now).second;
    return !word.repeat() && fresh && !is_modifier_code(code);
  }
  const auto it = labels.held_keys.find(code);
  if (it == labels.held_keys.end()) return false;
  labels.held_keys.erase(it);
  // Only the newest label can be marked released; letting go of an earlier key leaves the list
  // alone. The list may be empty here, because expiry removes labels without resetting last_code.
  if (code == labels.last_code && !labels.labels.empty()) {
    labels.labels.back().released = true;
    labels.labels.back().released_at = now;
  }
  return false;
}

std::uint64_t label_hold_ms(const config::KeyvizSettings& settings) {
  return std::clamp<std::uint64_t>(settings.hold_ms, 200, 10000);
}

void expire_labels(KeyLabels& labels, const config::KeyvizSettings& settings, std::uint64_t now) {
  std::erase_if(labels.held_keys,
                [now](const auto& entry) { return since(now, entry.second) > kHeldForgetMs; });
  const std::uint64_t hold = label_hold_ms(settings);
  // Age counts from the last press or merge, whether or not the key is still down. With a hold of
  // 1500, a label updated at 10000 starts to fade at 11500 and goes at 11650. Before `end` the
  // saturating difference is 0, so the label stays.
  std::erase_if(labels.labels, [&](const KeyLabel& label) {
    const std::uint64_t end = later(label.updated_at, hold);
    return since(now, end) >= kLabelFadeMs;
  });
}

}  // namespace tw::labs
