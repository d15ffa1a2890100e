#include "core/shell/cli/run_config.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/store/default_config.h"
#include "support/config_builders.h"
#include "support/expected_matchers.h"
#include "support/failing_file_system.h"
#include "support/temp_dir.h"

namespace tw::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::tw::testing::app_scope;
using ::tw::testing::binding;
using ::tw::testing::FailingFileSystem;
using ::tw::testing::FileOp;
using ::tw::testing::global_scope;
using ::tw::testing::group_scope;
using ::tw::testing::HasCode;
using ::tw::testing::read_bytes;
using ::tw::testing::special_scope;
using ::tw::testing::TempDir;
using ::tw::testing::write_bytes;

std::vector<std::string> scope_ids(const config::Config& config) {
  std::vector<std::string> ids;
  for (const config::Scope& s : config.scopes) ids.push_back(s.id);
  return ids;
}

// Programs "found.exe" and "also.exe" are installed; nothing else is.
bool installed(std::string_view program) {
  return program == "found.exe" || program == "also.exe";
}

TEST(RunConfig, DropsOnlyScopesWhoseProgramsAreMissing) {
  config::Config config;
  config.scopes.push_back(global_scope());
  config.scopes.push_back(app_scope("app-missing-enabled", "gone.exe"));
  config.scopes.push_back(app_scope("app-missing-disabled", "gone.exe"));
  config.scopes.back().disabled = true;
  config.scopes.push_back(app_scope("app-found-disabled", "found.exe"));
  config.scopes.back().disabled = true;
  config.scopes.push_back(testing::scope("app-without-program", config::ScopeKind::kApp));
  config.scopes.back().disabled = true;
  config.scopes.push_back(group_scope("group-one-found", {"gone.exe", "also.exe"}));
  config.scopes.push_back(group_scope("group-none-found", {"gone.exe", "lost.exe"}));
  config.scopes.push_back(group_scope("group-empty", {}));
  config.scopes.push_back(special_scope("special", config::SpecialArea::kDesktop));

  EXPECT_THAT(scope_ids(drop_scopes_of_missing_programs(config, installed)),
              ElementsAre("global", "app-missing-enabled", "app-found-disabled", "group-one-found",
                          "special"));
}

TEST(RunConfig, CountsBindingsOfEveryScope) {
  config::Config config;
  config.scopes.push_back(global_scope({binding("a", {}), binding("b", {})}));
  config.scopes.push_back(app_scope("x", "x.exe", {binding("c", {}, true)}));
  config.scopes.push_back(group_scope("g", {"y.exe"}));
  EXPECT_EQ(binding_count(config), 3u);
  EXPECT_EQ(binding_count(config::Config{}), 0u);
}

class LoadRunConfig : public ::testing::Test {
 protected:
  store::StoreIo io() { return {&fs_, dir_ / "key" / "secret.key", std::chrono::milliseconds(30)}; }
  std::filesystem::path path() const { return dir_ / "config.json"; }

  TempDir dir_;
  FailingFileSystem fs_;
};

TEST_F(LoadRunConfig, AMissingFileIsCreatedFromThePrunedDefaults) {
  const auto loaded = load_run_config(path(), installed, io());
  ASSERT_TRUE(loaded.has_value()) << loaded.error().text();
  EXPECT_EQ(loaded->warning, std::nullopt);
  const config::Config pruned = drop_scopes_of_missing_programs(store::default_config(), installed);
  EXPECT_EQ(loaded->config, pruned);
  // Nothing is installed here, so the built-in groups go.
  EXPECT_LT(pruned.scopes.size(), store::default_config().scopes.size());

  const auto reread = store::read_config(path(), io());
  ASSERT_TRUE(reread.has_value()) << reread.error().text();
  EXPECT_EQ(scope_ids(*reread), scope_ids(pruned));
}

TEST_F(LoadRunConfig, AFailedSaveOfTheDefaultsIsAWarning) {
  fs_.fail_nth(FileOp::kCreate, 1, ENOSPC);
  const auto loaded = load_run_config(path(), installed, io());
  ASSERT_TRUE(loaded.has_value()) << loaded.error().text();
  ASSERT_TRUE(loaded->warning.has_value());
  EXPECT_THAT(*loaded->warning, HasSubstr(std::strerror(ENOSPC)));
  EXPECT_EQ(scope_ids(loaded->config),
            scope_ids(drop_scopes_of_missing_programs(store::default_config(), installed)));
}

TEST_F(LoadRunConfig, AnUnreadableConfigurationRunsTheDefaultsAndStaysOnDisk) {
  struct Case {
    std::string bytes;
    std::string warning_start;
  };
  const Case cases[] = {
      {"{\"scopes\": [\xff]}", "解析 " + path().string() + " 失败: invalid utf-8 sequence"},
      {"{\"scopes\": [", "解析 " + path().string() + " 失败: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning_start);
    write_bytes(path(), c.bytes);
    const auto loaded = load_run_config(path(), installed, io());
    ASSERT_TRUE(loaded.has_value()) << loaded.error().text();
    EXPECT_EQ(loaded->config, store::default_config());
    ASSERT_TRUE(loaded->warning.has_value());
    EXPECT_THAT(*loaded->warning, StartsWith(c.warning_start));
    EXPECT_EQ(read_bytes(path()), c.bytes);
  }
}

TEST_F(LoadRunConfig, OtherReadFailuresAreErrors) {
  write_bytes(path(), "{}");
  fs_.fail_nth(FileOp::kRead, 1, EACCES);
  const auto loaded = load_run_config(path(), installed, io());
  ASSERT_THAT(loaded, HasCode(ErrorCode::kIo));
  EXPECT_EQ(loaded.error().text(), "读取 " + path().string() + " 失败: " + std::strerror(EACCES));
}

TEST_F(LoadRunConfig, AReadableFileIsUsedAsItStands) {
  config::Config config;
  config.scopes.push_back(group_scope("group-none-found", {"gone.exe"}));
  ASSERT_TRUE(store::write_config(path(), config, io()).has_value());
  const auto loaded = load_run_config(path(), installed, io());
  ASSERT_TRUE(loaded.has_value()) << loaded.error().text();
  EXPECT_EQ(loaded->warning, std::nullopt);
  // Pruning belongs to a first start only; a user's own scopes stay.
  EXPECT_THAT(scope_ids(loaded->config), ElementsAre("group-none-found"));
}

}  // namespace
}  // namespace tw::cli
