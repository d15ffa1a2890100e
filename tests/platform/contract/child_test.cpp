#include "platform/child/child.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/contract_system.h"

#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using namespace std::chrono_literals;
using tw::testing::HasCode;

constexpr const char* kActVariable = "TW_CONTRACT_CHILD_ACT";

// What this program does when a case below starts it as the child.
TEST(ContractChildProgram, Acts) {
  // The system's environment, not the simulated desktop's.
  const char* found = std::getenv(kActVariable);
  if (found == nullptr) GTEST_SKIP() << "runs as a child of the ContractChild cases";
  const std::string act = found;
  if (act == "exit7") std::_Exit(7);
  if (act == "print") {
    const char* word = std::getenv("TW_CONTRACT_CHILD_WORD");
    // Bracketed: Windows writes a text stream's line ends as CR LF.
    std::printf("\nword=[%s]\n", word == nullptr ? "" : word);
    std::fflush(stdout);
    std::_Exit(0);
  }
  if (act == "linger") std::this_thread::sleep_for(60s);
  std::_Exit(3);
}

ChildStart acting(std::string act, bool capture = false) {
  return {.argv = {contract::test_program_path(), "--gtest_filter=ContractChildProgram.Acts"},
          .env = {{kActVariable, std::move(act)}},
          .capture_output = capture};
}

TEST(ContractChild, GivesTheExitCodeOfAChildThatEnds) {
  auto child = spawn_child(acting("exit7"));
  ASSERT_TRUE(child.has_value()) << child.error().text();
  EXPECT_NE((*child)->pid(), 0u);
  EXPECT_EQ((*child)->wait_exit(60s), ChildExit{7});
  // Asked again, and ended again: the same answer, nothing signalled.
  (*child)->end();
  EXPECT_EQ((*child)->wait_exit(0ms), ChildExit{7});
}

TEST(ContractChild, TakesTheOutputOfAChildRunWithTheAddedVariables) {
  ChildStart start = acting("print", true);
  start.env.emplace_back("TW_CONTRACT_CHILD_WORD", "a b \"c\"");
  auto child = spawn_child(start);
  ASSERT_TRUE(child.has_value()) << child.error().text();
  EXPECT_THAT((*child)->read_output(), ::testing::HasSubstr("word=[a b \"c\"]"));
  EXPECT_EQ((*child)->wait_exit(60s), ChildExit{0});
  EXPECT_EQ((*child)->read_output(), "");
}

TEST(ContractChild, EndsARunningChild) {
  auto child = spawn_child(acting("linger"));
  ASSERT_TRUE(child.has_value()) << child.error().text();
  EXPECT_EQ((*child)->wait_exit(50ms), std::nullopt);
  (*child)->end();
  const auto ended = (*child)->wait_exit(60s);
  ASSERT_TRUE(ended.has_value());
  EXPECT_NE(ended->code, 0);
}

TEST(ContractChild, RefusesAMissingProgramAndAnEmptyArgv) {
  EXPECT_THAT(spawn_child({.argv = {"tracewhirl-contract-no-such-program"}}),
              HasCode(ErrorCode::kNotFound));
  EXPECT_THAT(spawn_child({}), HasCode(ErrorCode::kInvalidArgument));
}

}  // namespace
}  // namespace tw::platform
