#include "core/config/config/action_json.h"

#include <array>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/action/presets/catalog.h"
#include "core/base/json/held.h"
#include "core/base/json/record.h"
#include "core/base/json/tagged_union.h"
#include "core/base/json/value.h"
#include "core/base/json/writer.h"
#include "core/config/config/menu_json.h"

namespace tw::config {

namespace {

// ---- Enumerations ----------------------------------------------------------

constexpr auto kKeySequenceModes = json::enum_table<KeySequenceMode>(
    {
        {"down_up", KeySequenceMode::kDownUp},
        {"mapping", KeySequenceMode::kMapping},
        {"toggle", KeySequenceMode::kToggle},
        {"down", KeySequenceMode::kDown},
        {"up", KeySequenceMode::kUp},
    },
    json::UnitForm::kNullOrEmpty);
constexpr auto kIfRunning = json::enum_table<IfRunning>(
    {
        {"activate", IfRunning::kActivate},
        {"send_keys", IfRunning::kSendKeys},
        {"run_again", IfRunning::kRunAgain},
    },
    json::UnitForm::kNullOrEmpty);
constexpr auto kWindowOpKinds = json::enum_table<WindowOpKind>(
    {
        {"toggle_maximize", WindowOpKind::kToggleMaximize},
        {"minimize", WindowOpKind::kMinimize},
        {"close", WindowOpKind::kClose},
        {"toggle_topmost", WindowOpKind::kToggleTopmost},
    },
    json::UnitForm::kNullOrEmpty);

}  // namespace

json::Status read_json(json::Source& in, KeySequenceMode& out) {
  return kKeySequenceModes.read(in, out);
}
void write_json(json::Writer& out, KeySequenceMode value) {
  kKeySequenceModes.write(out, value);
}
json::Status read_json(json::Source& in, IfRunning& out) {
  return kIfRunning.read(in, out);
}
void write_json(json::Writer& out, IfRunning value) {
  kIfRunning.write(out, value);
}
json::Status read_json(json::Source& in, WindowOpKind& out) {
  return kWindowOpKinds.read(in, out);
}
void write_json(json::Writer& out, WindowOpKind value) {
  kWindowOpKinds.write(out, value);
}

namespace {

// ---- Variants ----------------------------------------------------------------

constexpr std::string_view kTagKey = "type";
constexpr std::string_view kPresetTag = "preset";

// Tags of the known variants, in variant order (Unrecognized has none).
constexpr std::array<std::string_view, std::variant_size_v<Action> - 1> kTags = {
    "key_sequence", "shell",     "lua",        "open_url", "menu",
    "launch_app",   "window_op", "system_key", kPresetTag};
static_assert(std::is_same_v<std::variant_alternative_t<kTags.size(), Action>, Unrecognized>);

// Parameter values are written with their objects' members in key byte
// order, however they were built.
void write_params(json::Writer& out, const Preset& preset) {
  out.begin_object();
  for (const auto& [key, value] : preset.params) {
    out.key(key);
    out.value(value.canonical());
  }
  out.end_object();
}

constexpr auto kVariants = std::make_tuple(
    json::variant_record<KeySequence>(
        "Action::KeySequence", json::field<&KeySequence::keys>("keys").required(),
        json::field<&KeySequence::mode>("mode"), json::field<&KeySequence::secured>("secured")),
    json::variant_record<Shell>("Action::Shell", json::field<&Shell::script>("script").required()),
    json::variant_record<Lua>("Action::Lua", json::field<&Lua::code>("code").required()),
    json::variant_record<OpenUrl>("Action::OpenUrl",
                                  json::field<&OpenUrl::url_template>("url_template").required(),
                                  json::field<&OpenUrl::browser>("browser")),
    json::variant_record<Menu>("Action::Menu", json::field<&Menu::columns>("columns").required(),
                               json::field<&Menu::items>("items").required()),
    json::variant_record<LaunchApp>(
        "Action::LaunchApp", json::field<&LaunchApp::exe>("exe").required(),
        json::field<&LaunchApp::args>("args"), json::field<&LaunchApp::elevate>("elevate"),
        json::field<&LaunchApp::win_class>("win_class"),
        json::field<&LaunchApp::win_title>("win_title"), json::field<&LaunchApp::regex>("regex"),
        json::field<&LaunchApp::if_running>("if_running"),
        json::field<&LaunchApp::activate_by_identity>("activate_by_identity").skip_if_false()),
    json::variant_record<WindowOp>("Action::WindowOp", json::field<&WindowOp::op>("op").required(),
                                   json::field<&WindowOp::allow_child>("allow_child")),
    json::variant_record<SystemKey>("Action::SystemKey",
                                    json::field<&SystemKey::key>("key").required(),
                                    json::field<&SystemKey::step>("step").skip_if_none()),
    json::variant_record<Preset>(
        "Action::Preset", json::field<&Preset::id>("id").required(),
        json::field<&Preset::params>("params").skip_if_empty().write_with(&write_params)));
static_assert(std::tuple_size_v<std::remove_const_t<decltype(kVariants)>> == kTags.size());

std::optional<std::size_t> tag_index(std::string_view tag) {
  for (std::size_t i = 0; i < kTags.size(); ++i) {
    if (kTags[i] == tag) return i;
  }
  return std::nullopt;
}

// A preset whose id is a text the catalog lacks is kept, not refused; a
// missing or non-text id is left to the field reader to report.
bool is_unknown_preset(const json::Value& object) {
  const json::Value* id = object.find("id");
  return id && id->is_string() && presets::find_preset(id->as_string()) == nullptr;
}

}  // namespace

json::Parsed<Action> read_action(const json::Value& value, json::TreeForm form) {
  json::Value object = value.canonical();
  const json::Value* type = object.find(kTagKey);
  if (!type || !type->is_string()) {
    return std::unexpected(json::JsonError("action.type must be a string"));
  }
  auto index = tag_index(type->as_string());
  if (!index || (type->as_string() == kPresetTag && is_unknown_preset(object))) {
    return Unrecognized{std::move(object)};
  }
  Action action;
  json::HeldReader in(object, form);
  if (auto st = json::read_alternative(kVariants, *index, in, action, false); !st)
    return std::unexpected(std::move(st.error()));
  return action;
}

json::Status read_json(json::Source& in, Action& out) {
  auto action = json::read_whole<Action>(
      in, [&](const json::Value& value) { return read_action(value, in.tree_form()); });
  if (!action) return std::unexpected(in.locate(std::move(action.error())));
  out = std::move(*action);
  return {};
}

void write_json(json::Writer& out, const Action& action) {
  if (const auto* held = std::get_if<Unrecognized>(&action)) {
    out.value(held->value);
    return;
  }
  out.begin_object();
  out.key(kTagKey);
  out.string(kTags[action.index()]);
  json::write_alternative_members(kVariants, out, action);
  out.end_object();
}

}  // namespace tw::config
