#include "core/action/native_action/identifiers.h"

#include <array>
#include <span>

namespace tw {
namespace {

using presets::Handler;

constexpr std::string_view kUnknownId = "native.unknown";

constexpr std::array<std::string_view, 7> kPlacementIds = {
    "window.snap_left",    "window.snap_right", "window.center",  "window.next_monitor",
    "window.prev_monitor", "window.maximize",   "window.restore",
};
constexpr std::array<std::string_view, 3> kFloaterIds = {
    "tracewhirl.floater_show", "tracewhirl.floater_hide", "tracewhirl.floater_toggle"};
// Indexed by the effect number.
constexpr std::array<std::string_view, 9> kEffectIds = {
    "fun.fireworks",  "fun.confetti", "fun.bomb",  "fun.money_rain", "fun.hearts",
    "fun.black_hole", "fun.snow",     "fun.crack", "fun.meteors",
};
static_assert(kEffectIds.size() < kNoEffect);

// Mode 0 (signed step) down and up, mode 1 set, mode 2 mute.
struct VolumeIds {
  std::string_view down;
  std::string_view up;
  std::string_view set;
  std::string_view mute;
};
constexpr VolumeIds kAppVolumeIds = {"media.app_volume_down", "media.app_volume_up",
                                     "media.app_set_volume", "media.app_mute"};
constexpr VolumeIds kMicVolumeIds = {"media.mic_volume_down", "media.mic_volume_up",
                                     "media.mic_set_volume", "media.mic_mute"};

// The handlers named by the handler alone, indexed by it; empty where the
// handler takes its name from an option.
constexpr std::array<std::string_view, 18> kPlainIds = {
    "",                         // 0 window placement: by option
    "text.type",                // 1
    "text.datetime",            // 2
    "text.copy_plain",          // 3
    "system.display_off",       // 4
    "system.sleep",             // 5
    "tracewhirl.toggle_pause",  // 6
    "tracewhirl.settings",      // 7
    "tracewhirl.cheatsheet",    // 8
    "tracewhirl.disable_here",  // 9
    "",                         // 10 floater: by option
    "",                         // 11 screen effect: by option
    "media.set_volume",         // 12
    "",                         // 13 contrast: by sign
    "",                         // 14 application volume: by mode
    "",                         // 15 microphone: by mode
    "capture.snip",             // 16
    "capture.ocr",              // 17
};

std::string_view pick(std::span<const std::string_view> ids, std::int8_t option) {
  if (option < 0 || static_cast<std::size_t>(option) >= ids.size()) return kUnknownId;
  return ids[static_cast<std::size_t>(option)];
}

// The volume handlers keep the mode in `variant` and the signed step in `flag`.
std::string_view volume_id(const VolumeIds& ids, const presets::NativeAction& action) {
  switch (action.variant) {
    case 0:
      return action.flag < 0 ? ids.down : ids.up;
    case 1:
      return ids.set;
    case 2:
      return ids.mute;
    default:
      return kUnknownId;
  }
}

}  // namespace

std::string_view native_action_id(const presets::NativeAction& action) {
  const auto index = static_cast<std::size_t>(action.handler);
  if (index >= kPlainIds.size()) return kUnknownId;
  switch (action.handler) {
    case Handler::kWindowLayout:
      return pick(kPlacementIds, action.variant);
    case Handler::kFloater:
      return pick(kFloaterIds, action.variant);
    case Handler::kScreenEffect:
      return pick(kEffectIds, action.variant);
    case Handler::kContrast:  // the signed step is in `variant`
      return action.variant < 0 ? "display.contrast_down" : "display.contrast_up";
    case Handler::kAppVolume:
      return volume_id(kAppVolumeIds, action);
    case Handler::kMicVolume:
      return volume_id(kMicVolumeIds, action);
    default:
      return kPlainIds[index];
  }
}

std::uint8_t fun_effect_from_id(std::string_view id) {
  for (std::size_t i = 0; i < kEffectIds.size(); ++i) {
    if (kEffectIds[i] == id) return static_cast<std::uint8_t>(i);
  }
  return kNoEffect;
}

Result<std::string> text_action_text(const presets::NativeAction& action,
                                     const LocalDateTime& now) {
  const std::string_view text = action.text ? std::string_view(*action.text) : std::string_view();
  switch (action.handler) {
    case Handler::kTypeText:
      return std::string(text);
    case Handler::kTypeDateTime:
      return format_datetime(text, now);
    default:
      return fail(ErrorCode::kInvalidArgument, "Not a text action");
  }
}

}  // namespace tw
