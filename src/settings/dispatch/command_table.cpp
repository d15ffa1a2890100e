#include "settings/dispatch/command_table.h"

#include <initializer_list>

namespace tw::settings {
namespace {

using enum ArgKind;
constexpr CommandMode kS = CommandMode::kSync;
constexpr CommandMode kA = CommandMode::kAsync;

constexpr CommandSpec row(std::string_view name, CommandMode mode,
                          std::initializer_list<ArgSpec> args = {}) {
  CommandSpec spec{.name = name, .mode = mode};
  for (const ArgSpec& a : args) spec.args[spec.arg_count++] = a;
  return spec;
}

constexpr ArgSpec kPaths{"paths", kState};
constexpr ArgSpec kWin{"window", kWindow};

constexpr std::array<CommandSpec, kCommandCount> kCommands = {
    row("init_state", kS, {kPaths}),
    row("app_info", kS, {kPaths}),
    row("take_about_request", kS),
    row("save_config", kS, {kPaths, {"config", kValue}}),
    row("action_catalog", kS),
    row("pinyin_table", kS),
    row("expand_preset", kS, {{"id", kString}, {"params", kValue}, {"uiLang", kOptString}}),
    row("validate_preset", kS, {{"id", kString}, {"params", kValue}, {"uiLang", kOptString}}),
    row("preview_effect", kS, {{"id", kString}}),
    row("validate_keys", kS, {{"keys", kString}}),
    row("open_path", kS, {{"what", kString}, kPaths}),
    row("reveal_config", kS, {kPaths}),
    row("set_autostart", kS, {{"on", kBool}}),
    row("start_engine", kS, {kPaths}),
    row("get_engine_status", kS),
    row("export_diagnostics", kS, {{"target", kString}, kWin, kPaths}),
    row("desktop_scope", kS, {{"config", kValue}}),
    row("set_ui_lang", kS, {{"tag", kString}, kWin}),
    row("set_recorder_area", kS, {{"rect", kOptCssRect}, kWin}),
    row("update_hint", kS, {kPaths}),
    row("ignore_update", kS, {{"version", kString}, kPaths}),
    row("reload_if_changed", kS, {kPaths}),
    row("load_config_file", kS, {{"path", kString}}),
    row("export_config", kS, {{"path", kString}, {"config", kValue}}),
    row("recover_config", kS, {kPaths, {"config", kValue}}),
    row("record_trace", kS, {{"points", kArray}, {"grid", kF64}}),
    row("classify_stroke", kS, {{"points", kArray}}),
    row("shape_sample", kS, {{"points", kArray}}),
    row("shape_compare", kS, {{"a", kArray}, {"b", kArray}}),
    row("shape_limits", kS, {{"sample", kArray}}),
    row("analyze_gesture_import", kS, {{"config", kValue}, {"source", kString}}),
    row("import_legacy", kS, {{"gestures", kString}, {"prefs", kOptString}}),
    row("sp_analyze", kS, {{"path", kString}}),
    row("sp_apply", kS,
        {{"config", kValue}, {"plan", kValue}, {"selected", kStrings}, {"mode", kString}}),
    row("config_import_analyze", kS, {{"path", kString}, {"config", kValue}}),
    row("config_import_apply", kS,
        {{"config", kValue},
         {"incoming", kValue},
         {"selected", kStrings},
         {"includeSettings", kBool}}),
    row("usage_stats", kS, {kPaths}),
    row("floater_preview", kS, {{"image", kOptString}, {"side", kU32}}),
    row("resolve_app", kS, {{"path", kString}}),
    row("running_apps", kS),
    row("group_templates", kA),
    row("preset_apps", kA),
    row("installed_apps", kA),
    row("check_update", kA, {kPaths}),
    row("install_update", kA, {kPaths, {"app", kApp}}),
    row("download_update", kA),
    row("webdav_test", kA, {{"webdav", kValue}}),
    row("webdav_upload", kA, {{"config", kValue}, {"webdav", kValue}}),
    row("webdav_download", kA, {{"webdav", kValue}}),
    row("keys_capture", kA, {{"on", kBool}}),
    row("keys_capture_next", kA),
    row("pick_window", kA, {kWin}),
    row("pick_file", kA, {kWin, {"kind", kString}, {"save", kBool}, {"title", kOptString}}),
    row("pick_folder", kA, {kWin, {"title", kOptString}}),
    row("apps_installed", kA, {{"exes", kStrings}}),
    row("app_names", kA, {{"exes", kStrings}}),
    row("app_icons", kA, {{"exes", kStrings}}),
};

constexpr bool names_unique() {
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    for (std::size_t j = i + 1; j < kCommands.size(); ++j) {
      if (kCommands[i].name == kCommands[j].name) return false;
    }
  }
  return true;
}
static_assert(names_unique());

}  // namespace

const std::array<CommandSpec, kCommandCount>& command_table() {
  return kCommands;
}

std::optional<std::size_t> find_command(std::string_view name) {
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    if (kCommands[i].name == name) return i;
  }
  return std::nullopt;
}

}  // namespace tw::settings
