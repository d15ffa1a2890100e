/*
 * Feeds step lists, written as JSON, to convert_steps and compares the whole Conversion, notes
 * included, with an expected value. `steps` parses the text, fills in "Active" and reads it into
 * RawStep values; `convert` passes these on. Expected actions and notes come from `keys`, `preset`
 * and `note` or are built in place. The tests share no state, and most walk a table whose rows are
 * traced by their input.
 */
#include "core/config/strokesplus/convert.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/held.h"
#include "core/base/json/reader.h"
#include "core/base/json/writer.h"
#include "core/config/config/action_json.h"

namespace tw::strokesplus {

// Failures show the conversion, actions as their JSON.
void PrintTo(const Conversion& c, std::ostream* os) {
  // PrintTo stands outside the unnamed namespace because GoogleTest finds it by argument-dependent
  // lookup, which would not look in there. A note prints as its key with the argument in brackets,
  // such as sp.reason.method(Foo).
  const auto print_note = [os](const Note& n) {
    *os << n.key << (n.arg ? "(" + *n.arg + ")" : "") << " ";
  };
  if (std::holds_alternative<NoAction>(c)) {
    *os << "NoAction";
  } else if (const auto* refused = std::get_if<NotConvertible>(&c)) {
    *os << "NotConvertible ";
    print_note(refused->note);
  } else {
    // The other two outcomes are ruled out above. std::get throws on a mismatch, so a further
    // alternative in Conversion would need its own branch here.
    const auto& converted = std::get<Converted>(c);
    *os << "Converted ";
    for (const Note& n : converted.notes) print_note(n);
    *os << json::to_compact(converted.action);
  }
}

namespace {

// Steps written as the file holds them; "Active" is added when not given.
std::vector<RawStep> steps(std::string_view text) {
  auto value = json::parse(text);
  // EXPECT only records the failure and goes on, and ASSERT cannot be used in a function that
  // returns a value, so the early return below is what keeps a failed parse from being
  // dereferenced.
  EXPECT_TRUE(value.has_value()) << text;
  if (!value) return {};
  for (auto& step : value->as_array()) {
    // Added only when absent, so that a row can still write "Active": false to test an inactive
    // step.
    if (!step.find("Active")) step.as_object().push_back({"Active", true});
  }
  // The completed tree is written out as text again because read_held is given JSON text, so each
  // step passes through the typed reader instead of being filled in by hand.
  auto read = json::read_held<std::vector<RawStep>>(value->canonical());
  // The streamed message is evaluated only when the check fails, so error() is not called on a
  // successful read.
  EXPECT_TRUE(read.has_value()) << read.error().text();
  // A failed read yields no steps, which would convert to NoAction like "[]"; the check above has
  // already marked the test as failed by then.
  return read.value_or(std::vector<RawStep>{});
}

Conversion convert(std::string_view text) {
  return convert_steps(steps(text));
}

// Mode and flag are fixed here, so each key sequence row also checks that the converter gives
// kDownUp and false.
config::Action keys(std::string text) {
  return config::KeySequence{std::move(text), config::KeySequenceMode::kDownUp, false};
}

// An empty key means a preset without parameters. The value is stored as a JSON string, so a
// volume given as the number 100 is still expected as the text "100".
config::Action preset(std::string id, std::string key = "", std::string value = "") {
  config::Preset p{std::move(id), {}};
  if (!key.empty()) p.params.emplace(std::move(key), json::Value(std::move(value)));
  return p;
}

// For reasons that carry no argument; a note that names a method or a key code is built in place.
Note note(std::string key) {
  return Note{std::move(key), std::nullopt};
}

// Steps that press keys, turn the wheel, click or wait merge into one key sequence. A held
// modifier is not a piece of its own but a prefix on what is pressed while it is down.
TEST(ConvertSteps, JoinsKeysHeldModifiersAndPauses) {
  struct Case {
    std::string_view steps;
    // Holds a full Conversion rather than just the text, because some rows expect notes and the
    // last three expect NoAction: no steps, a lone pause, and a modifier pressed and released
    // around nothing.
    Conversion expected;
  };
  // In the first row key code 67 is C, pressed while Control is down, hence "^c". In the third,
  // 162 and 163 are left and right Control; the parameter name matches in any case, " 86 " is
  // trimmed to V, and the pauses are limited to 0 through 600000. In the hot key row the held Alt
  // gives "%", then LControl "^" and RShift "+"; LAlt adds no second "%", and 112 is F1. Two mouse
  // steps give two equal notes, which are not merged.
  const Case cases[] = {
      {R"([{"Method": "SendControlDown"}, {"Method": "SendVKey",
           "MethodParameters": [{"Name": "virtualKey", "Value": 67}]}, {"Method": "SendControlUp"}])",
       Converted{{}, keys("^c")}},
      {R"([{"Method": "SendKeys", "MethodParameters": [{"Name": "sendKeysString", "Value": "^a"}]},
           {"Method": "Sleep", "MethodParameters": [{"Name": "milliseconds", "Value": 500}]}])",
       Converted{{note("sp.reason.send_keys")}, keys("^a{SLEEP 500}")}},
      // Right Control up releases what left Control down pressed.
      {R"([{"Method": "SendVKeyDown", "MethodParameters": [{"Name": "virtualKey", "Value": 162}]},
           {"Method": "SendVKey", "MethodParameters": [{"Name": "VIRTUALKEY", "Value": " 86 "}]},
           {"Method": "SendVKeyUp", "MethodParameters": [{"Name": "virtualKey", "Value": 163}]},
           {"Method": "Delay", "MethodParameters": [{"Name": "milliseconds", "Value": 1000000000}]},
           {"Method": "Delay", "MethodParameters": [{"Name": "milliseconds", "Value": -5}]}])",
       Converted{{}, keys("^v{SLEEP 600000}{SLEEP 0}")}},
      // Held modifiers come first, in the order pressed; the hot key's own
      // follow as ^ % + #, each once.
      {R"([{"Method": "SendAltDown"}, {"Method": "SendHotKey", "MethodParameters": [{"Name": "hotkey",
           "Value": {"RShift": true, "LControl": true, "LAlt": true, "LWin": false, "Key": 112}}]},
           {"Method": "SendAltUp"}])",
       Converted{{}, keys("%^+{F1}")}},
      {R"([{"Method": "SendShiftDown"}, {"Method": "MouseClick",
           "MethodParameters": [{"Name": "button", "Value": "Right"}, {"Name": "down", "Value": true}]},
           {"Method": "SendShiftUp"}, {"Method": "MouseWheel", "MethodParameters": [
           {"Name": "delta", "Value": -120}, {"Name": "horizontal", "Value": true}]}])",
       Converted{{note("sp.reason.mouse_position"), note("sp.reason.mouse_position")},
                 keys("+{MOUSE_RIGHT}{MOUSE_HWHEEL -120}")}},
      {R"([{"Method": "MouseClick", "MethodParameters": [{"Name": "button", "Value": "Left"}]}])",
       Converted{{note("sp.reason.mouse_position")}, keys("{MOUSE_LEFT}")}},
      // Sequence order, ties in list order, inactive steps left out.
      {R"([{"Sequence": 2, "Method": "SendVKey", "MethodParameters": [{"Name": "virtualKey", "Value": 66}]},
           {"Sequence": 1, "Method": "SendVKey", "MethodParameters": [{"Name": "virtualKey", "Value": 65}]},
           {"Sequence": 1, "Method": "SendVKey", "MethodParameters": [{"Name": "virtualKey", "Value": 67}]},
           {"Sequence": 0, "Active": false, "Method": "Unknown"},
           {"Sequence": 3, "Method": "ConsumePhysicalInput"}])",
       Converted{{}, keys("acb")}},
      // The first parameter of a name counts.
      {R"([{"Method": "SendVKey", "MethodParameters": [{"Name": "virtualkey", "Value": 68},
           {"Name": "virtualKey", "Value": 69}]}])",
       Converted{{}, keys("d")}},
      {"[]", NoAction{}},
      {R"([{"Method": "Sleep", "MethodParameters": [{"Name": "milliseconds", "Value": 500}]}])",
       NoAction{}},
      {R"([{"Method": "SendControlDown"}, {"Method": "SendControlUp"}])", NoAction{}},
  };
  // In the sequence row A and C share number 1 and keep list order, and B with number 2 follows,
  // hence "acb". The inactive step has an unknown method yet does not cause a refusal, and
  // ConsumePhysicalInput adds nothing.
  for (const Case& c : cases) {
    // All rows share one check, so the trace is what tells a failing row apart.
    SCOPED_TRACE(c.steps);
    EXPECT_EQ(convert(c.steps), c.expected);
  }
}

// These steps map to an action other than a key sequence, which works only while nothing else has
// to be merged with them.
TEST(ConvertSteps, MakesOneActionOfAStepThatStandsAlone) {
  // The verb "RunAs" is what sets elevate, and RunProgram starts another copy where RunOrActivate
  // brings up the running one.
  config::LaunchApp run_program;
  run_program.exe = "C:\\a b\\x.exe";
  run_program.args = "-n";
  run_program.elevate = true;
  run_program.if_running = config::IfRunning::kRunAgain;
  // args and elevate stay at their defaults: an empty "arguments" value and the verb "open" must
  // leave no trace in the action.
  config::LaunchApp run_or_activate;
  run_or_activate.exe = "x.exe";
  run_or_activate.if_running = config::IfRunning::kActivate;
  struct Case {
    std::string_view steps;
    config::Action action;
  };
  // The Run command keeps its leading space, hence two spaces after the empty quotes; `start`
  // takes a first quoted argument as the window title, so the quotes must stay. In the raw strings
  // a double backslash reaches the JSON parser as written and is read as one. SendString takes
  // "str" and passes over the other two parameters. Volumes become plain digits: " 40 " is trimmed
  // and "+7" loses its sign.
  const Case cases[] = {
      {R"([{"Method": "Run", "MethodParameters": [{"Name": "command", "Value": " notepad.exe"}]}])",
       config::Shell{"start \"\"  notepad.exe"}},
      {R"([{"Method": "RunProgram", "MethodParameters": [{"Name": "fileName", "Value": "C:\\a b\\x.exe"},
           {"Name": "arguments", "Value": "-n"}, {"Name": "verb", "Value": "RunAs"}]}])",
       run_program},
      {R"([{"Method": "RunOrActivate", "MethodParameters": [{"Name": "exeName", "Value": "x.exe"},
           {"Name": "arguments", "Value": ""}, {"Name": "verb", "Value": "open"}]}])",
       run_or_activate},
      {R"([{"Method": "OpenURL", "MethodParameters": [{"Name": "url", "Value": "https://e.org/?q=1"}]}])",
       config::OpenUrl{"https://e.org/?q=1"}},
      {R"([{"Method": "SendString", "MethodParameters": [{"Name": "characters", "Value": 5},
           {"Name": "str", "Value": "a}b (c) x"}, {"Name": "ch", "Value": "z"}]}])",
       preset("text.type", "text", "a}b (c) x")},
      {R"([{"Method": "SetPlaybackVolume", "MethodParameters": [{"Name": "newVolumeLevel", "Value": " 40 "}]}])",
       preset("media.set_volume", "level", "40")},
      {R"([{"Method": "SetPlaybackVolume", "MethodParameters": [{"Name": "newVolumeLevel", "Value": "+7"}]}])",
       preset("media.set_volume", "level", "7")},
      {R"([{"Method": "SetPlaybackVolume", "MethodParameters": [{"Name": "newVolumeLevel", "Value": 100}]}])",
       preset("media.set_volume", "level", "100")},
      {R"([{"Method": "OpenSettings"}])", preset("tracewhirl.settings")},
      {R"([{"Method": "LockWorkStation"}])", preset("system.lock")},
      {R"([{"Method": "TogglePlaybackMute"}])", preset("media.mute")},
      {R"([{"Method": "InvokeObjectMethodByName", "MethodParameters": [
           {"Name": "sourceObject", "Value": "_actionVar.Window"}, {"Name": "methodName", "Value": "Center"},
           {"Name": "objMethodParameters", "Value": null}]}])",
       preset("window.center")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    // The empty note list is part of the check: none of these conversions may add a remark.
    EXPECT_EQ(convert(c.steps), Conversion(Converted{{}, c.action}));
  }
  // Kept out of the table because it converts with a note, while the loop above expects none.
  EXPECT_EQ(
      convert(R"([{"Method": "Disable"}])"),
      Conversion(Converted{{note("sp.reason.pause_toggle")}, preset("tracewhirl.toggle_pause")}));
}

// Each method is tried three times: with the action's window as a built-in value, with no
// parameters, and with the right value but no BuiltIn mark. Only the first may convert, since the
// resulting actions have no place to name some other window.
TEST(ConvertSteps, WindowMethodsNeedTheActionsWindow) {
  constexpr std::string_view kWindow =
      R"([{"Name": "Window", "Value": "_actionVar.Window", "BuiltIn": true}])";
  struct Case {
    std::string_view method;
    config::Action action;
  };
  // Four methods have a WindowOp kind of their own; the other four become presets.
  const Case cases[] = {
      {"MaximizeOrRestoreWindow", config::WindowOp{config::WindowOpKind::kToggleMaximize, false}},
      {"MinimizeWindow", config::WindowOp{config::WindowOpKind::kMinimize, false}},
      {"CloseWindow", config::WindowOp{config::WindowOpKind::kClose, false}},
      {"ToggleWindowAlwaysOnTop", config::WindowOp{config::WindowOpKind::kToggleTopmost, false}},
      {"RestoreWindow", preset("window.restore")},
      {"MaximizeWindow", preset("window.maximize")},
      {"MoveWindowToNextScreen", preset("window.next_monitor")},
      {"MoveWindowToPreviousScreen", preset("window.prev_monitor")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // A std::string is needed for the concatenations below, as string_view has no operator+ with
    // std::string before C++26; kWindow is converted for the same reason.
    const std::string method(c.method);
    // The raw string after the method name starts with the quote that closes that name, so the
    // text reads [{"Method": "CloseWindow", "MethodParameters": [...]}].
    EXPECT_EQ(convert(R"([{"Method": ")" + method + R"(", "MethodParameters": )" +
                      std::string(kWindow) + "}]"),
              Conversion(Converted{{}, c.action}));
    // Both refusals give the method as argument, so one expected value serves the two checks.
    const Conversion refused = NotConvertible{Note{"sp.reason.method", method}};
    EXPECT_EQ(convert(R"([{"Method": ")" + method + R"("}])"), refused);
    EXPECT_EQ(
        convert(R"([{"Method": ")" + method +
                R"(", "MethodParameters": [{"Name": "window", "Value": "_actionVar.Window"}]}])"),
        refused);
  }
}

// One refused step refuses the whole list, and the reason is that of the first such step: Foo
// before Bar. A step's own reason also wins over a modifier left down, as Control down followed by
// Foo shows.
TEST(ConvertSteps, RefusesWithTheFirstFailingStepsReason) {
  struct Case {
    std::string_view steps;
    std::string_view key;
    // Empty for the reasons that concern the list as a whole or its text: held_key, mixed and
    // text_chars.
    std::optional<std::string> arg;
  };
  // The value goes in as raw JSON, so the caller decides on its type: 93 is a number, while "c"
  // has to bring its own quotes.
  const auto vkey = [](std::string_view value) {
    return R"([{"Method": "SendVKey", "MethodParameters": [{"Name": "virtualKey", "Value": )" +
           std::string(value) + "}]}]";
  };
  const auto volume = [](std::string_view value) {
    return R"([{"Method": "SetPlaybackVolume", "MethodParameters": [{"Name": "newVolumeLevel", "Value": )" +
           std::string(value) + "}]}]";
  };
  // Case holds only a string_view, so the built texts need named strings that outlive the table; a
  // temporary would be gone before the loop reads it.
  const std::string vk93 = vkey("93"), vk70000 = vkey("70000"), vk_minus = vkey("-1"),
                    vk_text = vkey(R"("c")"), vk_float = vkey("67.0");
  const std::string v101 = volume(R"("101")"), v_minus = volume(R"("-1")"),
                    v_float_text = volume(R"("4.0")"), v_sign = volume(R"("+")"),
                    v_float = volume("4.0"), v_bool = volume("true");
  // A whole number with no key name is refused with that number (93, 70000, -1), but a value of
  // the wrong type, such as "c" or 67.0, with the method. Code 91 is the left Windows key: it may
  // be held, so the fault is the missing release, while 65 may not be held at all. "}" is refused
  // only beside other pieces; alone it becomes a text.type preset. Button names are matched by
  // case, unlike parameter names, and 2147483648 is one above the largest 32-bit signed value.
  const Case cases[] = {
      {R"([{"Method": "Foo"}, {"Method": "Bar"}])", "sp.reason.method", "Foo"},
      {R"([{"Method": "sendkeys"}])", "sp.reason.method", "sendkeys"},
      {R"([{"Method": "SendControlDown"}, {"Method": "Foo"}])", "sp.reason.method", "Foo"},
      {R"([{"Method": "Sleep", "Assembly": "x.dll"}])", "sp.reason.plugin", "Sleep"},
      {R"([{"Method": "Sleep", "MethodParameters": [{"Name": "a", "FromStack": true}]}])",
       "sp.reason.stack", "Sleep"},
      {R"([{"Method": "Sleep", "MethodParameters": [{"Name": "a", "LeaveOnStack": true}]}])",
       "sp.reason.stack", "Sleep"},
      {R"([{"Method": "Sleep", "MethodParameters": [{"Name": "a", "ObjectMethodParams": [1]}]}])",
       "sp.reason.stack", "Sleep"},
      {R"([{"Method": "SendControlDown"}])", "sp.reason.held_key", std::nullopt},
      {R"([{"Method": "SendVKeyDown", "MethodParameters": [{"Name": "virtualKey", "Value": 91}]}])",
       "sp.reason.held_key", std::nullopt},
      {R"([{"Method": "SendVKeyDown", "MethodParameters": [{"Name": "virtualKey", "Value": 65}]}])",
       "sp.reason.method", "SendVKeyDown"},
      {R"([{"Method": "SendString", "MethodParameters": [{"Name": "str", "Value": "}"}]},
           {"Method": "SendVKey", "MethodParameters": [{"Name": "virtualKey", "Value": 65}]}])",
       "sp.reason.text_chars", std::nullopt},
      {R"([{"Method": "Run", "MethodParameters": [{"Name": "command", "Value": "x"}]},
           {"Method": "OpenURL", "MethodParameters": [{"Name": "url", "Value": "y"}]}])",
       "sp.reason.mixed", std::nullopt},
      {R"([{"Method": "Run", "MethodParameters": [{"Name": "command", "Value": " \u3000"}]}])",
       "sp.reason.method", "Run"},
      {vk93, "sp.reason.key", "93"},
      {vk70000, "sp.reason.key", "70000"},
      {vk_minus, "sp.reason.key", "-1"},
      {R"([{"Method": "SendAppCommand"}])", "sp.reason.key", "0"},
      {vk_text, "sp.reason.method", "SendVKey"},
      {vk_float, "sp.reason.method", "SendVKey"},
      {R"([{"Method": "SendHotKey", "MethodParameters": [{"Name": "hotkey", "Value": {"LWin": true}}]}])",
       "sp.reason.key", "0"},
      {R"([{"Method": "SendHotKey", "MethodParameters": [{"Name": "hotkey", "Value": "^a"}]}])",
       "sp.reason.method", "SendHotKey"},
      {v101, "sp.reason.method", "SetPlaybackVolume"},
      {v_minus, "sp.reason.method", "SetPlaybackVolume"},
      {v_float_text, "sp.reason.method", "SetPlaybackVolume"},
      {v_sign, "sp.reason.method", "SetPlaybackVolume"},
      {v_float, "sp.reason.method", "SetPlaybackVolume"},
      {v_bool, "sp.reason.method", "SetPlaybackVolume"},
      {R"([{"Method": "SendShiftDown"}, {"Method": "SendKeys",
           "MethodParameters": [{"Name": "sendKeysString", "Value": "a"}]}])",
       "sp.reason.method", "SendKeys"},
      {R"([{"Method": "SendKeys", "MethodParameters": [{"Name": "sendKeysString", "Value": "{ENTER"}]}])",
       "sp.reason.method", "SendKeys"},
      {R"([{"Method": "SendShiftDown"}, {"Method": "SendString",
           "MethodParameters": [{"Name": "str", "Value": "a"}]}])",
       "sp.reason.method", "SendString"},
      {R"([{"Method": "MouseClick", "MethodParameters": [{"Name": "button", "Value": "Left"},
           {"Name": "up", "Value": false}]}])",
       "sp.reason.method", "MouseClick"},
      {R"([{"Method": "MouseClick", "MethodParameters": [{"Name": "button", "Value": "left"}]}])",
       "sp.reason.method", "MouseClick"},
      // A wheel turn the key-sequence player cannot send.
      {R"([{"Method": "MouseWheel", "MethodParameters": [{"Name": "delta", "Value": 2147483648}]}])",
       "sp.reason.method", "MouseWheel"},
      {R"([{"Method": "InvokeObjectMethodByName", "MethodParameters": [
           {"Name": "sourceObject", "Value": "_actionVar.Window"}, {"Name": "methodName", "Value": "Center"},
           {"Name": "objMethodParameters", "Value": []}]}])",
       "sp.reason.method", "InvokeObjectMethodByName"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    // Comparing the whole note checks the argument too, so a right reason that names the wrong
    // step still fails.
    EXPECT_EQ(convert(c.steps), Conversion(NotConvertible{Note{std::string(c.key), c.arg}}));
  }
}

// Text to be typed literally cannot join a key sequence, so the list turns into a Lua function
// with one call per step, in step order.
TEST(ConvertSteps, TypedTextAmongOtherPiecesBecomesAScript) {
  auto conversion =
      convert(R"([{"Method": "SendVKey", "MethodParameters": [{"Name": "virtualKey", "Value": 13}]},
      {"Method": "SendString", "MethodParameters": [{"Name": "str", "Value": "a+\"b\""}]},
      {"Method": "Sleep", "MethodParameters": [{"Name": "milliseconds", "Value": 20}]}])");
  // Key code 13 gives {ENTER}. The typed text is escaped twice, "+" to {+} for the key syntax and
  // then the quotes for Lua, and only that call passes true. The pause becomes tw.sleep(20)
  // instead of {SLEEP 20}. The script is compared as exact text, so indentation and the final line
  // break count.
  EXPECT_EQ(conversion, Conversion(Converted{{},
                                             config::Lua{"function tw_action()\n"
                                                         "  tw.keys(\"{ENTER}\")\n"
                                                         "  tw.keys(\"a{+}\\\"b\\\"\", true)\n"
                                                         "  tw.sleep(20)\n"
                                                         "end\n"}}));
}

}  // namespace
}  // namespace tw::strokesplus
