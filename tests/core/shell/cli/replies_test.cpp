#include "core/shell/cli/replies.h"

#include <gtest/gtest.h>

#include "config/i18n/table_rules.h"
#include "core/config/i18n/active.h"
#include "core/version.h"

namespace tw::cli {
namespace {

class CliReplies : public ::testing::Test {
 protected:
  void SetUp() override { i18n::set_active_language(i18n::Language::kEnUs); }
  void TearDown() override { i18n::set_active_language(i18n::Language::kZhCn); }
};

TEST_F(CliReplies, HelpNamesTheVersionAndEveryMode) {
  const std::string help = help_text();
  EXPECT_TRUE(help.starts_with("Tracewhirl 0.4.8 — global mouse gestures for Windows\n\n")) << help;
  EXPECT_TRUE(help.ends_with("\n"));
  for (const char* usage :
       {"tracewhirl import <gestures.json> [prefs.json] [-o <output>]",
        "tracewhirl [run] [--config <path>]", "tracewhirl autostart on|off|status",
        "tracewhirl settings [config path]", "tracewhirl lua <script.lua>", "tracewhirl diag"}) {
    EXPECT_NE(help.find(usage), std::string::npos) << usage;
  }
}

TEST_F(CliReplies, ImmediateOutcomes) {
  struct Case {
    Command command;
    std::optional<Reply> want;
  };
  const Case cases[] = {
      {ShowHelp{}, Reply{help_text(), "", kExitOk}},
      {UnknownCommand{"RUN"}, Reply{help_text(), "Unknown command: RUN\n", kExitUsage}},
      {MissingArgument{"cli.import.missing_arg"},
       Reply{"", "Missing gestures.json argument\n", kExitUsage}},
      {MissingArgument{"cli.lua.usage"},
       Reply{"", "Usage: tracewhirl lua <script.lua>\n", kExitUsage}},
      {DoNothing{}, Reply{"", "", kExitOk}},
      {RunEngine{}, std::nullopt},
      {Import{"g.json", {}, {}}, std::nullopt},
      {Autostart{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.index());
    EXPECT_EQ(immediate_reply(c.command), c.want);
  }
}

TEST_F(CliReplies, ReadErrorKeepsThePathAsTyped) {
  EXPECT_EQ(read_error_reply("./g.json", "No such file or directory"),
            (Reply{"", "Failed to read ./g.json: No such file or directory\n", kExitFailure}));
}

TEST_F(CliReplies, FollowsTheActiveLanguage) {
  i18n::set_active_language(i18n::Language::kZhCn);
  // No Chinese text yet: the key itself is shown, never an empty line.
  const auto reply = immediate_reply(UnknownCommand{"x"});
  ASSERT_TRUE(reply.has_value());
  EXPECT_FALSE(reply->err.empty());
  EXPECT_NE(reply->err, "Unknown command: x\n");
}

TEST_F(CliReplies, EveryCompleteLanguageFillsTheVersionIntoTheHelp) {
  for (const std::string& code : i18n::table_rules::complete_codes()) {
    SCOPED_TRACE(code);
    const auto lang = i18n::table_rules::language_from_code(code);
    ASSERT_TRUE(lang);
    i18n::set_active_language(*lang);
    const std::string help = help_text();
    EXPECT_TRUE(help.starts_with("Tracewhirl " + std::string(kProgramVersion) + " — ")) << help;
    EXPECT_EQ(help.find("{version}"), std::string::npos);
    EXPECT_NE(help.find("tracewhirl lua <script.lua>"), std::string::npos);
  }
}

}  // namespace
}  // namespace tw::cli
