#include "platform/sim_folder/sim_folder.h"

#include <stdlib.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/location/locations.h"
#include "platform/sim/desktop.h"
#include "support/temp_dir.h"

namespace tw::platform {
namespace {

namespace fs = std::filesystem;

// Sets TRACEWHIRL_SIM_DIR for one test.
class SimDirVariable {
 public:
  explicit SimDirVariable(const fs::path& dir) { ::setenv("TRACEWHIRL_SIM_DIR", dir.c_str(), 1); }
  ~SimDirVariable() { ::unsetenv("TRACEWHIRL_SIM_DIR"); }
  SimDirVariable(const SimDirVariable&) = delete;
  SimDirVariable& operator=(const SimDirVariable&) = delete;
};

// A test desktop never shares the folder of a running program, nor one of
// another test, even when the environment names one.
TEST(SimulationFolder, ATestDesktopKeepsItsFilesInAPrivateFolder) {
  const tw::testing::TempDir session;
  const SimDirVariable named(session.path());
  fs::path first;
  {
    sim::Desktop sim;
    first = simulation_folder();
    EXPECT_TRUE(fs::is_directory(first));
    EXPECT_EQ(explicit_simulation_folder(), first);
    EXPECT_NE(first, session.path());
    EXPECT_NE(first, location::config_path().parent_path());
    tw::testing::write_bytes(first / "registry.json", "{}");
  }
  EXPECT_FALSE(fs::exists(first));
  sim::Desktop sim;
  EXPECT_NE(simulation_folder(), first);
  sim.set_simulation_folder(session / "named");
  EXPECT_EQ(simulation_folder(), session / "named");
}

TEST(SimulationFolder, AProgramsDesktopUsesTheSessionOrTheConfigFolder) {
  sim::Desktop sim;
  sim.use_process_folder();
  EXPECT_EQ(simulation_folder(), location::config_path().parent_path());
  // Records meant for tests stay out of the user's folder.
  EXPECT_EQ(explicit_simulation_folder(), std::nullopt);
  const tw::testing::TempDir session;
  const SimDirVariable named(session.path());
  EXPECT_EQ(simulation_folder(), session.path());
  EXPECT_EQ(explicit_simulation_folder(), session.path());
}

}  // namespace
}  // namespace tw::platform
