#include "platform/console/console.h"

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"
#include "support/temp_dir.h"

namespace tw::platform {
namespace {

using tw::testing::IsErr;
using tw::testing::IsOk;

TEST(Console, AttachesAreRecordedForTestsToRead) {
  tw::testing::TempDir dir;
  sim::Desktop sim;
  sim.set_simulation_folder(dir.path());
  EXPECT_THAT(attach_parent_console(), IsOk());
  sim.fail_next_code(sim::Api::kAttachConsole, kErrorInvalidHandle);
  EXPECT_THAT(attach_parent_console(), IsErr(SystemError{kErrorInvalidHandle}));
  EXPECT_EQ(sim.logs().console_attaches, 2u);
  const std::string line = std::to_string(::getpid()) + "\n";
  EXPECT_EQ(tw::testing::read_bytes(dir / "console-attach.log"), line + line);
}

}  // namespace
}  // namespace tw::platform
