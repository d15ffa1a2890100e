#include "core/shell/cli/command.h"

#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tw::cli {
namespace {

using Args = std::vector<std::string>;

struct CommandCase {
  Args args;
  Command want;
};

void expect_commands(std::span<const CommandCase> cases) {
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(parse_command(c.args), c.want);
  }
}

TEST(CliCommand, ChoosesTheModeOfTheFirstArgument) {
  const CommandCase cases[] = {
      {{}, RunEngine{}},
      {{"run"}, RunEngine{}},
      {{"run", "--config", "a.json"}, RunEngine{"a.json"}},
      {{"run", "--config"}, RunEngine{""}},
      {{"run", "--config", ""}, RunEngine{""}},
      {{"run", "--config", "a", "x", "--config", "b"}, RunEngine{"b"}},
      {{"run", "stray", "words"}, RunEngine{}},
      {{"--config", "c.json"}, RunEngine{"c.json"}},
      {{"settings"}, OpenSettings{}},
      {{"settings", "--config"}, OpenSettings{}},
      {{"--settings", "my.json"}, OpenSettings{"my.json"}},
      {{"settings", ""}, OpenSettings{""}},
      {{"settings", "-"}, OpenSettings{"-"}},
      {{"settings", "-x"}, OpenSettings{"-x"}},
      {{"autostart"}, Autostart{AutostartAction::kStatus}},
      {{"autostart", "on"}, Autostart{AutostartAction::kOn}},
      {{"autostart", "off", "extra"}, Autostart{AutostartAction::kOff}},
      {{"autostart", "maybe"}, Autostart{AutostartAction::kStatus}},
      {{"autostart", "ON"}, Autostart{AutostartAction::kStatus}},
      {{"diag", "ignored"}, Diagnose{}},
      {{"lua"}, MissingArgument{"cli.lua.usage"}},
      {{"lua", "s.lua", "more"}, RunLua{"s.lua"}},
      {{"-h"}, ShowHelp{}},
      {{"--help"}, ShowHelp{}},
      {{"RUN"}, UnknownCommand{"RUN"}},
      {{"help"}, UnknownCommand{"help"}},
      {{""}, UnknownCommand{""}},
  };
  expect_commands(cases);
}

TEST(CliCommand, SortsImportArgumentsByKind) {
  const CommandCase cases[] = {
      {{"import", "g.json"}, Import{"g.json", {}, {}}},
      {{"import", "a.json", "b.json"}, Import{"b.json", {}, {}}},
      {{"import", "x-prefs.json"}, MissingArgument{"cli.import.missing_arg"}},
      {{"import"}, MissingArgument{"cli.import.missing_arg"}},
      {{"import", "x-prefs.json", "g.json"}, Import{"g.json", "x-prefs.json", {}}},
      // Under ten bytes the name is a gestures file even with the suffix.
      {{"import", "prefs.jso", "prefs.json"}, Import{"prefs.jso", "prefs.json", {}}},
      {{"import", "g.json", "-o"}, Import{"g.json", {}, ""}},
      {{"import", "g.json", "-o", ""}, Import{"g.json", {}, ""}},
      {{"import", "-o", "out.json", "g.json", "-o", "last.json"},
       Import{"g.json", {}, "last.json"}},
      // "-o" takes its value even when the value looks like a file kind.
      {{"import", "-o", "a-prefs.json", "g.json"}, Import{"g.json", {}, "a-prefs.json"}},
      {{"import", ""}, Import{"", {}, {}}},
      {{"import", "-o", "g.json"}, MissingArgument{"cli.import.missing_arg"}},
  };
  expect_commands(cases);
}

TEST(CliCommand, AfterUpdateNeedsTwoUsableProcessIds) {
  const CommandCase cases[] = {
      {{"--after-update"}, DoNothing{}},
      {{"--after-update", "5"}, DoNothing{}},
      {{"--after-update", "5", "x"}, DoNothing{}},
      {{"--after-update", "0", "0"}, AfterUpdate{{0, 0}, RunEngine{}}},
      {{"--after-update", "+5", "7", "--config", "c.json"},
       AfterUpdate{{5, 7}, RunEngine{"c.json"}}},
      {{"--after-update", "4294967296", "1"}, DoNothing{}},
  };
  expect_commands(cases);
}

TEST(CliCommand, ParsesProcessIds) {
  struct Case {
    std::string text;
    std::optional<std::uint32_t> want;
  };
  const Case cases[] = {
      {"0", 0},           {"+5", 5},           {"007", 7},   {"4294967295", 4294967295u},
      {"", {}},           {"+", {}},           {"-", {}},    {"-1", {}},
      {"++5", {}},        {"5 ", {}},          {" 5", {}},   {"1a", {}},
      {"4294967296", {}}, {"99999999999", {}}, {"0x10", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto ids = parse_process_ids(Args{"1", c.text});
    if (c.want) {
      ASSERT_TRUE(ids.has_value());
      EXPECT_EQ(*ids, (std::vector<std::uint32_t>{1, *c.want}));
    } else {
      EXPECT_FALSE(ids.has_value());
    }
  }
}

TEST(CliCommand, AttachesTheConsoleOnlyForOneShotCommands) {
  struct Case {
    Args args;
    bool want;
  };
  const Case cases[] = {
      {{}, false},
      {{"run"}, false},
      {{"--config", "a"}, false},
      {{"settings"}, false},
      {{"--settings"}, false},
      {{"--after-update", "1", "2"}, false},
      {{"diag"}, true},
      {{"import", "g.json"}, true},
      {{"RUN"}, true},
      {{"-h"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(attaches_console(c.args), c.want);
  }
}

}  // namespace
}  // namespace tw::cli
