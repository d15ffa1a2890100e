/*
 * Checks how StrokesPlus.net settings become an import plan. Some tests pass JSON text to
 * sp_analyze and look at the error or the Plan; others call the stages directly with hand-built
 * raw records, for the stroke button, application rules, bindings, action source and script text.
 * Binding tests share a fixture whose context carries the gesture library and collects state from
 * one analysis to the next. The last test runs a stored settings file through the whole path,
 * flattens the plan to text and compares it with a stored listing.
 */
#include "core/config/strokesplus/analysis.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/writer.h"
#include "core/config/config/action_json.h"
#include "support/config_builders.h"
#include "support/expected_matchers.h"

namespace tw::strokesplus {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using tw::testing::press;
using tw::testing::press_key;
using tw::testing::trace;
using enum config::MouseButton;

// Eleven points along a straight line: no curve, the lattice path 0,0 → dx,dy.
std::string line_points(int dx, int dy) {
  std::string out = "[";
  for (int k = 0; k <= 10; ++k) {
    // Multiplying before dividing keeps the integer steps exact: dx = 300 gives 0, 30, 60 up to
    // 300. The doubled braces are how fmt writes literal ones.
    out += fmt::format("{}{{\"X\": {}, \"Y\": {}}}", k ? "," : "", dx * k / 10, dy * k / 10);
  }
  return out + "]";
}

// The name goes into the JSON unescaped, so it must hold no quote or backslash. By default the
// line runs 300 to the right.
std::string gesture(std::string_view name, int dx = 300, int dy = 0) {
  return fmt::format(R"({{"Name": "{}", "PointPatterns": [{{"Points": {}}}]}})", name,
                     line_points(dx, dy));
}

// Gives the error message, or a fixed text when the analysis succeeds, so that a document accepted
// by mistake fails the comparison with readable output instead of reading an error that is not
// there.
std::string analysis_error(std::string_view bytes) {
  auto plan = sp_analyze(bytes);
  return plan ? std::string("(a plan)") : plan.error().message();
}

TEST(SpAnalyze, RefusesBrokenJsonAndOtherDocuments) {
  // The brackets balance, so depth is the only thing wrong with this text. The expected column 128
  // is the last opening bracket, the level at which the reader gives up.
  const std::string deep = std::string(128, '[') + std::string(128, ']');
  const struct {
    std::string bytes;
    std::string error;  // the start of the message
  } cases[] = {
      {R"({"GlobalApplication": null, "Gestures": [)", "EOF while parsing a list at line 1 column"},
      {R"({"GlobalApplication": null, "Gestures": [1,]})", "trailing comma at line 1 column"},
      {"{\"GlobalApplication\": \"a\x01\", \"Gestures\": []}",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1"},
      {"{\"GlobalApplication\": \"\xFF\", \"Gestures\": []}", "invalid utf-8 sequence"},
      {deep, "recursion limit exceeded at line 1 column 128"},
      {"[]", "not a StrokesPlus.net configuration"},
      {"5", "not a StrokesPlus.net configuration"},
      {"{}", "not a StrokesPlus.net configuration"},
      {R"({"Gestures": []})", "not a StrokesPlus.net configuration"},
      {R"({"GlobalApplication": null})", "not a StrokesPlus.net configuration"},
  };
  // Only the start of each message is compared, which leaves the exact column open where the table
  // omits it. Syntax errors keep the reader's own wording; well-formed JSON lacking either of the
  // two keys gets the "not a StrokesPlus.net" text.
  for (const auto& c : cases) EXPECT_THAT(analysis_error(c.bytes), StartsWith(c.error)) << c.bytes;
}

// Both keys are present here, so the document passes as a settings file and fails later, on the
// number where a list belongs. That failure must not be reported as a foreign document.
TEST(SpAnalyze, WrongTypesGiveTheReadersMessage) {
  const std::string error = analysis_error(R"({"GlobalApplication": null, "Gestures": 5})");
  EXPECT_THAT(error, HasSubstr("invalid type"));
  EXPECT_THAT(error, Not(HasSubstr("StrokesPlus")));
}

// A null GlobalApplication still counts as present, unlike a missing key. The prefix is the UTF-8
// byte order mark written twice, so dropping a single mark would not be enough.
TEST(SpAnalyze, BothKeysWithNullAndEmptyGiveAnEmptyPlanWhateverTheLeadingMarks) {
  const std::string text = R"({"GlobalApplication": null, "Gestures": []})";
  EXPECT_THAT(sp_analyze(text), tw::testing::IsOkAnd(Plan{}));
  EXPECT_THAT(sp_analyze("\xEF\xBB\xBF\xEF\xBB\xBF" + text), tw::testing::IsOkAnd(Plan{}));
}

TEST(SpAnalyze, GesturesAreNumberedByPositionAndListedByName) {
  // Bit 21 makes the right button the stroke button. The five gestures take numbers 1 to 5 by
  // position, including the nameless third one, which is left out of the library without giving
  // its number to the next.
  const std::string text = fmt::format(
      R"({{"GlobalApplication": null, "StrokeButton": {}, "Gestures": [{}, {}, {}, {}, {}]}})",
      1 << 21, gesture("Zed"), gesture("Up", 0, -300), gesture(""), gesture("Alpha", 0, 300),
      gesture("Zed", -300, 0));
  auto plan = sp_analyze(text);
  ASSERT_TRUE(plan) << plan.error().text();
  std::vector<std::string> items;
  for (const LibraryItem& item : plan->library) {
    items.push_back(item.id + " " + item.name);
    // Stops the test before the pattern is indexed. A library pattern is the press of the stroke
    // button followed by the drawn trace.
    ASSERT_EQ(item.pattern.size(), 2u);
    EXPECT_EQ(item.pattern[0], press(kRight));
  }
  // Sorted by name, not by number. Of the two gestures called "Zed", numbers 1 and 5, the later
  // one remains.
  EXPECT_THAT(items, ElementsAre("sp-g4 Alpha", "sp-g2 Up", "sp-g5 Zed"));
  // The surviving "Zed" is the leftward one: its path is shifted so that no coordinate is negative
  // and scaled so that 300 becomes 50, hence from 50,0 to 0,0.
  EXPECT_EQ(std::get<config::TraceStep>(plan->library[2].pattern[1]).points,
            (std::vector<std::int32_t>{50, 0, 0, 0}));

  // Without a usable stroke button nothing can be drawn.
  for (std::int64_t flags : {0LL, 3LL << 20, 1LL << 25}) {
    const std::string without =
        fmt::format(R"({{"GlobalApplication": null, "StrokeButton": {}, "Gestures": [{}]}})", flags,
                    gesture("Zed"));
    EXPECT_THAT(sp_analyze(without).value().library, IsEmpty()) << flags;
  }
}

TEST(StrokeButton, OnlyASingleBitFrom20To24NamesAButton) {
  const struct {
    std::int64_t flags;
    std::optional<config::MouseButton> button;
  } cases[] = {
      {1 << 20, kLeft},
      {1 << 21, kRight},
      {1 << 22, kMiddle},
      {1 << 23, kX1},
      {1 << 24, kX2},
      {0, std::nullopt},
      {3, std::nullopt},
      {3 << 20, std::nullopt},
      {1 << 25, std::nullopt},
      {1 << 19, std::nullopt},
      {-(1LL << 21), std::nullopt},
  };
  // Bits 19 and 25 lie just outside the range on either side. The negative value has bit 21 and
  // all higher bits set, so it names four buttons at once and therefore none.
  for (const auto& c : cases) EXPECT_EQ(stroke_button_of(c.flags), c.button) << c.flags;
}

// Plain text unless the flag says the value is a regular expression; the same characters are
// judged differently in the two cases.
RawMatch match(std::string value, bool regex = false) {
  return RawMatch{std::move(value), regex};
}

// A regular expression is accepted only if it is a list of literal names: the alternatives are
// split at the bar and escapes such as "\." or "\(" are undone. Anchors, groups, "\d", a trailing
// backslash or an empty alternative refuse the whole rule. A plain name needs something before the
// extension and may hold no wildcard or folder. The extension's case is ignored and the spelling
// is kept.
TEST(ClassifyApp, ProgramNamesFromPlainAndAlternatedFileNames) {
  const struct {
    RawMatch file_name;
    std::optional<Target> target;  // none: "sp.reason.file_rule"
  } cases[] = {
      {match(R"(a\.exe|b\.exe)", true), GroupTarget{{"a.exe", "b.exe"}}},
      {match(R"(Tool\ \(x86\)\-v\_1\.exe)", true), AppTarget{"Tool (x86)-v_1.exe"}},
      {match("a.exe"), AppTarget{"a.exe"}},
      {match("记事本 Ünï.EXE"), AppTarget{"记事本 Ünï.EXE"}},
      {match(R"(^a\.exe$)", true), std::nullopt},
      {match(R"(a\.exe|(b)\.exe)", true), std::nullopt},
      {match(R"(a\.exe\)", true), std::nullopt},
      {match(R"(a\d\.exe)", true), std::nullopt},
      {match(R"(a\.exe|)", true), std::nullopt},
      {match(".exe"), std::nullopt},
      {match("tool.txt"), std::nullopt},
      {match("*.exe"), std::nullopt},
      {match("a/b.exe"), std::nullopt},
      {match(""), std::nullopt},
  };
  for (const auto& c : cases) {
    RawApp app;
    app.file_name = c.file_name;
    const Classification got = classify_app(app);
    EXPECT_EQ(got.target, c.target) << c.file_name.value;
    // A converted name leaves no note, while a refused one leaves exactly one, without an
    // argument, so the reason is never doubled.
    if (c.target) {
      EXPECT_THAT(got.notes, IsEmpty()) << c.file_name.value;
    } else {
      EXPECT_THAT(got.notes, ElementsAre(Note{"sp.reason.file_rule", {}})) << c.file_name.value;
    }
  }
}

// The window classes by which Windows Explorer's desktop icon list is recognised, together with
// Explorer's file name and path. Tests alter one field at a time from this base.
RawApp desktop_app() {
  RawApp app;
  app.file_name = match("Explorer.EXE");
  app.file_path = match(R"(C:\Windows\explorer.exe)");
  app.owner_class_name = match("Progman|WorkerW", true);
  app.parent_class_name = match("SHELLDLL_DefView");
  app.control_class_name = match("SysListView32");
  return app;
}

TEST(ClassifyApp, DesktopWindowRulesAndDroppedPaths) {
  // The path causes no note here, unlike for an ordinary program below, because the rules as a
  // whole are understood as the desktop.
  const Classification desktop = classify_app(desktop_app());
  EXPECT_EQ(desktop.target, Target(DesktopTarget{}));
  EXPECT_THAT(desktop.notes, IsEmpty());
  // The rule text lists the filled fields as "name = value", separated by semicolons, and marks
  // regular expressions. Fields that are not set do not appear.
  EXPECT_EQ(desktop.rule,
            R"(FileName = Explorer.EXE; FilePath = C:\Windows\explorer.exe; )"
            "OwnerClassName = Progman|WorkerW (regex); ParentClassName = SHELLDLL_DefView; "
            "ControlClassName = SysListView32");

  // One further condition on the window text makes the rule narrower than the desktop, so no
  // target is given rather than one that would match too much.
  RawApp titled = desktop_app();
  titled.control_window_text = match("Folder View");
  const Classification window = classify_app(titled);
  EXPECT_EQ(window.target, std::nullopt);
  EXPECT_THAT(window.notes, ElementsAre(Note{"sp.reason.window_rule", {}}));

  // A program is matched by its name alone. The path is not carried into the target, so it is kept
  // as the argument of a note for the user to see.
  RawApp pathed;
  pathed.file_name = match("tool.exe");
  pathed.file_path = match(R"(D:\tool.exe)");
  pathed.owner_class_name = match("");  // an empty field is no rule
  const Classification app = classify_app(pathed);
  EXPECT_EQ(app.target, Target(AppTarget{"tool.exe"}));
  EXPECT_THAT(app.notes, ElementsAre(Note{"sp.note.path_dropped", R"(D:\tool.exe)"}));
}

// ---- Binding analysis -------------------------------------------------------

RawStep step(std::string method, std::int64_t sequence = 0, bool active = true) {
  // Defaults give an active step at sequence 0 without parameters; steps with equal sequence
  // numbers keep their order in the list.
  RawStep s;
  s.method = std::move(method);
  s.sequence = sequence;
  s.active = active;
  return s;
}

RawStep step_with(std::string method, std::string name, json::Value value) {
  RawStep s = step(std::move(method));
  // The parameter list is optional, so it has to be given a value before anything can be pushed
  // into it.
  s.method_parameters = std::vector<RawParam>{};
  s.method_parameters->push_back(RawParam{std::move(name), std::move(value)});
  return s;
}

// Sets up a context with the right stroke button and two library gestures. googletest builds a new
// fixture for each test, so changes to the context do not leak from one test into another.
class BindingAnalysis : public ::testing::Test {
 protected:
  BindingAnalysis() {
    RawGesture line;
    line.name = "Right";
    // The inner braces make one empty pattern; without it there would be no front element to fill.
    line.point_patterns = std::vector<RawPattern>{{}};
    for (int k = 0; k <= 10; ++k) line.point_patterns->front().points.push_back({30.0 * k, 0});
    RawGesture dot;
    dot.name = "Dot";
    dot.point_patterns = std::vector<RawPattern>{{}};
    // Two points only 0.2 apart: the gesture exists by name but is too small to yield a trace,
    // which separates an invalid shape from a missing gesture.
    dot.point_patterns->front().points = {{0, 0}, {0.2, 0}};
    // The order matters: "Right" comes first and so becomes sp-g1, the id that tests expect.
    const std::vector<RawGesture> gestures{line, dot};
    context_.library = gesture_library_map(gestures);
    context_.stroke_button = kRight;
  }

  // An action that opens the settings, so that its conversion adds nothing.
  static RawAction action() {
    // No trigger is set yet. Tests add the gesture, modifiers, buttons or wheel they need on top
    // of this.
    RawAction a;
    a.active = true;
    a.description = "Do";
    a.steps = std::vector<RawStep>{step("OpenSettings")};
    return a;
  }

  // Passes the same context on each call, so item numbers run on and used gestures accumulate
  // within a test.
  BindingItem analyze(const RawAction& a, bool has_target = true, bool desktop = false) {
    return analyze_binding(context_, a, has_target, desktop);
  }

  // The action of a binding the analysis must make.
  config::Action action_of(const RawAction& a) {
    // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    // A placeholder action is returned instead of reading an empty optional, so the caller's
    // comparison fails as well.
    BindingItem item = analyze(a);
    EXPECT_TRUE(item.binding) << (item.notes.empty() ? "" : item.notes.front().key);
    return item.binding ? item.binding->action : config::Action(config::Shell{"(no binding)"});
  }

  // Tests change this directly to try other buttons and settings, and read back the gestures
  // marked as used.
  AnalysisContext context_;
};

// The fixture's "Right" line, 300 long, after scaling to the lattice: from 0,0 to 50,0.
const config::Step kRightTrace = trace({0, 0, 50, 0});

// A pattern begins with the stroke button, then come Ctrl, Shift and Alt (virtual keys 17, 16 and
// 18), other held buttons, the trace and the wheel. The order in which an action sets its flags
// has no influence. Holding the right button adds no second press, since it already starts the
// pattern.
TEST_F(BindingAnalysis, TriggersBecomePatterns) {
  const struct {
    const char* what;
    void (*set)(RawAction&);
    std::vector<config::Step> pattern;
    std::vector<Note> notes;
    std::optional<std::string> library;
  } cases[] = {
      {"gesture",
       [](RawAction& a) { a.gesture_name = "Right"; },
       {press(kRight), kRightTrace},
       {},
       "sp-g1"},
      {"control and gesture",
       [](RawAction& a) {
         a.gesture_name = "Right";
         a.control = true;
       },
       {press(kRight), press_key(17), kRightTrace},
       {},
       std::nullopt},
      {"modifiers in order, then held buttons but the stroke button",
       [](RawAction& a) {
         a.alt = a.shift = a.control = true;
         a.x2 = a.right = a.left = true;
       },
       {press(kRight), press_key(17), press_key(16), press_key(18), press(kLeft), press(kX2)},
       {},
       std::nullopt},
      {"gesture and wheel down",
       [](RawAction& a) {
         a.gesture_name = "Right";
         a.wheel_down = true;
       },
       {press(kRight), kRightTrace, tw::testing::press_wheel(1)},
       {{"sp.reason.wheel_after_stroke", {}}},
       std::nullopt},
      {"wheel up alone",
       [](RawAction& a) { a.wheel_up = true; },
       {press(kRight), tw::testing::press_wheel(-1)},
       {},
       std::nullopt},
  };
  for (const auto& c : cases) {
    RawAction a = action();
    c.set(a);
    const BindingItem item = analyze(a);
    ASSERT_TRUE(item.binding) << c.what;
    EXPECT_EQ(item.binding->pattern, c.pattern) << c.what;
    EXPECT_EQ(item.notes, c.notes) << c.what;
    EXPECT_EQ(item.library, c.library) << c.what;
    // The status follows from the notes: a binding that was made is ready without notes and needs
    // a look with one, as for a wheel turn after a stroke.
    EXPECT_EQ(item.status, c.notes.empty() ? Status::kReady : Status::kReview) << c.what;
    EXPECT_EQ(item.binding->name, "Do") << c.what;
  }
  // Three cases draw "Right", but only the one triggered by the gesture alone links to the
  // library, since its pattern equals the library's. The others extend the pattern and do not
  // count as a use.
  EXPECT_THAT(context_.used_library_ids, ElementsAre("sp-g1"));
}

// Several cases have more than one thing that could be reported, and exactly one note must come
// out. A missing target goes before touch, an unknown secondary button before the wheel, and two
// wheel directions before the gesture. Gesture names are compared with case, so "right" does not
// find "Right".
TEST_F(BindingAnalysis, RefusalsInTheirOrder) {
  const struct {
    const char* what;
    void (*set)(RawAction&);
    Note note;
    bool has_target = true;
  } cases[] = {
      {"no target, whatever else",
       [](RawAction& a) { a.synaptic_fingers = 2; },
       {"sp.reason.rule", {}},
       false},
      {"touch", [](RawAction& a) { a.synaptic_fingers = 1; }, {"sp.reason.touch", {}}},
      {"secondary button unknown",
       [](RawAction& a) {
         a.use_secondary_stroke_button = true;
         a.wheel_up = true;
       },
       {"sp.reason.secondary_missing", {}}},
      {"both wheels",
       [](RawAction& a) {
         a.wheel_up = a.wheel_down = true;
         a.gesture_name = "Right";
       },
       {"sp.reason.no_trigger", {}}},
      {"win alone", [](RawAction& a) { a.win = true; }, {"sp.reason.no_trigger", {}}},
      {"only the stroke button held",
       [](RawAction& a) { a.right = true; },
       {"sp.reason.no_trigger", {}}},
      {"unknown gesture",
       [](RawAction& a) { a.gesture_name = "right"; },
       {"sp.reason.gesture_missing", "right"}},
      {"gesture without a step",
       [](RawAction& a) { a.gesture_name = "Dot"; },
       {"sp.reason.shape_invalid", "Dot"}},
      {"a script",
       [](RawAction& a) {
         a.gesture_name = "Right";
         a.type = 1;
         a.script = "sp.MessageBox('hi', 'x');";
       },
       {"sp.reason.script", {}}},
      {"a step that does not convert",
       [](RawAction& a) {
         a.gesture_name = "Right";
         a.steps = std::vector<RawStep>{step("Beep")};
       },
       {"sp.reason.method", "Beep"}},
  };
  for (const auto& c : cases) {
    RawAction a = action();
    // A value the checks below can recognise: the count from the settings file is kept for refused
    // items too.
    a.match_count = 4;
    c.set(a);
    const BindingItem item = analyze(a, c.has_target);
    EXPECT_EQ(item.status, Status::kUnsupported) << c.what;
    EXPECT_EQ(item.binding, std::nullopt) << c.what;
    EXPECT_THAT(item.notes, ElementsAre(c.note)) << c.what;
    EXPECT_EQ(item.match_count, 4u) << c.what;
  }
  // The script and "Beep" cases name a valid gesture, yet leave no trace here: a gesture counts as
  // used only when its binding is really made.
  EXPECT_THAT(context_.used_library_ids, IsEmpty());
}

// An unset stroke button and the left button are refused for different reasons, even for a wheel
// trigger that draws nothing.
TEST_F(BindingAnalysis, StrokeButtonsThatCannotDraw) {
  RawAction a = action();
  a.wheel_up = true;
  context_.stroke_button.reset();
  EXPECT_THAT(analyze(a).notes, ElementsAre(Note{"sp.reason.no_stroke_button", {}}));
  context_.stroke_button = kLeft;
  EXPECT_THAT(analyze(a).notes, ElementsAre(Note{"sp.reason.left_button", {}}));

  // The secondary button draws, but never for the library.
  context_.secondary_stroke_button = kX1;
  // The primary button is still the left one here, which was refused just above. The binding
  // succeeds because only the button it actually uses is checked.
  a.use_secondary_stroke_button = true;
  a.wheel_up = false;
  a.gesture_name = "Right";
  const BindingItem item = analyze(a);
  ASSERT_TRUE(item.binding);
  EXPECT_EQ(item.binding->pattern, (std::vector<config::Step>{press(kX1), kRightTrace}));
  EXPECT_EQ(item.library, std::nullopt);
}

// The same action is analyzed twice with only the context's switch changed: the region is ignored
// without a note while regions are off and refuses the binding once they are on.
TEST_F(BindingAnalysis, RegionsMatterOnlyWhereTheFileAllowsThem) {
  RawAction a = action();
  a.wheel_up = true;
  a.region_col_rows = std::vector<json::Value>{json::Value(json::Number::u64(1))};
  EXPECT_EQ(analyze(a).status, Status::kReady);
  context_.allow_gesture_regions = true;
  EXPECT_THAT(analyze(a).notes, ElementsAre(Note{"sp.reason.region", {}}));
}

TEST_F(BindingAnalysis, ActionsOfScriptsAndSteps) {
  // An action that does nothing still becomes a binding, because it hides the global gesture in
  // its scope. Dropping it would let the global one run there.
  const config::Action do_nothing = config::Lua{
      "-- StrokesPlus: do nothing here (overrides the global gesture)\nfunction tw_action() end\n"};
  RawAction a = action();
  a.gesture_name = "Right";
  a.type = 1;
  // Holds nothing but comments and white space, so it is empty after normalising and counts as
  // doing nothing rather than as an unknown script.
  a.script = "// nothing\n/* at\n all */  ";
  EXPECT_EQ(action_of(a), do_nothing);
  // The same empty action with the desktop flag set is refused, so nothing is bound in that case.
  const BindingItem desktop = analyze(a, true, true);
  EXPECT_EQ(desktop.status, Status::kUnsupported);
  EXPECT_THAT(desktop.notes, ElementsAre(Note{"sp.reason.desktop_builtin", {}}));

  // The trailing comment must not keep the call from being recognised.
  a.script = "clip.Clear(); // x";
  EXPECT_EQ(
      action_of(a),
      config::Action(config::Lua{"function tw_action()\n  tw.set_clipboard_text(\"\")\nend\n"}));
  // The line break and tab between the two statements must not matter either. The volume arrives
  // as the text "37", not as a number.
  a.script = "var mixer = sp.GetPlaybackMixer();\n\tmixer.SetVolumeAsync(37);";
  config::Preset volume{"media.set_volume", {}};
  volume.params.emplace("level", json::Value(std::string("37")));
  EXPECT_EQ(action_of(a), config::Action(volume));

  // The script from above stays in the action; with type 0 only the steps are read.
  a.type = 0;
  // A lone pause has no effect, so it ends up as the same do-nothing action as an empty script.
  a.steps = std::vector<RawStep>{step("Sleep")};
  EXPECT_EQ(action_of(a), do_nothing);
  // Ctrl down, virtual key 67 (the letter C) and Ctrl up merge into the single key sequence "^c".
  // The middle step is built with sequence 0 and must be set to 2, or it would sort ahead of the
  // Ctrl press.
  a.steps = std::vector<RawStep>{step("SendControlDown", 1),
                                 step_with("SendVKey", "virtualKey", json::Number::u64(67)),
                                 step("SendControlUp", 3)};
  (*a.steps)[1].sequence = 2;
  EXPECT_EQ(action_of(a),
            config::Action(config::KeySequence{"^c", config::KeySequenceMode::kDownUp, false}));
  a.steps = std::vector<RawStep>{step_with("SendKeys", "sendKeysString", std::string("^v"))};
  // These keys do convert, but the result is held for review with one note, unlike the key steps
  // above.
  const BindingItem noted = analyze(a);
  EXPECT_EQ(noted.status, Status::kReview);
  EXPECT_THAT(noted.notes, ElementsAre(Note{"sp.reason.send_keys", {}}));
}

// Inactive actions are analyzed like others and only carry the flag along. A negative count
// becomes 0 and a missing description an empty name. Analyzing the same action twice gives two
// numbers, since ids count calls and not distinct actions.
TEST_F(BindingAnalysis, NumbersItemsAndKeepsWhatTheFileSays) {
  RawAction a = action();
  a.wheel_up = true;
  a.match_count = -5;
  a.active = false;
  a.category = "Media";
  a.description.reset();
  const BindingItem first = analyze(a);
  const BindingItem second = analyze(a);
  EXPECT_EQ(first.id, "sp-b1");
  EXPECT_EQ(second.id, "sp-b2");
  EXPECT_EQ(first.match_count, 0u);
  EXPECT_FALSE(first.sp_active);
  EXPECT_EQ(first.category, "Media");
  EXPECT_EQ(first.name, "");
  EXPECT_EQ(first.source, "OpenSettings()");
}

TEST(ActionSource, StepsInSequenceOrderOrTheScript) {
  RawAction a;
  // Stored as B, A, C with sequences 2, 1, 2: A moves to the front, while B and C tie and keep
  // their order. The inactive C stays visible as a comment.
  a.steps = std::vector<RawStep>{step("B", 2), step_with("A", "x", json::Number::u64(1)),
                                 step("C", 2, false)};
  (*a.steps)[1].sequence = 1;
  EXPECT_EQ(action_source(a), "A(x=1)\nB()\n// C()");
  // The type alone decides which source is shown: with no script set the text is empty, although
  // the steps are still there.
  a.type = 1;
  EXPECT_EQ(action_source(a), "");
  a.script = "a();\n// b";
  EXPECT_EQ(action_source(a), "a();\n// b");
}

// A comment turns into white space instead of vanishing, and runs of white space shrink to one
// blank, so words on either side do not fuse. Slashes inside the three kinds of quotes stay, and
// an escaped quote does not end its string. An unclosed block comment runs to the end. The
// ideographic and no-break spaces at the ends are trimmed as well.
TEST(NormaliseScript, DropsCommentsOutsideStringsAndJoinsWords) {
  const struct {
    std::string_view script;
    std::string_view normalised;
  } cases[] = {
      {"a(); // one\n  b();", "a(); b();"},
      {"a(/* x */1)", "a( 1)"},
      {"a(\"// not\", '/* not */', `x`)", "a(\"// not\", '/* not */', `x`)"},
      {R"(a("\"//", 'it\'s') // c)", R"(a("\"//", 'it\'s'))"},
      {"a / b", "a / b"},
      {"a /* open", "a"},
      {"\u3000a\tb\u00A0\n", "a b"},
      {"// only", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(normalise_script(c.script), c.normalised) << c.script;
}

// ---- A whole settings file --------------------------------------------------

std::string notes_text(const std::vector<Note>& notes) {
  std::string out;
  // Each note brings its own leading blank, so an empty list adds nothing to the line it ends.
  for (const Note& n : notes) out += fmt::format(" {}{}", n.key, n.arg ? "(" + *n.arg + ")" : "");
  return out;
}

// Writes presses, traces and shapes, the last only as a count of templates. A step of another kind
// would be left out without a sign.
std::string pattern_text(const std::vector<config::Step>& pattern) {
  std::string out;
  for (const config::Step& s : pattern) {
    if (const auto* p = std::get_if<config::PressStep>(&s)) {
      out += " " + config::step_key_text(p->key);
    } else if (const auto* t = std::get_if<config::TraceStep>(&s)) {
      out += " trace" + fmt::format("{}", t->points);
    } else if (const auto* shape = std::get_if<config::ShapeStep>(&s)) {
      out += fmt::format(" shape({})", shape->templates.size());
    }
  }
  return out;
}

std::string status_text(Status s) {
  return s == Status::kReady ? "ready" : s == Status::kReview ? "review" : "unsupported";
}

std::string target_text(const std::optional<Target>& target) {
  if (!target) return "none";
  if (std::holds_alternative<GlobalTarget>(*target)) return "global";
  if (std::holds_alternative<DesktopTarget>(*target)) return "desktop";
  if (const auto* app = std::get_if<AppTarget>(&*target)) return "app " + app->exe;
  // Everything else has been ruled out by now; std::get would throw if the variant held another
  // alternative.
  return fmt::format("group {}", std::get<GroupTarget>(*target).members);
}

// One line per record, the fields a reviewer checks.
std::string listing(const Plan& plan) {
  // The text is compared byte for byte with a stored file, so a change to a format string or to
  // the order of the sections requires the same change there.
  std::string out = "version " + plan.version + "\n";
  for (const LibraryItem& g : plan.library) {
    out += fmt::format("library {} {}{}{}\n", g.id, g.name, pattern_text(g.pattern),
                       g.used ? " used" : "");
  }
  for (const ScopeItem& s : plan.scopes) {
    out += fmt::format("scope {} {} | {} | rule {} | inherit {} pause {} disabled {} |{}\n", s.id,
                       s.name, target_text(s.target), s.rule, s.inherit_global, s.fullscreen_pause,
                       s.disabled, notes_text(s.notes));
    for (const BindingItem& b : s.bindings) {
      out += fmt::format("  binding {} {} | {} count {} active {} | library {} |{}\n", b.id, b.name,
                         status_text(b.status), b.match_count, b.sp_active, b.library.value_or("-"),
                         notes_text(b.notes));
      // A refused item has no binding, so it shows only its status and notes, and its source if
      // there is one.
      if (b.binding) {
        out += fmt::format("    pattern{} | {}\n", pattern_text(b.binding->pattern),
                           json::to_compact(b.binding->action));
      }
      // Writing the source as a JSON string escapes its line breaks, which keeps a script of
      // several lines on one line of the listing.
      if (!b.source.empty()) out += "    source " + json::to_compact(json::Value(b.source)) + "\n";
    }
  }
  for (const DisabledApp& d : plan.disabled_apps) {
    out += fmt::format("disabled {} {} | {} | exes {} | rule {} | active {} |{}\n", d.id, d.name,
                       status_text(d.status), d.exes, d.rule, d.sp_active, notes_text(d.notes));
  }
  for (const Unsupported& u : plan.unsupported) {
    out += fmt::format("unsupported {} |{}{}\n", u.name, notes_text({u.note}),
                       u.source ? " | source " + json::to_compact(json::Value(*u.source)) : "");
  }
  return out + fmt::format("default {}\n", plan.default_selected);
}

std::string read_data(const std::string& name) {
  // Binary mode keeps line endings as stored, since a translation would alter the bytes to be
  // compared. A file that cannot be opened is reported and read as empty.
  std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/strokesplus/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SpAnalyze, AWholeSettingsFileGivesItsListing) {
  auto plan = sp_analyze(read_data("settings.json"));
  ASSERT_TRUE(plan) << plan.error().text();
  EXPECT_EQ(listing(*plan), read_data("settings.plan.txt"));
}

}  // namespace
}  // namespace tw::strokesplus
