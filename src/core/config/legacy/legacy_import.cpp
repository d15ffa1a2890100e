/*
 * Turns the text of a legacy gestures file, and optionally a legacy preferences file, into one
 * current config. Control enters at convert_legacy_import, which parses both texts, builds a scope
 * per target and lays the preferences over the default settings. Each scope converts its intents
 * to bindings, and each intent its gesture elements to steps and its command to an action; menus
 * recurse into the command conversion. Unknown key, mode or window command texts fall back to a
 * fixed value instead of failing, so the errors returned here come from the two parsers.
 */
#include "core/config/legacy/legacy_import.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <variant>

#include "core/action/vars/legacy_names.h"
#include "core/base/json/writer.h"
#include "core/base/text/ascii.h"
#include "core/base/text/decimal.h"
#include "core/base/text/utf8.h"
#include "core/config/schema/name_keys.h"
#include "core/config/store/normalise.h"

namespace tw::legacy {

namespace {

// Joins several lambdas into one visitor for std::visit, where overload resolution picks the
// lambda by the alternative's type. A new alternative in a legacy variant stops the visits below
// from compiling until it gets a lambda.
template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

// ---- Gesture elements ----------------------------------------------------------

constexpr std::array<config::MouseButton, 4> kMouseDigits = {
    config::MouseButton::kLeft, config::MouseButton::kRight, config::MouseButton::kMiddle,
    config::MouseButton::kX1};

// The legacy key text has rules of its own: config's "kb:", "mouse:" and
// "wheel:" texts would refuse what these read as a fallback.
config::StepKey press_key(std::string_view text) {
  // The text splits at its first colon, so "KEYBOARD:65" gives the kind "KEYBOARD" and the rest
  // "65". Text with no colon or an unlisted kind ends as keyboard key 0.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return config::KeyboardKey{0};
  const std::string_view kind = text.substr(0, colon);
  const std::string_view rest = text.substr(colon + 1);
  if (kind == "KEYBOARD") {
    return config::KeyboardKey{text::parse_decimal<std::uint16_t>(rest).value_or(0)};
  }
  if (kind == "MOUSE") {
    // One digit from 0 to 3 indexes kMouseDigits, so the order of that table matters: "MOUSE:1" is
    // the right button. Everything else after the colon, such as "4" or "12", is X2.
    if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '3') {
      return config::MouseKey{kMouseDigits[static_cast<std::size_t>(rest[0] - '0')]};
    }
    return config::MouseKey{config::MouseButton::kX2};
  }
  if (kind == "VSCROLL") {
    const std::int32_t amount = text::parse_decimal<std::int32_t>(rest).value_or(0);
    // Only the direction survives: 120 gives 1 - 0 = 1, -120 gives 0 - 1 = -1, and 0 or unreadable
    // text gives 0.
    return config::WheelKey{(amount > 0) - (amount < 0)};
  }
  return config::KeyboardKey{0};
}

// ---- Commands ------------------------------------------------------------------

constexpr std::array<std::pair<std::string_view, config::KeySequenceMode>, 4> kModes = {{
    {"Mapping", config::KeySequenceMode::kMapping},
    {"Toggle", config::KeySequenceMode::kToggle},
    {"Down", config::KeySequenceMode::kDown},
    {"Up", config::KeySequenceMode::kUp},
}};

// Commands not listed here become the maximize toggle, through the fallback passed to lookup.
constexpr std::array<std::pair<std::string_view, config::WindowOpKind>, 3> kWindowOps = {{
    {"WINDOW_MINIMIZE", config::WindowOpKind::kMinimize},
    {"WINDOW_CLOSE", config::WindowOpKind::kClose},
    {"WINDOW_TOGGLE_TOPMOST", config::WindowOpKind::kToggleTopmost},
}};

// Exact, case-sensitive search: "window_close" matches nothing in kWindowOps and yields the
// fallback.
template <typename E, std::size_t N>
E lookup(const std::array<std::pair<std::string_view, E>, N>& table, std::string_view name,
         E fallback) {
  for (const auto& [text, value] : table) {
    if (text == name) return value;
  }
  return fallback;
}

// A member of the wrong type counts as absent, so a number under "Args" gives nullopt. The map's
// transparent std::less<> lets find take the view without building a string.
std::optional<std::string> text_member(const LegacyMembers& members, std::string_view key) {
  const auto it = members.find(key);
  if (it == members.end() || !it->second.is_string()) return std::nullopt;
  return it->second.as_string();
}

// Only a JSON true counts; the string "true" and the number 1 both read as false. The kind is
// checked before as_bool is called.
bool bool_member(const LegacyMembers& members, std::string_view key) {
  const auto it = members.find(key);
  return it != members.end() && it->second.kind() == json::Kind::kBool && it->second.as_bool();
}

// The first member's value as JSON text, double quotes trimmed from both
// ends: "VOLUME_UP" for a string, "5" for a number.
std::string system_key_name(const LegacyMembers& members) {
  // The map is sorted, so the first member is the one with the smallest name in byte order, not
  // the one written first in the file.
  if (members.empty()) return {};
  const std::string text = json::to_compact(members.begin()->second);
  const std::size_t first = text.find_first_not_of('"');
  // A value of nothing but quotes, as an empty JSON string is written, has no character left to
  // keep.
  if (first == std::string::npos) return {};
  // For "VOLUME_UP" in quotes, first is 1 and the last non-quote is at 9, so 9 - 1 + 1 = 9
  // characters remain. Escapes inside the text stay as JSON wrote them.
  return text.substr(first, text.find_last_not_of('"') - first + 1);
}

// Calls convert_legacy_command for each entry, which calls back here for a submenu, so recursion
// goes as deep as the menus nest. Entry order is kept.
config::Action convert_menu(const Menu& menu) {
  config::Menu out{menu.columns, {}};
  out.items.reserve(menu.commands.size());
  for (const LegacyMenuItem& item : menu.commands) {
    out.items.push_back(config::MenuItem{item.name, convert_legacy_command(item.command)});
  }
  return out;
}

// ---- Preferences -----------------------------------------------------------------

// A legacy border width as a whole number of pixels: the fraction cut off,
// clamped to the u32 range.
std::uint32_t border_pixels(double width) {
  // Written as a negation so that NaN, which fails every ordered comparison, gives 0 along with
  // zero and negative widths.
  if (!(width > 0)) return 0;
  // Must come before the cast, because converting a double outside the u32 range is undefined
  // behaviour. Below the limit the cast truncates: 2.9 becomes 2.
  if (width >= 4294967295.0) return 4294967295u;
  return static_cast<std::uint32_t>(width);
}

// An absent preference leaves the setting as it was, which is how defaults survive the import.
template <typename T>
void set_if(const std::optional<T>& pref, T& setting) {
  if (pref) setting = *pref;
}

void set_color_if(const std::optional<std::string>& pref, std::string& setting) {
  if (auto color = normalize_legacy_color(pref)) setting = std::move(*color);
}

// ---- Scopes ------------------------------------------------------------------------

std::vector<config::Binding> convert_intents(const std::vector<LegacyIntent>& intents) {
  std::vector<config::Binding> out;
  out.reserve(intents.size());
  for (const LegacyIntent& intent : intents) out.push_back(convert_legacy_intent(intent));
  return out;
}

// Every imported scope inherits the global one, the global scope included.
config::Scope scope(const std::string& id, const std::string& name, config::ScopeKind kind,
                    const std::vector<LegacyIntent>& intents) {
  config::Scope out;
  out.id = id;
  out.name = name;
  out.kind = kind;
  out.inherit_global = true;
  out.bindings = convert_intents(intents);
  return out;
}

// Used for groups and apps alike. The app part is optional in a scope, so emplace creates it
// before the executable is set.
config::Scope app_scope(const LegacyAppTarget& target) {
  config::Scope out = scope(target.id, target.name, config::ScopeKind::kApp, target.intents);
  out.app.emplace().exe = target.path;
  return out;
}

// The get relies on WinDesktop being the only alternative; a second one would throw here at run
// time rather than fail to compile. The exact name "Taskbar" selects the taskbar, and other names
// mean the desktop.
config::Scope special_scope(const LegacySpecialTarget& target) {
  const auto& desktop = std::get<WinDesktop>(target);
  config::Scope out = scope(desktop.id, desktop.name, config::ScopeKind::kSpecial, desktop.intents);
  out.special =
      desktop.name == "Taskbar" ? config::SpecialArea::kTaskbar : config::SpecialArea::kDesktop;
  return out;
}

}  // namespace

config::Step convert_legacy_element(const LegacyGestureElement& element) {
  return std::visit(
      Overloaded{
          [](const KeyDown& e) -> config::Step { return config::PressStep{press_key(e.key)}; },
          [](const Stroke& e) -> config::Step { return config::TraceStep{e.p}; },
          [](const MoveToEdgeCorner& e) -> config::Step {
            // Clamped before narrowing to eight bits: 300 becomes 255, where a bare cast would
            // wrap it to 44.
            return config::EdgeStep{
                static_cast<std::uint8_t>(std::min<std::uint32_t>(e.edge_corner.value, 255))};
          },
          [](const Scroll& e) -> config::Step { return config::WheelStep{e.is_horizontal}; },
      },
      element);
}

config::Action convert_legacy_command(const LegacyCommand& command) {
  return std::visit(
      Overloaded{
          [](const SendKeys& c) -> config::Action {
            // A mode outside kModes gives kDownUp. The string made by value_or lives until the
            // full expression ends, so the view lookup takes of it stays valid during the search.
            return config::KeySequence{
                c.keys, lookup(kModes, c.mode.value_or(""), config::KeySequenceMode::kDownUp),
                c.secured.value_or(false)};
          },
          [](const Cmd& c) -> config::Action {
            // Shell code and search templates have their legacy variables migrated; Lua source is
            // passed on unchanged.
            return config::Shell{vars::migrate_legacy_variables(c.code)};
          },
          [](const Script& c) -> config::Action { return config::Lua{c.code}; },
          [](const WebSearch& c) -> config::Action {
            return config::OpenUrl{
                vars::migrate_legacy_variables(c.engine),
                c.browser == "default" ? std::nullopt : std::optional<std::string>(c.browser)};
          },
          [](const Menu& c) -> config::Action { return convert_menu(c); },
          [](const RunApp& c) -> config::Action {
            // Absent or non-text optional members stay nullopt, distinct from an empty string. The
            // last two fields are fixed for every import and read nothing from the members.
            return config::LaunchApp{
                .exe = text_member(c.members, "Path").value_or(""),
                .args = text_member(c.members, "Args"),
                .elevate = bool_member(c.members, "RunAsAdmin"),
                .win_class = text_member(c.members, "MatchWinClass"),
                .win_title = text_member(c.members, "MatchWinTitle"),
                .regex = bool_member(c.members, "IsRegex"),
                .if_running = config::IfRunning::kActivate,
                .activate_by_identity = false,
            };
          },
          [](const WindowControl& c) -> config::Action {
            return config::WindowOp{
                lookup(kWindowOps, c.command, config::WindowOpKind::kToggleMaximize),
                c.allow_child_window.value_or(false)};
          },
          [](const SystemFunctionKey& c) -> config::Action {
            return config::SystemKey{system_key_name(c.members), 0};
          },
      },
      command);
}

// Gives one step per gesture element, in the order recorded, since the pattern is matched as a
// sequence.
config::Binding convert_legacy_intent(const LegacyIntent& intent) {
  config::Binding out;
  out.name = intent.name;
  out.pattern.reserve(intent.gesture.size());
  for (const LegacyGestureElement& element : intent.gesture) {
    out.pattern.push_back(convert_legacy_element(element));
  }
  out.action = convert_legacy_command(intent.command);
  out.execute_on_match = intent.execute_on_recognize;
  out.hide_label = intent.dont_show_name.value_or(false);
  return out;
}

// The value "#00000030" counts as no choice, like an absent color, so set_color_if keeps the
// current one. Other text passes through as written.
std::optional<std::string> normalize_legacy_color(const std::optional<std::string>& color) {
  if (!color || text::ascii_iequals(*color, "#00000030")) return std::nullopt;
  return color;
}

// Overwrites only what the preferences carry, so the settings must already hold their defaults.
void apply_legacy_prefs(const LegacyPrefs& prefs, config::Settings& settings) {
  set_if(prefs.start_drag_timeout, settings.drag_timeout_ms);
  set_if(prefs.show_start_drag_timeout_indicator, settings.drag_timeout_hint);
  set_if(prefs.stroke_min_move, settings.min_stroke_px);
  set_if(prefs.show_status_icon, settings.show_tray);
  set_if(prefs.pause_resume_hotkey, settings.pause_hotkey);

  set_if(prefs.show_path, settings.trail.show);
  // 1.5 was the legacy default width, not a choice.
  if (prefs.path_line_width && *prefs.path_line_width != 1.5) {
    settings.trail.width = *prefs.path_line_width;
  }
  if (prefs.path_border_width) settings.trail.border = border_pixels(*prefs.path_border_width);
  set_if(prefs.fade_out_executed, settings.trail.fade_out);
  set_color_if(prefs.path_color_normal, settings.trail.color_normal);

  set_if(prefs.show_gesture_name, settings.label.show);
  set_if(prefs.gesture_name_pos, settings.label.pos);
  if (prefs.label_border_width) settings.label.border = border_pixels(*prefs.label_border_width);
  set_color_if(prefs.label_color_normal, settings.label.color_normal);
}

Result<config::Config> convert_legacy_import(std::string_view gestures,
                                             std::optional<std::string_view> prefs) {
  auto file = parse_legacy_gestures(text::strip_leading_boms(gestures));
  // Both texts are parsed before anything is built, so a failure in either returns its error and
  // no partial config.
  if (!file) return std::unexpected(file.error().to_error());
  LegacyPrefs preferences;
  if (prefs) {
    auto read = parse_legacy_prefs(text::strip_leading_boms(*prefs));
    if (!read) return std::unexpected(read.error().to_error());
    preferences = std::move(*read);
  }

  config::Config config;
  config.version = 1;
  // One global scope plus one for each group, app and special target, added in that order.
  config.scopes.reserve(1 + file->groups.size() + file->apps.size() + file->specials.size());
  config.scopes.push_back(scope(file->general.id, file->general.name, config::ScopeKind::kGlobal,
                                file->general.intents));
  for (const LegacyAppTarget& target : file->groups) config.scopes.push_back(app_scope(target));
  for (const LegacyAppTarget& target : file->apps) config.scopes.push_back(app_scope(target));
  for (const LegacySpecialTarget& target : file->specials) {
    config.scopes.push_back(special_scope(target));
  }
  // Defaults come first and preferences second; the other way round, the defaults would wipe out
  // the imported values.
  config.settings = config::default_settings();
  apply_legacy_prefs(preferences, config.settings);

  // These passes work on the whole config, so they run once all scopes and settings are in place.
  store::normalise_config(config);
  schema::localize_builtin_names(config);
  return config;
}

}  // namespace tw::legacy
