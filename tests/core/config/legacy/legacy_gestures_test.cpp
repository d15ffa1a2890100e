/*
 * Feeds JSON texts to `parse_legacy_gestures` and checks both the records it builds and the exact
 * wording of its errors. Small builders wrap one command or gesture element in a file that is
 * otherwise valid, and matching extractors parse such a file and take that one value out again,
 * passing a parse error on. Builders and extractors come in two versions, because a union, whose
 * `$type` picks its kind, is read from a held value when it lies inside another union, and there
 * it takes more kinds of tag.
 */
#include "core/config/legacy/legacy_gestures.h"

#include <string>
#include <string_view>
#include <variant>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "support/expected_matchers.h"

namespace tw::legacy {
namespace {

using ::testing::Property;
using ::tw::testing::ErrText;
using ::tw::testing::IsErr;
using ::tw::testing::IsOkAnd;

// Matches the message without its line and column, so a case does not depend on where the error is
// placed. Use `ErrText` where the position matters.
auto ErrMessage(std::string_view message) {
  return IsErr(Property(&json::JsonError::message, std::string(message)));
}

// An intent without a `Command` is refused, so the element builders add this valid one to leave
// the element as the only part that can fail.
constexpr std::string_view kNoCommand = R"({"$type":"Cmd","Code":""})";

// A file whose general target holds one intent around `command`.
std::string with_command(std::string_view command) {
  // The command goes in as raw JSON and may be malformed on purpose. The text before it is 84
  // characters long, and the columns expected by the position test depend on that length.
  return R"({"General":{"Id":"g","Name":"General","Intents":[{"Name":"i","Gesture":[],"Command":)" +
         std::string(command) + "}]}}";
}

// The same command as the entry of a menu, where it is read from a held value.
std::string with_held_command(std::string_view command) {
  // The menu is itself a union, so it is taken in whole before its entries are decoded.
  // `held_command_of` unwraps this nesting again.
  return with_command(R"({"$type":"Menu","Columns":1,"Commands":[{"Name":"m","Command":)" +
                      std::string(command) + "}]}");
}

std::string with_element(std::string_view element) {
  return R"({"General":{"Id":"g","Name":"General","Intents":[{"Name":"i","Gesture":[)" +
         std::string(element) + "],\"Command\":" + std::string(kNoCommand) + "}]}}";
}

// The same element inside the desktop target, where it is read from a held value.
std::string with_held_element(std::string_view element) {
  // The general target is valid and empty here, so an error can come only from the desktop target,
  // whose own `$type` makes it a union around the element.
  return R"({"General":{"Id":"g","Name":"General","Intents":[]},"Specials":[)"
         R"({"$type":"WinDesktopTarget","Id":"d","Name":"Desktop","Intents":[{"Name":"i","Gesture":[)" +
         std::string(element) + "],\"Command\":" + std::string(kNoCommand) + "}]}]}";
}

// Expects a text with at least one intent, as `with_command` builds it; for an empty list `at`
// would throw instead of returning an error.
json::Parsed<LegacyCommand> command_of(const std::string& text) {
  auto file = parse_legacy_gestures(text);
  if (!file) return std::unexpected(file.error());
  return file->general.intents.at(0).command;
}

// Give it only texts of `with_held_command`: if the outer command is not a menu, std::get throws
// std::bad_variant_access.
json::Parsed<LegacyCommand> held_command_of(const std::string& text) {
  auto command = command_of(text);
  if (!command) return command;
  return std::get<Menu>(*command).commands.at(0).command;
}

json::Parsed<LegacyGestureElement> element_of(const std::string& text) {
  auto file = parse_legacy_gestures(text);
  if (!file) return std::unexpected(file.error());
  return file->general.intents.at(0).gesture.at(0);
}

// Looks in the first special target, not in the general one, whose intents `with_held_element`
// leaves empty.
json::Parsed<LegacyGestureElement> held_element_of(const std::string& text) {
  auto file = parse_legacy_gestures(text);
  if (!file) return std::unexpected(file.error());
  return std::get<WinDesktop>(file->specials.at(0)).intents.at(0).gesture.at(0);
}

// For `RunApp` and `SystemFunctionKey`, which keep their members as pairs of name and value
// instead of fixed fields.
LegacyMembers members(std::initializer_list<std::pair<const std::string, json::Value>> list) {
  return LegacyMembers(list);
}

TEST(LegacyGestures, ReadsEveryTargetInOrder) {
  // Mixes the two forms a record may have. `General` and `Groups` name their fields, while `Apps`
  // gives them by position, so "Up", false, true stand for `Name`, `ExecuteOnRecognize` and
  // `DontShowName`, followed by the gesture and the command. `Version`, `Extra` and the lower-case
  // `name` are no fields and are skipped.
  constexpr std::string_view kFile = R"({
    "Version": 3,
    "General": {"Id": "g0", "Name": "General", "Intents": [
      {"Name": "Back", "ExecuteOnRecognize": true, "DontShowName": null,
       "Gesture": [{"$type": "KeyDown", "Key": "MOUSE:1", "Extra": [1]},
                   {"P": [0, 0, -50, 0], "$type": "Stroke"}],
       "Command": {"$type": "SendKeys", "Keys": "!{LEFT}", "Mode": null}}]},
    "Groups": [{"Path": "C:\\a.exe", "Id": "a", "Name": "A", "Intents": []}],
    "Apps": [["C:\\b.exe", "b", "B", [["Up", false, true,
              [["MoveToEdgeCorner", [9]], {"$type": "Scroll", "IsHorizontal": true}],
              {"$type": "RunApp", "Path": "x", "Path": "y.exe", "Args": "-n", "Opt": {"z": 1, "a": 2}}]]]],
    "Specials": [{"$type": "WinDesktopTarget", "Id": "d", "Name": "Desktop", "Intents": []}],
    "name": "skipped"
  })";
  // An optional field is std::nullopt whether it is null, like `Mode`, or absent, like `Secured`.
  // Of the two `Path` members of `RunApp` the last one stays, "y.exe", and the members of `Opt`
  // compare equal although the file has them in another order.
  const LegacyGestures expected{
      .general = {"g0",
                  "General",
                  {LegacyIntent{.name = "Back",
                                .execute_on_recognize = true,
                                .dont_show_name = std::nullopt,
                                .gesture = {KeyDown{"MOUSE:1"}, Stroke{{0, 0, -50, 0}}},
                                .command = SendKeys{"!{LEFT}", std::nullopt, std::nullopt}}}},
      .groups = {{"C:\\a.exe", "a", "A", {}}},
      .apps = {{"C:\\b.exe",
                "b",
                "B",
                {LegacyIntent{
                    .name = "Up",
                    .execute_on_recognize = false,
                    .dont_show_name = true,
                    .gesture = {MoveToEdgeCorner{{9}}, Scroll{true}},
                    .command = RunApp{members({{"Args", "-n"},
                                               {"Opt", json::parse(R"({"a":2,"z":1})").value()},
                                               {"Path", "y.exe"}})}}}}},
      .specials = {WinDesktop{"d", "Desktop", {}}},
  };
  EXPECT_THAT(parse_legacy_gestures(kFile), IsOkAnd(expected));
}

TEST(LegacyGestures, OnlyGeneralIsRequired) {
  // A list that is absent reads as empty, which is not the same as a list given as null: the next
  // test expects that to be refused.
  EXPECT_THAT(
      parse_legacy_gestures(R"({"General":{"Id":"g","Name":"n","Intents":[]}})"),
      IsOkAnd(LegacyGestures{.general = {"g", "n", {}}, .groups = {}, .apps = {}, .specials = {}}));
}

TEST(LegacyGestures, RefusesMalformedRecordsWithOneMessage) {
  struct Case {
    std::string_view text;
    std::string_view message;
  };
  // When several fields are missing, the message names the first in the record's order: with only
  // `Intents` given it is `Id`, not `Name`. For arrays the length is the position of the first
  // field that could not be filled, so the intent `["i",false]` reports 3, not 2, since
  // `DontShowName` may be missing. An entry too many gives "trailing characters", because these
  // records are read straight from the text.
  const Case cases[] = {
      {"{}", "missing field `General`"},
      {"[]", "invalid length 0, expected struct LegacyGestures with 4 elements"},
      {"null", "invalid type: null, expected struct LegacyGestures"},
      {R"({"General":{"Id":"g","Name":"n"}})", "missing field `Intents`"},
      {R"({"General":{"Intents":[]}})", "missing field `Id`"},
      {R"({"General":{"Id":"g","Name":"n","Intents":null}})",
       "invalid type: null, expected a sequence"},
      {R"({"General":["g","n"]})",
       "invalid length 2, expected struct LegacyGeneralTarget with 3 elements"},
      {R"({"General":["g","n",[]],"Groups":null})", "invalid type: null, expected a sequence"},
      {R"({"General":["g","n",[]],"Apps":[],"Apps":[]})", "duplicate field `Apps`"},
      {R"({"General":["g","n",[]],"Apps":[{"Id":"a","Name":"A","Intents":[]}]})",
       "missing field `Path`"},
      {R"({"General":["g","n",[]],"Apps":[{}]})", "missing field `Path`"},
      {R"({"General":["g","n",[]],"Apps":[["p","a"]]})",
       "invalid length 2, expected struct LegacyAppTarget with 4 elements"},
      {R"({"General":["g","n",[{"Name":"i","ExecuteOnRecognize":null}]]})",
       "invalid type: null, expected a boolean"},
      {R"({"General":["g","n",[{"Name":"i","Gesture":[]}]]})", "missing field `Command`"},
      {R"({"General":["g","n",[{"name":"i","Gesture":[],"Command":{"$type":"Cmd","Code":""}}]]})",
       "missing field `Name`"},
      {R"({"General":["g","n",[["i",false]]]})",
       "invalid length 3, expected struct LegacyIntent with 5 elements"},
      {R"({"General":["g","n",[["i",false,null,[],{"$type":"Cmd","Code":""},1]]]})",
       "trailing characters"},
      {R"({"General":["g","n",[]]} x)", "trailing characters"},
      {"   ", "EOF while parsing a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(parse_legacy_gestures(c.text), ErrMessage(c.message));
  }
}

TEST(LegacyGestures, ReadsUnionsInEitherFormWithTheTagAnywhere) {
  struct Case {
    std::string_view text;
    LegacyCommand command;
  };
  // The array form has the tag first and then the fields in order, and an optional field that is
  // not used needs a null in its place: `["SendKeys","^c",null,false]` leaves `Mode` empty and
  // sets `Secured` to false. The object form may leave such a field out. `RunApp` and
  // `SystemFunctionKey` keep the members they are given, but not the tag.
  const Case cases[] = {
      {R"({"Keys":"^c","$type":"SendKeys"})", SendKeys{"^c", std::nullopt, std::nullopt}},
      {R"({"$type":"SendKeys","Keys":"^c","Mode":"Up","Secured":true})",
       SendKeys{"^c", "Up", true}},
      {R"(["SendKeys","^c",null,false])", SendKeys{"^c", std::nullopt, false}},
      {R"(["Cmd","dir"])", Cmd{"dir"}},
      {R"({"$type":"Script","Code":"x = 1"})", Script{"x = 1"}},
      {R"(["WebSearch","default","https://s/?q={0}"])", WebSearch{"default", "https://s/?q={0}"}},
      {R"({"$type":"WindowControl","Command":"WINDOW_CLOSE"})",
       WindowControl{"WINDOW_CLOSE", std::nullopt}},
      {R"({"$type":"RunApp"})", RunApp{}},
      {R"({"$type":"SystemFunctionKey","b":5,"a":"VOLUME_UP"})",
       SystemFunctionKey{members({{"a", "VOLUME_UP"}, {"b", json::Number::u64(5)}})}},
      {R"({"$type":"Menu","Columns":2,"Commands":[["a",["Cmd","x"]]]})",
       Menu{2, {LegacyMenuItem{"a", Cmd{"x"}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(command_of(with_command(c.text)), IsOkAnd(c.command));
  }
  // With the tag last, the kind is known only after the fields have gone by. The corner's number
  // comes from `Value`, and its `Id` is skipped.
  EXPECT_THAT(
      element_of(with_element(R"({"EdgeCorner":{"Value":9,"Id":1},"$type":"MoveToEdgeCorner"})")),
      IsOkAnd(LegacyGestureElement(MoveToEdgeCorner{{9}})));
}

TEST(LegacyGestures, TagNumbersCountOnlyInsideHeldValues) {
  // A number counts the kinds from 0, in the order in which the unknown-variant messages list
  // them: 0 is `KeyDown` among the elements, and 1 is `Cmd` among the commands.
  EXPECT_THAT(held_element_of(with_held_element(R"({"$type":0,"Key":"KEYBOARD:65"})")),
              IsOkAnd(LegacyGestureElement(KeyDown{"KEYBOARD:65"})));
  EXPECT_THAT(held_command_of(with_held_command(R"([1,"dir"])")),
              IsOkAnd(LegacyCommand(Cmd{"dir"})));
  // A held value still takes the tag by name.
  EXPECT_THAT(held_command_of(with_held_command(R"({"$type":"Cmd","Code":"dir"})")),
              IsOkAnd(LegacyCommand(Cmd{"dir"})));

  struct Case {
    // Owns its text, because the builders return temporary strings that a string_view would
    // outlive.
    std::string text;
    std::string_view message;
  };
  // The first two cases use numbers that would be valid in a held value, to show that they are
  // refused outside one. Inside, the four element kinds allow 0 to 3 and the eight command kinds 0
  // to 7, so 4 and 8 are the first numbers out of range. A negative number is refused for its
  // type, not its range.
  const Case cases[] = {
      {with_element(R"({"$type":0,"Key":"KEYBOARD:65"})"),
       "invalid type: integer `0`, expected variant identifier"},
      {with_command(R"({"$type":4,"Columns":1,"Commands":[]})"),
       "invalid type: integer `4`, expected variant identifier"},
      {with_held_element(R"({"$type":4,"Key":"k"})"),
       "invalid value: integer `4`, expected variant index 0 <= i < 4"},
      {with_held_command(R"({"$type":8})"),
       "invalid value: integer `8`, expected variant index 0 <= i < 8"},
      {with_held_command(R"({"$type":-1})"),
       "invalid type: integer `-1`, expected variant identifier"},
      {with_held_command(R"({"$type":true})"),
       "invalid type: boolean `true`, expected variant identifier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(parse_legacy_gestures(c.text), ErrMessage(c.message));
  }
}

TEST(LegacyGestures, RefusesMalformedUnionsWithOneMessage) {
  struct Case {
    std::string text;
    std::string_view message;
  };
  // Lengths leave out the tag: `["SendKeys","^c"]` has length 1 where 3 are expected. The large
  // numbers lie one past their type's limit, 2147483648 being 2^31 for i32 and 4294967296 being
  // 2^32 for u32. A repeated `Key` is an error, unlike a repeated member of `RunApp`. Records
  // inside a union also report an extra entry differently: the desktop intent with six entries
  // gets a length error, where the same intent in the general target gives "trailing characters".
  const Case cases[] = {
      {with_element("null"),
       "invalid type: null, expected internally tagged enum LegacyGestureElement"},
      {with_element("{}"), "missing field `$type`"},
      {with_element("[]"), "missing field `$type`"},
      {with_element(R"({"$type":"KeyDown","$type":"KeyDown","Key":"k"})"),
       "duplicate field `$type`"},
      {with_element(R"({"$type":"keydown","Key":"k"})"),
       "unknown variant `keydown`, expected one of `KeyDown`, `Stroke`, `MoveToEdgeCorner`, "
       "`Scroll`"},
      {with_element(R"({"$type":"KeyDown"})"), "missing field `Key`"},
      {with_element(R"({"$type":"KeyDown","Key":"a","Key":"b"})"), "duplicate field `Key`"},
      {with_element(R"({"$type":"Stroke","P":[2147483648]})"),
       "invalid value: integer `2147483648`, expected i32"},
      {with_element(R"({"$type":"Stroke","P":[1.5]})"),
       "invalid type: floating point `1.5`, expected i32"},
      {with_element(R"({"$type":"MoveToEdgeCorner","EdgeCorner":5})"),
       "invalid type: integer `5`, expected struct LegacyEdgeCorner"},
      {with_element(R"({"$type":"MoveToEdgeCorner","EdgeCorner":{"Id":9}})"),
       "missing field `Value`"},
      {with_element(R"({"$type":"MoveToEdgeCorner","EdgeCorner":{"Value":4294967296}})"),
       "invalid value: integer `4294967296`, expected u32"},
      {with_element(R"(["MoveToEdgeCorner",[]])"),
       "invalid length 0, expected struct LegacyEdgeCorner with 1 element"},
      {with_element(R"({"$type":"Scroll","IsHorizontal":null})"),
       "invalid type: null, expected a boolean"},
      {with_element(R"(["Scroll"])"),
       "invalid length 0, expected struct variant LegacyGestureElement::Scroll with 1 element"},
      {with_command(R"("Cmd")"),
       R"(invalid type: string "Cmd", expected internally tagged enum LegacyCommand)"},
      {with_command(R"({"$type":"cmd","Code":""})"),
       "unknown variant `cmd`, expected one of `SendKeys`, `Cmd`, `Script`, `WebSearch`, `Menu`, "
       "`RunApp`, `WindowControl`, `SystemFunctionKey`"},
      {with_command(R"({"$type":"SendKeys"})"), "missing field `Keys`"},
      {with_command(R"(["SendKeys","^c"])"),
       "invalid length 1, expected struct variant LegacyCommand::SendKeys with 3 elements"},
      {with_command(R"(["SendKeys","^c",null,null,1])"),
       "invalid length 4, expected 3 elements in sequence"},
      {with_command(R"(["WindowControl","WINDOW_CLOSE"])"),
       "invalid length 1, expected struct variant LegacyCommand::WindowControl with 2 elements"},
      {with_command(R"(["RunApp"])"),
       "invalid type: sequence, expected struct variant LegacyCommand::RunApp"},
      {with_command(R"(["SystemFunctionKey","VOLUME_UP"])"),
       "invalid type: sequence, expected struct variant LegacyCommand::SystemFunctionKey"},
      {with_command(R"({"$type":"Menu","Columns":-1,"Commands":[]})"),
       "invalid value: integer `-1`, expected u32"},
      {with_command(R"({"$type":"Menu","Columns":1,"Commands":[{"Name":"m"}]})"),
       "missing field `Command`"},
      {with_command(R"({"$type":"Menu","Columns":1,"Commands":[["m",["Cmd",""],1]]})"),
       "invalid length 3, expected 2 elements in sequence"},
      {R"({"General":["g","n",[]],"Specials":[{"$type":"WinDesktop","Id":"d","Name":"n","Intents":[]}]})",
       "unknown variant `WinDesktop`, expected `WinDesktopTarget`"},
      {R"({"General":["g","n",[]],"Specials":[{"$type":"WinDesktopTarget","Id":"d","Name":"n"}]})",
       "missing field `Intents`"},
      {R"({"General":["g","n",[]],"Specials":[{"$type":"WinDesktopTarget","Id":"d","Name":"n",)"
       R"("Intents":[["i",false,null,[],["Cmd",""],1]]}]})",
       "invalid length 6, expected 5 elements in sequence"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(parse_legacy_gestures(c.text), ErrMessage(c.message));
  }
}

// A union is decoded after its whole value has been read, so its errors point to the closing
// bracket and not to the fault inside. The 84 characters before the first command and the 32 of
// the command itself make column 116.
TEST(LegacyGestures, PlacesAUnionErrorAtTheEndOfTheValueReadWhole) {
  // The command closes at column 116; an error in a menu entry is placed
  // where the whole menu command closes, column 164.
  EXPECT_THAT(parse_legacy_gestures(with_command(R"({"$type":"SendKeys","Mode":"Up"})")),
              ErrText("missing field `Keys` at line 1 column 116"));
  // The menu has 62 characters before its entry's command, 15 in it and 3 after it; these 80 and
  // the 84 before the menu make 164.
  EXPECT_THAT(parse_legacy_gestures(with_held_command(R"({"$type":"Cmd"})")),
              ErrText("missing field `Code` at line 1 column 164"));
  // A record error is placed at the offending byte.
  EXPECT_THAT(parse_legacy_gestures("{\n \"General\": 5}"),
              ErrText("invalid type: integer `5`, expected struct LegacyGeneralTarget at line 2 "
                      "column 13"));
}

TEST(LegacyGestures, SkipsDeepUnknownMembersButLimitsUnionsReadWhole) {
  // The brackets are balanced, so the text is valid JSON and nothing but its depth can cause an
  // error.
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  EXPECT_THAT(
      parse_legacy_gestures(R"({"Deep":)" + deep + R"(,"General":["g","n",[]]})"),
      IsOkAnd(::testing::Field(&LegacyGestures::general, LegacyGeneralTarget{"g", "n", {}})));
  // Far less depth is enough here, because the unknown member lies inside a command. The command
  // is read whole, members it has no use for included, so the recursion limit applies to them as
  // well.
  const std::string nested = std::string(200, '[') + std::string(200, ']');
  EXPECT_THAT(
      parse_legacy_gestures(with_command(R"({"$type":"Cmd","Code":"","Deep":)" + nested + "}")),
      ErrMessage("recursion limit exceeded"));
}

}  // namespace
}  // namespace tw::legacy
