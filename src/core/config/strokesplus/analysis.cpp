/*
 * Turns the JSON configuration of another gesture tool into a Plan of what can be imported.
 * sp_analyze parses the document, fills one AnalysisContext with the gesture library and stroke
 * buttons, then hands it to scope_item for the global application and each program. classify_app
 * picks the target of a program and also serves the ignored applications. What cannot be carried
 * over becomes a note or an Unsupported entry; an error is returned only when the document cannot
 * be read as that format. The context must be filled before the first scope, and its used gesture
 * ids are read after the last.
 */
#include "core/config/strokesplus/analysis.h"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

#include "core/base/json/reader.h"
#include "core/base/text/ascii.h"
#include "core/base/text/unicode.h"
#include "core/base/text/utf8.h"
#include "core/config/strokesplus/key_names.h"
#include "core/config/strokesplus/plan_selection.h"

namespace tw::strokesplus {

namespace {

constexpr std::string_view kNotStrokesPlus = "not a StrokesPlus.net configuration";

// Root keys whose actions run on events the other tool reacts to.
constexpr std::string_view kEventActionKeys[] = {
    "OnLoadAction",
    "OnCloseAction",
    "LeftClickAction",
    "MiddleClickAction",
    "RightClickAction",
    "X1ClickAction",
    "X2ClickAction",
    "WindowFocusAction",
    "DeviceChangeAction",
    "WindowCreatedAction",
    "WindowDestroyedAction",
    "LanguageChangedAction",
    "VerticalWheelTickAction",
    "HorizontalWheelTickAction",
    "StrokeReleaseAction",
    "NoMatchAction",
};

// Besides letters and digits, what a program name the import accepts holds.
constexpr std::string_view kNamePunctuation = " .()-_";

Note note(std::string_view key, std::optional<std::string> arg = std::nullopt) {
  return Note{std::string(key), std::move(arg)};
}

// Makes an absent match and an empty one look the same to the callers. The view points into
// `match`, which has to outlive it.
std::string_view value_of(const std::optional<RawMatch>& match) {
  return match ? std::string_view(match->value) : std::string_view();
}

// The desktop is recognised only by this exact set of class names with every other text field
// empty; one extra window text makes it an ordinary window rule. Only the file name ignores ASCII
// case.
bool is_desktop(const RawApp& app) {
  return value_of(app.owner_class_name) == "Progman|WorkerW" &&
         value_of(app.parent_class_name) == "SHELLDLL_DefView" &&
         value_of(app.control_class_name) == "SysListView32" &&
         text::ascii_iequals(value_of(app.file_name), "explorer.exe") &&
         value_of(app.root_class_name).empty() && value_of(app.owner_window_text).empty() &&
         value_of(app.root_window_text).empty() && value_of(app.parent_window_text).empty() &&
         value_of(app.control_window_text).empty();
}

// Holds pointers so that the optional matches are not copied. The file name and path are left out,
// since classify_app handles those itself.
bool has_window_rule(const RawApp& app) {
  const std::array fields = {
      &app.owner_class_name,   &app.root_class_name,     &app.parent_class_name,
      &app.control_class_name, &app.owner_window_text,   &app.root_window_text,
      &app.parent_window_text, &app.control_window_text,
  };
  return std::ranges::any_of(fields, [](const auto* f) { return !value_of(*f).empty(); });
}

// A part of an alternation written as plain text: only the escapes of the
// characters a program name may hold are understood.
std::optional<std::string> unescape(std::string_view part) {
  std::string out;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    if (c == '\\') {
      // A part ending in a backslash also arises from an escaped bar, because program_names splits
      // at every '|' before unescaping.
      if (i + 1 == part.size()) return std::nullopt;
      const char next = part[++i];
      if (kNamePunctuation.find(next) == std::string_view::npos) return std::nullopt;
      // `app\.exe` becomes "app.exe"; an escape such as `\d` was refused above.
      out += next;
    } else if (c == '(' || c == ')') {
      // Bare parentheses are grouping in a regex, yet is_program_name would accept them as
      // punctuation, so they have to be refused here.
      return std::nullopt;
    } else {
      // Other regex signs such as '*' or '^' are copied as they are and refused later by
      // is_program_name. An unescaped '.' is taken as a plain dot.
      out += c;
    }
  }
  return out;
}

bool is_program_name(std::string_view name) {
  // Five bytes is the shortest name with something before the extension: "a.exe" passes, ".exe"
  // does not.
  if (name.size() < 5 || !text::ascii_iequals(name.substr(name.size() - 4), ".exe")) return false;
  for (std::size_t at = 0; at < name.size();) {
    const text::Utf8Char c = text::decode_utf8(name, at);
    if (c.status != text::Utf8Status::kWellFormed) return false;
    const bool punctuation =
        c.code_point < 128 &&
        kNamePunctuation.find(static_cast<char>(c.code_point)) != std::string_view::npos;
    if (!punctuation && !text::is_letter_or_digit(c.code_point)) return false;
    at += c.length;
  }
  return true;
}

// The program names of a `FileName` match; none when one is unusable.
std::optional<std::vector<std::string>> program_names(const RawMatch& file_name) {
  std::vector<std::string> names;
  // A plain match is one name, never split; a '|' in it fails the name check below.
  if (!file_name.is_regex) {
    names.push_back(file_name.value);
  } else {
    std::string_view rest = file_name.value;
    for (;;) {
      const std::size_t bar = rest.find('|');
      auto name = unescape(rest.substr(0, bar));
      if (!name) return std::nullopt;
      names.push_back(std::move(*name));
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
  }
  // One unusable name rejects the whole match, so a group never covers only part of the rule.
  // `a\.exe|` fails because its last part is empty.
  if (!std::ranges::all_of(names, is_program_name)) return std::nullopt;
  return names;
}

config::Step stroke_press(config::MouseButton button) {
  return config::PressStep{config::MouseKey{button}};
}

ScopeItem scope_item(AnalysisContext& context, const RawApp& app, bool global) {
  ScopeItem item;
  // The counter lives in the context, so ids stay unique across all scopes of one analysis and
  // follow the order of the calls.
  item.id = fmt::format("sp-s{}", ++context.scope_counter);
  if (global) {
    item.name = "Global";
    item.target = GlobalTarget{};
  } else {
    // Without a target the scope is still built, with its notes giving the reason, and
    // analyze_binding is told that the target is missing.
    Classification c = classify_app(app);
    item.name = app.description;
    item.target = std::move(c.target);
    item.rule = std::move(c.rule);
    item.notes = std::move(c.notes);
  }
  if (app.use_before_action != 0 || app.use_after_action != 0)
    item.notes.push_back(note("sp.reason.before_after"));
  if (!app.text_expansions.empty())
    item.notes.push_back(
        note("sp.reason.text_expansion", std::to_string(app.text_expansions.size())));
  const bool desktop = item.target && std::holds_alternative<DesktopTarget>(*item.target);
  item.bindings.reserve(app.actions.size());
  for (const RawAction& action : app.actions)
    item.bindings.push_back(analyze_binding(context, action, item.target.has_value(), desktop));
  item.inherit_global = !app.no_global_actions;
  item.fullscreen_pause = app.ignore_full_screen;
  // The global scope is never marked disabled, whatever its own `active` says.
  item.disabled = !global && !app.active;
  return item;
}

DisabledApp disabled_app(const RawApp& app, std::size_t position) {
  Classification c = classify_app(app);
  DisabledApp out;
  // `position` counts from 1, so the first ignored application is "sp-i1".
  out.id = fmt::format("sp-i{}", position);
  out.name = app.description;
  out.rule = std::move(c.rule);
  // A desktop target matches neither branch and leaves `exes` empty, which makes the entry
  // unsupported below.
  if (c.target) {
    if (auto* one = std::get_if<AppTarget>(&*c.target)) {
      out.exes.push_back(one->exe);
    } else if (auto* group = std::get_if<GroupTarget>(&*c.target)) {
      out.exes = group->members;
    }
  }
  out.notes = std::move(c.notes);
  // With programs found, the only note classify_app can have added is the dropped path, so kReview
  // marks an entry that would match more widely than the old rule.
  out.status = out.exes.empty()    ? Status::kUnsupported
               : out.notes.empty() ? Status::kReady
                                   : Status::kReview;
  out.sp_active = app.active;
  return out;
}

std::string hotkey_text(const RawAction& hotkey) {
  std::string text;
  for (auto [set, prefix] : {std::pair{hotkey.control, "Ctrl+"},
                             {hotkey.alt, "Alt+"},
                             {hotkey.shift, "Shift+"},
                             {hotkey.win, "Win+"}}) {
    if (set) text += prefix;
  }
  // A negative code is kept away from the cast, which would turn it into a huge number. It is
  // shown as a number instead: -5 with Control gives "Ctrl+-5".
  const auto name =
      hotkey.key < 0 ? std::nullopt : key_name(static_cast<std::uint64_t>(hotkey.key));
  if (!name) return text + std::to_string(hotkey.key);
  // Braces around a key name are removed for display, so "{X}" would read "X".
  std::string_view bare = *name;
  while (!bare.empty() && (bare.front() == '{' || bare.front() == '}')) bare.remove_prefix(1);
  while (!bare.empty() && (bare.back() == '{' || bare.back() == '}')) bare.remove_suffix(1);
  return text.append(bare);
}

std::vector<Unsupported> unsupported_items(const Raw& raw) {
  std::vector<Unsupported> out;
  for (const RawAction& hotkey : raw.hotkeys) {
    out.push_back({hotkey.description.value_or("") + " (" + hotkey_text(hotkey) + ")",
                   note("sp.reason.hotkey"), action_source(hotkey)});
  }
  // Null when the document has no global application; both uses below check for that.
  const RawApp* global = raw.global_application ? &*raw.global_application : nullptr;
  if (global && !global->text_expansions.empty()) {
    out.push_back({"Text Expansions",
                   note("sp.reason.text_expansion", std::to_string(global->text_expansions.size())),
                   std::nullopt});
  }
  if (!raw.saved_macros.empty()) {
    out.push_back(
        {"Macros", note("sp.reason.macro", std::to_string(raw.saved_macros.size())), std::nullopt});
  }
  if (!raw.custom_floaters.empty())
    out.push_back({"Floaters", note("sp.reason.floater"), std::nullopt});
  if (raw.mouse_hook_exclusion_zones && !raw.mouse_hook_exclusion_zones->empty())
    out.push_back({"Mouse Hook Exclusion Zones", note("sp.reason.exclusion_zone"), std::nullopt});
  for (std::string_view key : kEventActionKeys) {
    const auto found = raw.other_settings.find(std::string(key));
    // An event action is listed only if it is an object whose "Active" is the boolean true. A
    // script that is missing or not a string still gives an entry, with empty source text.
    if (found == raw.other_settings.end() || !found->second.is_object()) continue;
    const json::Value* active = found->second.find("Active");
    if (!active || active->kind() != json::Kind::kBool || !active->as_bool()) continue;
    const json::Value* script = found->second.find("Script");
    out.push_back({std::string(key), note("sp.reason.event"),
                   script && script->is_string() ? script->as_string() : std::string()});
  }
  if (global && (global->use_before_action != 0 || global->use_after_action != 0))
    out.push_back({"Before / After Action", note("sp.reason.before_after"), std::nullopt});
  return out;
}

}  // namespace

std::optional<config::Step> convert_raw_gesture(const RawGesture& gesture) {
  std::vector<Stroke> strokes;
  if (gesture.point_patterns) {
    for (const RawPattern& pattern : *gesture.point_patterns) {
      // A single point has no direction, so such a pattern is dropped; if none is left, the
      // gesture has no step.
      if (pattern.points.size() < 2) continue;
      Stroke& stroke = strokes.emplace_back();
      stroke.reserve(pattern.points.size());
      for (const RawPoint& p : pattern.points) stroke.push_back({p.x, p.y});
    }
  }
  if (strokes.empty()) return std::nullopt;
  const auto traces = trace_patterns_of_strokes(strokes);
  // Strokes become one trace only when each has a trace and all are equal, such as two strokes
  // with the same four-part trace. Three parts or fewer go on to shape matching. The size
  // comparison also makes front() valid, as `strokes` is not empty here.
  if (traces.size() == strokes.size() && traces.front().size() > 3 &&
      std::ranges::all_of(traces, [&](const auto& t) { return t == traces.front(); })) {
    return config::TraceStep{traces.front()};
  }
  auto templates = shape_templates_of_strokes(strokes, 5);
  if (templates.empty()) return std::nullopt;
  return config::ShapeStep{std::move(templates)};
}

std::map<std::string, KeyedGesture, std::less<>> gesture_library_map(
    std::span<const RawGesture> gestures) {
  std::map<std::string, KeyedGesture, std::less<>> map;
  for (KeyedGesture& g : keyed_raw_gestures(gestures, 0, convert_raw_gesture)) {
    // Copied out first because `g` itself is moved into the map. When two gestures share a name,
    // the later one replaces the earlier.
    std::string name = g.name;
    map.insert_or_assign(std::move(name), std::move(g));
  }
  return map;
}

std::string describe_window_match(const RawApp& app) {
  std::string out;
  for (const std::string& line : window_match_lines(app)) {
    if (!out.empty()) out += "; ";
    out += line;
  }
  return out;
}

Classification classify_app(const RawApp& app) {
  Classification out;
  out.rule = describe_window_match(app);
  // Has to precede the window rule check, which would reject the desktop for its class names.
  if (is_desktop(app)) {
    out.target = DesktopTarget{};
    return out;
  }
  if (has_window_rule(app)) {
    out.notes.push_back(note("sp.reason.window_rule"));
    return out;
  }
  // A non-empty value means file_name is present, so the dereference is valid. An empty one gets
  // the same note as an unusable name.
  auto names = value_of(app.file_name).empty() ? std::nullopt : program_names(*app.file_name);
  if (!names) {
    out.notes.push_back(note("sp.reason.file_rule"));
    return out;
  }
  if (names->size() == 1) {
    out.target = AppTarget{std::move(names->front())};
  } else {
    out.target = GroupTarget{std::move(*names)};
  }
  // The import goes by executable name alone, so the path is kept in a note and the target stays
  // usable.
  if (!value_of(app.file_path).empty())
    out.notes.push_back(note("sp.note.path_dropped", app.file_path->value));
  return out;
}

Result<Plan> sp_analyze(std::string_view bytes) {
  auto document = json::parse(text::strip_leading_boms(bytes));
  if (!document) return fail(ErrorCode::kInvalidArgument, document.error().text());
  // Valid JSON of another kind is told apart by these two root keys before read_raw runs.
  if (!document->is_object() || !document->find("GlobalApplication") ||
      !document->find("Gestures")) {
    return fail(ErrorCode::kInvalidArgument, std::string(kNotStrokesPlus));
  }
  auto raw = read_raw(*document);
  if (!raw) return fail(ErrorCode::kInvalidArgument, raw.error().text());

  AnalysisContext context;
  context.allow_gesture_regions = raw->allow_gesture_regions;
  context.library = gesture_library_map(raw->gestures);
  context.stroke_button = stroke_button_of(raw->stroke_button);
  context.secondary_stroke_button = stroke_button_of(raw->secondary_stroke_button);

  Plan plan;
  if (raw->global_application)
    plan.scopes.push_back(scope_item(context, *raw->global_application, true));
  for (const RawApp& app : raw->applications)
    plan.scopes.push_back(scope_item(context, app, false));
  for (std::size_t i = 0; i < raw->ignored_applications.size(); ++i)
    plan.disabled_apps.push_back(disabled_app(raw->ignored_applications[i], i + 1));
  // Library entries need a button to start the stroke; without one the list stays empty.
  if (context.stroke_button) {
    for (const auto& [name, gesture] : context.library) {
      // A gesture that could not be converted stays in the map but gives no entry.
      if (!gesture.step) continue;
      plan.library.push_back({gesture.key,
                              name,
                              {stroke_press(*context.stroke_button), *gesture.step},
                              std::ranges::find(context.used_library_ids, gesture.key) !=
                                  context.used_library_ids.end()});
    }
  }
  plan.unsupported = unsupported_items(*raw);
  plan.version = raw->version;
  // Runs last, since it chooses from the finished scope, ignored application and library lists.
  plan.default_selected = default_selected_ids(plan.scopes, plan.disabled_apps, plan.library,
                                               library_refs_of_default_bindings(plan.scopes));
  return plan;
}

}  // namespace tw::strokesplus
