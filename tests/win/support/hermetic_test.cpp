#include "support/hermetic.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/location/locations.h"
#include "core/os/log/engine_log.h"
#include "platform/bridge/bridge.h"

namespace tw::win::testing {
namespace {

bool inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto rel = path.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

// Two runs of the suite, or a run beside the developer's engine, share
// nothing: every folder the win code reaches is this process's own.
TEST(Hermetic, TheProgramsFoldersAreThisTestProcesssOwn) {
  const auto& root = private_root();
  EXPECT_TRUE(inside(location::config_path(), root)) << location::config_path();
  EXPECT_TRUE(inside(engine_log_path(), root)) << engine_log_path();
  EXPECT_TRUE(inside(location::secret_key_path(), root)) << location::secret_key_path();
  const auto channel = platform::bridge::bridge_folder(location::process_environment());
  EXPECT_TRUE(inside(channel, root)) << channel;
  EXPECT_TRUE(inside(std::filesystem::temp_directory_path(), root));
}

}  // namespace
}  // namespace tw::win::testing
