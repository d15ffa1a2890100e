// The command line of the built executable, run as a person would from a shell.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program_run.h"

namespace tw::e2e {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr std::string_view kHelpStart = "Tracewhirl 0.4.8 — global mouse gestures for Windows\n";

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Cli, HelpGoesToStdout) {
  const TempHome home;
  for (const char* word : {"-h", "--help"}) {
    SCOPED_TRACE(word);
    const ProgramRun run = run_program({word}, home);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.out, StartsWith(std::string(kHelpStart)));
    EXPECT_THAT(run.err, IsEmpty());
  }
}

TEST(Cli, UnknownCommandReportsItAndShowsHelp) {
  const TempHome home;
  for (const char* word : {"RUN", "help", "Diag"}) {
    SCOPED_TRACE(word);
    const ProgramRun run = run_program({word}, home);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, std::string("Unknown command: ") + word + "\n");
    EXPECT_THAT(run.out, StartsWith(std::string(kHelpStart)));
  }
}

TEST(Cli, UsageErrorsExitTwo) {
  const TempHome home;
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"import", "x-prefs.json"}, "Missing gestures.json argument\n"},
      {{"import"}, "Missing gestures.json argument\n"},
      {{"lua"}, "Usage: tracewhirl lua <script.lua>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ProgramRun run = run_program(c.args, home);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_THAT(run.out, IsEmpty());
  }
}

TEST(Cli, AfterUpdateWithoutTwoUsableIdsDoesNothing) {
  const TempHome home;
  const std::vector<std::vector<std::string>> cases = {
      {"--after-update"},           {"--after-update", "5"},
      {"--after-update", "5", "x"}, {"--after-update", "", "1"},
      {"--after-update", "-", "1"}, {"--after-update", "1", "4294967296"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ProgramRun run = run_program(args, home);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_THAT(run.err, IsEmpty());
  }
}

TEST(Cli, UnreadableInputFileFailsWithItsPath) {
  const TempHome home;
  write_file(home.path() / "bad.json", "\xff\xfe");
  struct Case {
    std::vector<std::string> args;
    std::string err_start;
  };
  const Case cases[] = {
      {{"import", "missing.json"}, "Failed to read missing.json: No such file or directory"},
      {{"import", "bad.json"}, "Failed to read bad.json: invalid utf-8 sequence"},
      {{"lua", "./none.lua"}, "Failed to read ./none.lua: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ProgramRun run = run_program(c.args, home);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_THAT(run.err, StartsWith(c.err_start));
    EXPECT_THAT(run.err, EndsWith("\n"));
  }
}

// Modes whose subsystem this build lacks must fail visibly, never pass for done.
TEST(Cli, MissingSubsystemsFailExplicitly) {
  const TempHome home;
  write_file(home.path() / "g.json", "{}");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"run"},
      {"--after-update", "0", "0"},
      {"settings"},
      {"autostart", "maybe"},
      {"diag"},
      {"import", "g.json"},
      {"lua", "g.json"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ProgramRun run = run_program(args, home);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_THAT(run.err, HasSubstr("not available in this build"));
  }
}

}  // namespace
}  // namespace tw::e2e
