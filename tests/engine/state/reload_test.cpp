#include "engine/state/reload.h"

#include <chrono>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/store/store.h"
#include "engine/support/engine_rig.h"
#include "support/temp_dir.h"

namespace tw::engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::VariantWith;
using namespace std::chrono_literals;
using testing::binding_with;
using testing::config_with;
using testing::EngineRig;
using testing::press_mouse;

class ReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write(config_with({}), base_time);
    ASSERT_TRUE(rig.build(config_with({}), path));
  }

  // Writes `config` with the modification time `time` (file systems may keep
  // coarse times, so every write sets its own).
  void write(const config::Config& config, fs::file_time_type time) {
    tw::testing::write_bytes(path, store::config_to_json(config));
    fs::last_write_time(path, time);
  }

  static config::Config two_bindings() {
    config::Config c = config_with({binding_with({press_mouse(config::MouseButton::kRight)}),
                                    binding_with({press_mouse(config::MouseButton::kMiddle)})});
    config::Scope group;
    group.id = "browsers";
    group.kind = config::ScopeKind::kGroup;
    c.scopes.push_back(group);
    return c;
  }

  tw::testing::TempDir dir;
  fs::path path = dir / "config.json";
  // Whole seconds: Windows sets file times no finer than that.
  fs::file_time_type base_time =
      std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - 1h);
  EngineRig rig;
};

TEST_F(ReloadTest, UnchangedFileDoesNothing) {
  EXPECT_THAT(poll_config_reload(*rig), VariantWith<ReloadIdle>(ReloadIdle{}));
  EngineRig pathless;
  ASSERT_TRUE(pathless.build());
  EXPECT_THAT(poll_config_reload(*pathless), VariantWith<ReloadIdle>(ReloadIdle{}));
}

TEST_F(ReloadTest, ChangedFileIsAppliedWithItsCounts) {
  config::Config next = two_bindings();
  next.settings.pause_hotkey = "#({F8})";
  next.settings.min_stroke_px = 0;
  write(next, base_time + 1s);
  EXPECT_THAT(poll_config_reload(*rig),
              VariantWith<ReloadApplied>(ReloadApplied{"#({F8})", 2, 2, false}));
  EXPECT_EQ(rig->config.scopes.size(), 2u);
  EXPECT_THAT(rig->trigger_buttons,
              ::testing::ElementsAre(config::MouseButton::kRight, config::MouseButton::kMiddle));
  EXPECT_EQ(rig->quantizer.cell, 1.0);

  // The same hot key again is not reported as a change.
  write(next, base_time + 2s);
  EXPECT_THAT(poll_config_reload(*rig),
              VariantWith<ReloadApplied>(ReloadApplied{std::nullopt, 2, 2, false}));
}

TEST_F(ReloadTest, EditDuringACaptureWaitsForItsEnd) {
  rig->capture = Capture{};
  write(two_bindings(), base_time + 1s);
  EXPECT_THAT(poll_config_reload(*rig), VariantWith<ReloadIdle>(ReloadIdle{}));
  EXPECT_TRUE(rig->config.scopes.front().bindings.empty());  // not reconfigured midway
  fs::remove(path);  // already read: the pending one does not need the file
  rig->capture.reset();
  EXPECT_THAT(poll_config_reload(*rig), VariantWith<ReloadIdle>(ReloadIdle{}));  // file gone

  write(two_bindings(), base_time + 1s);  // back with the time already read
  EXPECT_THAT(poll_config_reload(*rig),
              VariantWith<ReloadApplied>(ReloadApplied{std::nullopt, 2, 2, false}));
}

TEST_F(ReloadTest, OwnWriteComesBackMarked) {
  write(two_bindings(), base_time + 1s);
  rig->own_write_time = base_time + 1s;
  EXPECT_THAT(poll_config_reload(*rig),
              VariantWith<ReloadApplied>(ReloadApplied{std::nullopt, 2, 2, true}));
  EXPECT_FALSE(rig->own_write_time);

  // An outside edit after the engine's own save is not marked.
  rig->own_write_time = base_time + 1s;
  write(config_with({}), base_time + 2s);
  EXPECT_THAT(poll_config_reload(*rig),
              VariantWith<ReloadApplied>(ReloadApplied{std::nullopt, 1, 0, false}));
  EXPECT_FALSE(rig->own_write_time);
}

TEST_F(ReloadTest, BrokenFileIsReportedOnceAndTheOldConfigurationStays) {
  const config::Config before = rig->config;
  tw::testing::write_bytes(path, "{\"scopes\": [");
  fs::last_write_time(path, base_time + 1s);
  const ReloadOutcome first = poll_config_reload(*rig);
  ASSERT_TRUE(std::holds_alternative<ReloadFailed>(first));
  EXPECT_THAT(std::get<ReloadFailed>(first).error, HasSubstr("解析 " + path.string() + " 失败: "));
  EXPECT_THAT(poll_config_reload(*rig), VariantWith<ReloadIdle>(ReloadIdle{}));
  EXPECT_EQ(rig->config, before);

  write(two_bindings(), base_time + 2s);  // mended
  EXPECT_THAT(poll_config_reload(*rig),
              VariantWith<ReloadApplied>(ReloadApplied{std::nullopt, 2, 2, false}));
}

TEST_F(ReloadTest, FileMissingAtStartIsReadWhenItAppears) {
  fs::remove(path);
  EngineRig late;
  ASSERT_TRUE(late.build(config_with({}), path));
  EXPECT_THAT(poll_config_reload(*late), VariantWith<ReloadIdle>(ReloadIdle{}));
  write(two_bindings(), base_time);  // even with an old time: never read before
  EXPECT_THAT(poll_config_reload(*late),
              VariantWith<ReloadApplied>(ReloadApplied{std::nullopt, 2, 2, false}));
}

}  // namespace
}  // namespace tw::engine
