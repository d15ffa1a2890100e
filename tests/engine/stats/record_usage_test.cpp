#include "engine/stats/record_usage.h"

#include <chrono>

#include <gtest/gtest.h>

#include "core/os/location/locations.h"
#include "core/shell/stats/stats.h"
#include "engine/state/lifecycle.h"
#include "engine/stats/stats_thread.h"
#include "engine/support/engine_rig.h"
#include "support/config_builders.h"
#include "support/temp_dir.h"

namespace tw::engine {
namespace {

using testing::EngineRig;
using tw::testing::read_bytes;
using tw::testing::TempDir;

config::Binding named(std::string id, std::string name) {
  config::Binding b;
  b.id = std::move(id);
  b.name = std::move(name);
  return b;
}

// Fires through a real statistics thread, then ends the engine and reads
// what the thread saved.
TEST(RecordUsage, SendsOneUseCreditedToTheFirstScope) {
  TempDir dir;
  config::Config config;
  config::Scope app;
  app.id = "app-1";
  app.bindings.push_back(named("b1", "first"));
  config::Scope global;
  global.id = "global";
  global.bindings.push_back(named("b1", "again"));
  global.bindings.push_back(named("", "no id"));
  config.scopes = {app, global};

  EngineRig rig;
  ASSERT_TRUE(rig.build(config, dir / "config.json"));
  ASSERT_TRUE(rig->stats_sender.has_value());
  record_usage(*rig, named("b1", "renamed"));
  record_usage(*rig, named("", "no id"));  // never counted
  rig->target = TargetWindow{"Editor", "C:\\Apps\\Editor.exe", 1, 2, false, false};
  record_usage(*rig, named("b1", "renamed"));
  rig.host->local.reset();  // the host has no time: nothing sent
  record_usage(*rig, named("b1", "renamed"));
  rig.engine.reset();
  ASSERT_TRUE(stop_stats(std::chrono::seconds(60)));

  const auto path = location::side_file_path(dir / "config.json", "stats.json");
  auto parsed = stats::parse_stats(read_bytes(path));
  ASSERT_TRUE(parsed.has_value()) << read_bytes(path);
  ASSERT_EQ(parsed->days.size(), 1u);
  const stats::Day& day = parsed->days.at("2025-03-07");
  EXPECT_EQ(day.bindings, (stats::Counts{{"b1", 2}}));
  EXPECT_EQ(day.apps, (stats::Counts{{"C:\\Apps\\Editor.exe", 1}}));  // one use named a program
  EXPECT_EQ(day.hours.at(9), 2u);
  EXPECT_EQ(
      parsed->bindings,
      (std::map<std::string, stats::Seen>{{"b1", stats::Seen{"renamed", std::nullopt, "app-1"}}}));
}

// The credited scope follows the configuration in force; once the thread
// has gone nothing is built, not even the host asked for the time.
TEST(RecordUsage, CreditFollowsAReloadAndStopsWithTheThread) {
  TempDir dir;
  config::Config before;
  before.scopes = {tw::testing::scope("app-1", config::ScopeKind::kApp, {named("b1", "n")})};
  config::Config after = testing::config_with({named("b1", "n")});

  EngineRig rig;
  ASSERT_TRUE(rig.build(before, dir / "config.json"));
  record_usage(*rig, named("b1", "n"));
  apply_config(*rig, after);
  record_usage(*rig, named("b1", "n"));
  ASSERT_TRUE(stop_stats(std::chrono::seconds(60)));
  rig.log->clear();
  record_usage(*rig, named("b1", "n"));
  EXPECT_EQ(rig.log->count("local_time"), 0u);

  const auto path = location::side_file_path(dir / "config.json", "stats.json");
  auto parsed = stats::parse_stats(read_bytes(path));
  ASSERT_TRUE(parsed.has_value()) << read_bytes(path);
  EXPECT_EQ(parsed->days.at("2025-03-07").bindings, (stats::Counts{{"b1", 2}}));
  EXPECT_EQ(parsed->bindings.at("b1").scope, "global");
}

TEST(RecordUsage, SendsNothingWithoutAConfigurationPath) {
  EngineRig rig;
  ASSERT_TRUE(rig.build(testing::config_with({named("b1", "n")})));
  EXPECT_FALSE(rig->stats_sender.has_value());
  record_usage(*rig, named("b1", "n"));  // statistics off: a no-op
}

}  // namespace
}  // namespace tw::engine
