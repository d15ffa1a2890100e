#include "core/os/location/locations.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/fake_env.h"

namespace tw::location {
namespace {

using ::tw::testing::fake_env;
TEST(Locations, ConfigPathFollowsLayoutThenAppDataThenHome) {
  const PortablePaths portable{"/exe/data", std::nullopt};
  struct Case {
    std::optional<PortablePaths> layout;
    std::map<std::string, std::string> env;
    const char* want;
  };
  const Case cases[] = {
      {portable, {{"APPDATA", "/ad"}}, "/exe/data/config.json"},
      {std::nullopt, {{"APPDATA", "/ad"}, {"HOME", "/h"}}, "/ad/tracewhirl/config.json"},
      {std::nullopt, {{"APPDATA", ""}, {"HOME", "/h"}}, "tracewhirl/config.json"},
      {std::nullopt, {{"HOME", "/h"}}, "/h/.config/tracewhirl/config.json"},
      {std::nullopt, {}, "./tracewhirl/config.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(config_path_for(c.layout, fake_env(c.env)).generic_string(), c.want);
  }
}

TEST(Locations, SideFilesGoToTheLocalFolderElseBesideConfig) {
  const std::filesystem::path config = "/exe/data/config.json";
  EXPECT_EQ(side_file_path_for(std::nullopt, config, "stats.json"), "/exe/data/stats.json");
  EXPECT_EQ(side_file_path_for(PortablePaths{"/exe/data", std::nullopt}, config, "stats.json"),
            "/exe/data/stats.json");
  EXPECT_EQ(side_file_path_for(PortablePaths{"/exe/data", "/loc"}, config, "tracewhirl.log"),
            "/loc/tracewhirl.log");
}

TEST(Locations, SecretKeyIsBesideConfigInPortableModeElseInTheDataHome) {
  EXPECT_EQ(secret_key_path_for(PortablePaths{"/exe/data", "/loc"}, fake_env({{"HOME", "/h"}})),
            "/exe/data/secret.key");
  EXPECT_EQ(secret_key_path_for(std::nullopt, fake_env({{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}})),
            "/x/tracewhirl/secret.key");
  EXPECT_EQ(secret_key_path_for(std::nullopt, fake_env({{"XDG_DATA_HOME", ""}, {"HOME", "/h"}})),
            "/h/.local/share/tracewhirl/secret.key");
  EXPECT_EQ(secret_key_path_for(std::nullopt, fake_env({})), "./tracewhirl/secret.key");
}

TEST(Locations, ProcessPathsAreFixed) {
  EXPECT_EQ(&config_path(), &config_path());
  EXPECT_EQ(config_path().filename(), "config.json");
  EXPECT_EQ(side_file_path(config_path(), "stats.json").filename(), "stats.json");
}

}  // namespace
}  // namespace tw::location
