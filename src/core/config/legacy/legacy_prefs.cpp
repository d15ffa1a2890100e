#include "core/config/legacy/legacy_prefs.h"

#include "core/base/json/reader.h"
#include "core/base/json/record.h"
#include "core/base/json/source.h"

namespace tw::legacy {

json::Status read_json(json::Source& in, LegacyPrefs& out);

namespace {

template <auto M>
constexpr auto member(std::string_view key) {
  return json::field<M>(key).read_only();
}

constexpr auto kPrefs = json::record<LegacyPrefs>(
    "LegacyPrefs", member<&LegacyPrefs::start_drag_timeout>("StartDragTimeout"),
    member<&LegacyPrefs::show_start_drag_timeout_indicator>("ShowStartDragTimeoutIndicator"),
    member<&LegacyPrefs::show_path>("ShowPath"),
    member<&LegacyPrefs::show_gesture_name>("ShowGestureName"),
    member<&LegacyPrefs::show_status_icon>("ShowStatusIcon"),
    member<&LegacyPrefs::path_color_normal>("PathColorNormal"),
    member<&LegacyPrefs::label_color_normal>("LabelColorNormal"),
    member<&LegacyPrefs::path_line_width>("PathLineWidth"),
    member<&LegacyPrefs::gesture_name_pos>("GestureNamePos"),
    member<&LegacyPrefs::skip_version>("SkipVersion"),
    member<&LegacyPrefs::fade_out_executed>("FadeOutExecuted"),
    member<&LegacyPrefs::pause_resume_hotkey>("PauseResumeHotkey"),
    member<&LegacyPrefs::stroke_min_move>("StrokeMinMove"),
    member<&LegacyPrefs::label_border_width>("LabelBorderWidth"),
    member<&LegacyPrefs::path_border_width>("PathBorderWidth"));

}  // namespace

json::Status read_json(json::Source& in, LegacyPrefs& out) {
  return kPrefs.read(in, out);
}

json::Parsed<LegacyPrefs> parse_legacy_prefs(std::string_view text) {
  return json::read<LegacyPrefs>(text, json::SkipDepth::kAny);
}

}  // namespace tw::legacy
