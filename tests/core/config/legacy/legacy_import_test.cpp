#include "core/config/legacy/legacy_import.h"

#include <string>
#include <string_view>
#include <variant>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "core/config/i18n/translate.h"
#include "support/expected_matchers.h"

namespace tw::legacy {
namespace {

using ::testing::Each;
using ::testing::Field;
using ::testing::Truly;
using ::tw::testing::ErrText;
using ::tw::testing::HasCode;
using ::tw::testing::IsOkAnd;

LegacyMembers members_of(std::string_view object) {
  const json::Value value = json::parse(object).value();
  LegacyMembers out;
  for (const json::Member& m : value.as_object()) {
    out.insert_or_assign(m.key, m.value);
  }
  return out;
}

TEST(LegacyImport, KeyTextsBecomePressKeysWithTheirOwnFallbacks) {
  using config::KeyboardKey;
  using config::MouseButton;
  using config::MouseKey;
  using config::WheelKey;
  struct Case {
    std::string_view key;
    config::StepKey step;
  };
  const Case cases[] = {
      {"KEYBOARD:+65", KeyboardKey{65}},
      {"KEYBOARD:65535", KeyboardKey{65535}},
      {"KEYBOARD:70000", KeyboardKey{0}},
      {"KEYBOARD:-", KeyboardKey{0}},
      {"KEYBOARD:x", KeyboardKey{0}},
      {"KEYBOARD:", KeyboardKey{0}},
      {"KEYBOARD:65:1", KeyboardKey{0}},
      {"keyboard:65", KeyboardKey{0}},
      {"65", KeyboardKey{0}},
      {"WHEEL:1", KeyboardKey{0}},
      {"MOUSE:0", MouseKey{MouseButton::kLeft}},
      {"MOUSE:1", MouseKey{MouseButton::kRight}},
      {"MOUSE:2", MouseKey{MouseButton::kMiddle}},
      {"MOUSE:3", MouseKey{MouseButton::kX1}},
      {"MOUSE:4", MouseKey{MouseButton::kX2}},
      {"MOUSE:12", MouseKey{MouseButton::kX2}},
      {"MOUSE:", MouseKey{MouseButton::kX2}},
      {"VSCROLL:-120", WheelKey{-1}},
      {"VSCROLL:+3", WheelKey{1}},
      {"VSCROLL:0", WheelKey{0}},
      {"VSCROLL:", WheelKey{0}},
      {"VSCROLL:-", WheelKey{0}},
      {"VSCROLL:2147483648", WheelKey{0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(convert_legacy_element(KeyDown{std::string(c.key)}),
              config::Step(config::PressStep{c.step}));
  }
}

TEST(LegacyImport, OtherElementsKeepTheirValues) {
  EXPECT_EQ(convert_legacy_element(Stroke{{0, 0, -50, 7}}),
            config::Step(config::TraceStep{{0, 0, -50, 7}}));
  EXPECT_EQ(convert_legacy_element(Scroll{true}), config::Step(config::WheelStep{true}));
  for (const auto& [value, edge] :
       {std::pair{9u, 9}, {255u, 255}, {300u, 255}, {4294967295u, 255}}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(convert_legacy_element(MoveToEdgeCorner{{value}}),
              config::Step(config::EdgeStep{static_cast<std::uint8_t>(edge)}));
  }
}

TEST(LegacyImport, CommandsBecomeActions) {
  using config::KeySequenceMode;
  using config::WindowOpKind;
  struct Case {
    LegacyCommand command;
    config::Action action;
  };
  const Case cases[] = {
      {SendKeys{"^c", std::nullopt, std::nullopt},
       config::KeySequence{"^c", KeySequenceMode::kDownUp, false}},
      {SendKeys{"^c", "Mapping", true}, config::KeySequence{"^c", KeySequenceMode::kMapping, true}},
      {SendKeys{"^c", "Toggle", false}, config::KeySequence{"^c", KeySequenceMode::kToggle, false}},
      {SendKeys{"^c", "Down", std::nullopt},
       config::KeySequence{"^c", KeySequenceMode::kDown, false}},
      {SendKeys{"^c", "Up", std::nullopt}, config::KeySequence{"^c", KeySequenceMode::kUp, false}},
      {SendKeys{"^c", "up", std::nullopt},
       config::KeySequence{"^c", KeySequenceMode::kDownUp, false}},
      {Cmd{"echo {WG_SELECTED_TEXT} %WG_TARGET_EXE%"},
       config::Shell{"echo %TW_SELECTED_TEXT% %TW_EXE%"}},
      {Script{"print('{WG_SELECTED_TEXT}')"}, config::Lua{"print('{WG_SELECTED_TEXT}')"}},
      {WebSearch{"default", "https://s/?q={WG_SELECTED_TEXT}"},
       config::OpenUrl{"https://s/?q=%TW_SELECTED_TEXT%", std::nullopt}},
      {WebSearch{"Default", "u"}, config::OpenUrl{"u", "Default"}},
      {WebSearch{"", "u"}, config::OpenUrl{"u", ""}},
      {RunApp{}, config::LaunchApp{}},
      {RunApp{members_of(R"({"Path":"C:\\a.exe","Args":"-x","RunAsAdmin":true,"MatchWinClass":"C",
                              "MatchWinTitle":"T","IsRegex":true,"Other":1})")},
       config::LaunchApp{.exe = "C:\\a.exe",
                         .args = "-x",
                         .elevate = true,
                         .win_class = "C",
                         .win_title = "T",
                         .regex = true,
                         .if_running = config::IfRunning::kActivate,
                         .activate_by_identity = false}},
      {RunApp{members_of(
           R"({"Path":5,"Args":["-x"],"RunAsAdmin":"true","MatchWinClass":null,"IsRegex":1})")},
       config::LaunchApp{}},
      {WindowControl{"WINDOW_MINIMIZE", std::nullopt},
       config::WindowOp{WindowOpKind::kMinimize, false}},
      {WindowControl{"WINDOW_CLOSE", true}, config::WindowOp{WindowOpKind::kClose, true}},
      {WindowControl{"WINDOW_TOGGLE_TOPMOST", false},
       config::WindowOp{WindowOpKind::kToggleTopmost, false}},
      {WindowControl{"WINDOW_MAXIMIZE", std::nullopt},
       config::WindowOp{WindowOpKind::kToggleMaximize, false}},
      {SystemFunctionKey{members_of(R"({"Key":"VOLUME_UP"})")}, config::SystemKey{"VOLUME_UP", 0}},
      {SystemFunctionKey{members_of(R"({"b":"x","a":5})")}, config::SystemKey{"5", 0}},
      {SystemFunctionKey{members_of(R"({"k":{"z":1,"a":[true]}})")},
       config::SystemKey{R"({"z":1,"a":[true]})", 0}},
      {SystemFunctionKey{members_of(R"({"k":"\"MUTE\""})")}, config::SystemKey{R"(\"MUTE\)", 0}},
      {SystemFunctionKey{}, config::SystemKey{"", 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.command.index()));
    EXPECT_EQ(convert_legacy_command(c.command), c.action);
  }
}

TEST(LegacyImport, NestedMenusKeepTheirShapeAndLabels) {
  const LegacyCommand legacy =
      Menu{2,
           {LegacyMenuItem{" Copy ", SendKeys{"^c", std::nullopt, std::nullopt}},
            LegacyMenuItem{"More", Menu{1, {LegacyMenuItem{"Run", Cmd{"dir {WG_TARGET_PID}"}}}}}}};
  const config::Action expected = config::Menu{
      2,
      {config::MenuItem{" Copy ",
                        config::KeySequence{"^c", config::KeySequenceMode::kDownUp, false}},
       config::MenuItem{
           "More", config::Menu{1, {config::MenuItem{"Run", config::Shell{"dir %TW_PID%"}}}}}}};
  EXPECT_EQ(convert_legacy_command(legacy), expected);
}

TEST(LegacyImport, IntentsBecomeBindingsWithoutIds) {
  const LegacyIntent intent{.name = "Back",
                            .execute_on_recognize = true,
                            .dont_show_name = std::nullopt,
                            .gesture = {KeyDown{"MOUSE:1"}, Stroke{{0, 0, -50, 0}}},
                            .command = Cmd{"x"}};
  config::Binding expected;
  expected.name = "Back";
  expected.pattern = {config::PressStep{config::MouseKey{config::MouseButton::kRight}},
                      config::TraceStep{{0, 0, -50, 0}}};
  expected.action = config::Shell{"x"};
  expected.execute_on_match = true;
  EXPECT_EQ(convert_legacy_intent(intent), expected);

  LegacyIntent hidden = intent;
  hidden.dont_show_name = true;
  EXPECT_TRUE(convert_legacy_intent(hidden).hide_label);
}

TEST(LegacyImport, NormalizeColorDropsOnlyTheUnsetColour) {
  struct Case {
    std::optional<std::string> color;
    std::optional<std::string> result;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt}, {"#00000030", std::nullopt},
      {"#00000031", "#00000031"},   {"#000000", "#000000"},
      {" #00000030", " #00000030"}, {"#00000030 ", "#00000030 "},
      {"#ff00AAcc", "#ff00AAcc"},   {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color.value_or("(none)"));
    EXPECT_EQ(normalize_legacy_color(c.color), c.result);
  }
}

TEST(LegacyImport, PreferencesOverwriteTheSettingsTheyName) {
  const config::Settings defaults = config::default_settings();
  struct Case {
    std::string_view prefs;
    void (*change)(config::Settings&);
  };
  const Case cases[] = {
      {R"({"StartDragTimeout":300})", [](config::Settings& s) { s.drag_timeout_ms = 300; }},
      {R"({"ShowStartDragTimeoutIndicator":false})",
       [](config::Settings& s) { s.drag_timeout_hint = false; }},
      {R"({"StrokeMinMove":7})", [](config::Settings& s) { s.min_stroke_px = 7; }},
      {R"({"ShowStatusIcon":false})", [](config::Settings& s) { s.show_tray = false; }},
      {R"({"PauseResumeHotkey":" ^{F12}"})",
       [](config::Settings& s) { s.pause_hotkey = " ^{F12}"; }},
      {R"({"ShowPath":false})", [](config::Settings& s) { s.trail.show = false; }},
      {R"({"PathLineWidth":1.5})", [](config::Settings&) {}},
      {R"({"PathLineWidth":3})", [](config::Settings& s) { s.trail.width = 3.0; }},
      {R"({"PathBorderWidth":-3})", [](config::Settings& s) { s.trail.border = 0; }},
      {R"({"PathBorderWidth":2.9})", [](config::Settings& s) { s.trail.border = 2; }},
      {R"({"PathBorderWidth":1e12})", [](config::Settings& s) { s.trail.border = 4294967295; }},
      {R"({"FadeOutExecuted":false})", [](config::Settings& s) { s.trail.fade_out = false; }},
      {R"({"PathColorNormal":"#00000030"})", [](config::Settings&) {}},
      {R"({"PathColorNormal":"#112233"})",
       [](config::Settings& s) { s.trail.color_normal = "#112233"; }},
      {R"({"ShowGestureName":false})", [](config::Settings& s) { s.label.show = false; }},
      {R"({"GestureNamePos":0.75})", [](config::Settings& s) { s.label.pos = 0.75; }},
      {R"({"LabelBorderWidth":3.5})", [](config::Settings& s) { s.label.border = 3; }},
      {R"({"LabelColorNormal":"#00000030"})", [](config::Settings&) {}},
      {R"({"LabelColorNormal":"#00000031"})",
       [](config::Settings& s) { s.label.color_normal = "#00000031"; }},
      {R"({"SkipVersion":"9.9.9"})", [](config::Settings&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefs);
    config::Settings settings = defaults;
    apply_legacy_prefs(parse_legacy_prefs(c.prefs).value(), settings);
    config::Settings expected = defaults;
    c.change(expected);
    EXPECT_EQ(settings, expected);
  }
}

constexpr std::string_view kGestures = R"({
  "General": {"Id": "g0", "Name": "General", "Intents": [
    {"Name": "Back", "Gesture": [{"$type": "KeyDown", "Key": "MOUSE:1"}],
     "Command": {"$type": "SendKeys", "Keys": "!{LEFT}"}},
    {"Name": "Back", "Gesture": [{"$type": "KeyDown", "Key": "MOUSE:1"}],
     "Command": {"$type": "Cmd", "Code": "echo {WG_SELECTED_TEXT}"}}]},
  "Groups": [{"Path": "code.exe", "Id": "grp", "Name": "Code", "Intents": []}],
  "Apps": [{"Path": "C:\\Tools\\a.exe", "Id": "a", "Name": "A", "Intents": [
    {"Name": "Up", "DontShowName": true, "Gesture": [{"$type": "Stroke", "P": [0, 0, 0, -50]}],
     "Command": {"$type": "WindowControl", "Command": "WINDOW_CLOSE"}}]}],
  "Specials": [
    {"$type": "WinDesktopTarget", "Id": "d", "Name": "Desktop", "Intents": [
      {"Name": "Menu", "Gesture": [[0, "VSCROLL:-1"]],
       "Command": [4, 1, [["Vol", {"$type": 7, "Key": "VOLUME_UP"}]]]}]},
    {"$type": "WinDesktopTarget", "Id": "t", "Name": "Taskbar", "Intents": []},
    {"$type": "WinDesktopTarget", "Id": "t2", "Name": "taskbar", "Intents": []}]
})";

TEST(LegacyImport, BuildsOneScopePerTargetInFileOrder) {
  auto imported = convert_legacy_import(kGestures);
  ASSERT_THAT(imported, ::tw::testing::IsOk());
  const config::Config& config = *imported;
  EXPECT_EQ(config.version, 1u);
  EXPECT_TRUE(config.gestures.empty());
  EXPECT_EQ(config.settings, config::default_settings());

  ASSERT_EQ(config.scopes.size(), 6u);
  struct Expected {
    std::string_view id;
    config::ScopeKind kind;
    std::size_t bindings;
  };
  const Expected expected[] = {
      {"g0", config::ScopeKind::kGlobal, 2}, {"grp", config::ScopeKind::kApp, 0},
      {"a", config::ScopeKind::kApp, 1},     {"d", config::ScopeKind::kSpecial, 1},
      {"t", config::ScopeKind::kSpecial, 0}, {"t2", config::ScopeKind::kSpecial, 0},
  };
  for (std::size_t i = 0; i < config.scopes.size(); ++i) {
    const config::Scope& s = config.scopes[i];
    SCOPED_TRACE(s.id);
    EXPECT_EQ(s.id, expected[i].id);
    EXPECT_EQ(s.kind, expected[i].kind);
    EXPECT_EQ(s.bindings.size(), expected[i].bindings);
    EXPECT_TRUE(s.inherit_global);
    EXPECT_FALSE(s.disabled);
    EXPECT_EQ(s.fullscreen_policy, config::FullscreenPolicy::kInherit);
    EXPECT_EQ(s.app.has_value(), s.kind == config::ScopeKind::kApp);
    EXPECT_EQ(s.icon, std::nullopt);
  }
  EXPECT_EQ(config.scopes[1].app->exe, "code.exe");
  config::AppMatch program;
  program.exe = "C:\\Tools\\a.exe";
  EXPECT_EQ(config.scopes[2].app, program);
  EXPECT_EQ(config.scopes[3].special, config::SpecialArea::kDesktop);
  EXPECT_EQ(config.scopes[4].special, config::SpecialArea::kTaskbar);
  EXPECT_EQ(config.scopes[5].special, config::SpecialArea::kDesktop);

  // The store's normalisation: built-in names keyed and shown in the active
  // language, distinct ids for the two equal bindings, variables renamed.
  EXPECT_EQ(config.scopes[0].name_key, "builtin.scope.global");
  EXPECT_EQ(config.scopes[0].name, i18n::lookup_text("builtin.scope.global").value());
  EXPECT_EQ(config.scopes[2].name, "A");
  const auto& general = config.scopes[0].bindings;
  // GoogleTest's Windows build has only simple regular expressions.
  const auto is_binding_id = [](const std::string& id) {
    return id.size() == 13 && id[0] == 'b' &&
           id.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
  };
  EXPECT_THAT(general, Each(Field(&config::Binding::id, Truly(is_binding_id))));
  EXPECT_NE(general[0].id, general[1].id);
  EXPECT_EQ(general[1].action, config::Action(config::Shell{"echo %TW_SELECTED_TEXT%"}));
  EXPECT_TRUE(config.scopes[2].bindings[0].hide_label);
  // Inside the desktop target tag numbers name the variants.
  const config::Binding& menu = config.scopes[3].bindings[0];
  EXPECT_EQ(menu.pattern, std::vector<config::Step>{config::PressStep{config::WheelKey{-1}}});
  EXPECT_EQ(menu.action, config::Action(config::Menu{
                             1, {config::MenuItem{"Vol", config::SystemKey{"VOLUME_UP", 0}}}}));
}

TEST(LegacyImport, AppliesPreferencesAndSkipsByteOrderMarks) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string_view gestures = R"({"General":["g","n",[]]})";
  auto plain = convert_legacy_import(gestures, R"({"ShowPath":false})");
  auto marked =
      convert_legacy_import(bom + bom + std::string(gestures), bom + bom + R"({"ShowPath":false})");
  ASSERT_THAT(plain, ::tw::testing::IsOk());
  EXPECT_FALSE(plain->settings.trail.show);
  EXPECT_THAT(marked, IsOkAnd(*plain));
}

TEST(LegacyImport, AReadErrorOfEitherFileFailsTheImport) {
  EXPECT_THAT(convert_legacy_import("{}"), ErrText("missing field `General` at line 1 column 2"));
  EXPECT_THAT(convert_legacy_import("{}"), HasCode(ErrorCode::kInvalidArgument));
  EXPECT_THAT(convert_legacy_import(R"({"General":["g","n",[]]})", "   "),
              ErrText("EOF while parsing a value at line 1 column 3"));
  EXPECT_THAT(convert_legacy_import(R"({"General":["g","n",[]]})", "\xFF"),
              HasCode(ErrorCode::kInvalidArgument));
}

}  // namespace
}  // namespace tw::legacy
