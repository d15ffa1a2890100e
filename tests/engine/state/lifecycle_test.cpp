#include "engine/state/lifecycle.h"

#include <chrono>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "engine/state/label.h"
#include "engine/support/engine_rig.h"
#include "support/temp_dir.h"

namespace tw::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;
using config::MouseButton;
using testing::binding_with;
using testing::config_with;
using testing::EngineRig;
using testing::press_key;
using testing::press_mouse;

TEST(NewEngine, MakesTheOverlayFirstThenStylesIt) {
  config::Config config;
  config.settings.trail.color_normal = "#112233";
  config.settings.trail.width = 3.5;
  config.settings.label.font_size = 30;
  i18n::set_active_language(i18n::Language::kEnUs);  // as "auto" with en-US chooses
  EngineRig rig;
  ASSERT_TRUE(rig.build(config));
  EXPECT_THAT(rig.log->calls(),
              ElementsAre("create_overlay(#112233,3.5)", "monitor_rects()", "ui_languages()",
                          "overlay1.set_trail_color(#112233)", "overlay1.set_trail_width(3.5)",
                          "overlay1.set_label_font_size(30)"));
  EXPECT_EQ(rig->monitors, rig.host->monitors);
  EXPECT_EQ(rig->config, config);
  EXPECT_EQ(rig->points.capacity(), kPointCapacity);
  EXPECT_FALSE(rig->capture);
  EXPECT_FALSE(rig->stats_sender);  // statistics are not started yet
}

TEST(NewEngine, NoOverlayMeansNoEngine) {
  EngineRig rig;
  EXPECT_FALSE(rig.build({}, std::nullopt, [](testing::FakeHost& h) { h.overlay_fails = true; }));
  EXPECT_THAT(rig.log->calls(), ElementsAre("create_overlay(#00C2FFE0,2)"));
}

TEST(NewEngine, WithoutMonitorsTheOverlayBoundsStandIn) {
  EngineRig rig;
  ASSERT_TRUE(rig.build({}, std::nullopt, [](testing::FakeHost& h) {
    h.monitors.clear();
    h.overlay_bounds = {-1280, -200, 3200, 1280};
  }));
  EXPECT_THAT(rig->monitors, ElementsAre(zones::Rect{-1280, -200, 3200, 1280}));
}

TEST(NewEngine, ShapeSampleSwitchIsOnOnlyForOne) {
  for (const auto& [value, on] : {std::pair{"1", true}, {"true", false}, {"01", false}}) {
    SCOPED_TRACE(value);
    EngineRig rig;
    ASSERT_TRUE(rig.build({}, std::nullopt, {}, {{"TRACEWHIRL_SHAPE_SAMPLES", value}}));
    EXPECT_EQ(rig->shape_samples, on);
  }
  EngineRig unset;
  ASSERT_TRUE(unset.build());
  EXPECT_FALSE(unset->shape_samples);
}

TEST(NewEngine, WatchesTheConfigurationFileTime) {
  tw::testing::TempDir dir;
  const auto path = dir / "config.json";
  tw::testing::write_bytes(path, "{}");

  EngineRig none;
  ASSERT_TRUE(none.build());
  EXPECT_EQ(none->config_watch.state, ConfigWatch::State::kNoFile);

  EngineRig known;
  ASSERT_TRUE(known.build({}, path));
  EXPECT_EQ(known->config_watch.state, ConfigWatch::State::kTimeKnown);
  EXPECT_EQ(known->config_watch.time, std::filesystem::last_write_time(path));
  EXPECT_EQ(known->config_path, path);

  EngineRig missing;
  ASSERT_TRUE(missing.build({}, dir / "absent.json"));
  EXPECT_EQ(missing->config_watch.state, ConfigWatch::State::kTimeNotRead);
}

TEST(ApplyConfig, QuantiserCellIsTheStrokeMinimumButAtLeastOne) {
  for (const auto& [px, cell] : {std::pair{0u, 1.0}, {1u, 1.0}, {45u, 45.0}}) {
    SCOPED_TRACE(px);
    EngineRig rig;
    ASSERT_TRUE(rig.build());
    rig->quantizer.steps.push_back({1, 0});
    rig->quantizer.anchor = {5, 5};
    config::Config config;
    config.settings.min_stroke_px = px;
    apply_config(*rig, config);
    EXPECT_EQ(rig->quantizer.cell, cell);
    EXPECT_THAT(rig->quantizer.steps, IsEmpty());
    EXPECT_EQ(rig->quantizer.anchor.x, 0);
    EXPECT_EQ(rig->quantizer.anchor.y, 0);
  }
}

TEST(ApplyConfig, DerivesTriggersAndLeftChords) {
  EngineRig rig;
  ASSERT_TRUE(rig.build());
  rig->left_chord = LeftChord{};
  apply_config(*rig, config_with({binding_with({press_mouse(MouseButton::kRight)}),
                                  binding_with({config::EdgeStep{4}}),
                                  binding_with({press_mouse(MouseButton::kLeft), press_key(82)})}));
  EXPECT_THAT(rig->trigger_buttons, ElementsAre(MouseButton::kRight));
  EXPECT_THAT(rig->trigger_edges, ElementsAre(4));
  EXPECT_TRUE(rig->uses_left_chords);
  EXPECT_TRUE(rig->left_chord);  // kept while chords are in use

  // Only a disabled binding has a chord: none in use, the armed one is dropped.
  apply_config(*rig, config_with({binding_with({press_mouse(MouseButton::kLeft), press_key(82)},
                                               /*disabled=*/true)}));
  EXPECT_FALSE(rig->uses_left_chords);
  EXPECT_FALSE(rig->left_chord);
}

TEST(ApplyConfig, FollowsTheLanguageAndRefreshesTheTrayOnChange) {
  EngineRig rig;
  ASSERT_TRUE(rig.build());  // "auto" with en-US
  ASSERT_EQ(i18n::active_language(), i18n::Language::kEnUs);
  rig.log->clear();

  config::Config german;
  german.settings.language = "de-DE";
  apply_config(*rig, german);
  EXPECT_EQ(i18n::active_language(), i18n::Language::kDeDe);
  EXPECT_EQ(rig.log->count("refresh_tray_icon()"), 1u);

  apply_config(*rig, german);  // unchanged: no refresh
  EXPECT_EQ(rig.log->count("refresh_tray_icon()"), 1u);
}

TEST(ApplyConfig, ClosesAnOpenPanelOnly) {
  EngineRig rig;
  ASSERT_TRUE(rig.build());
  apply_config(*rig, {});
  EXPECT_EQ(rig.log->count("hide_panel()"), 0u);
  rig->panel = OpenPanel{};
  apply_config(*rig, {});
  EXPECT_EQ(rig.log->count("hide_panel()"), 1u);
  EXPECT_FALSE(rig->panel);
}

TEST(ResetAndCancel, DropTheCaptureEachInItsOwnWay) {
  EngineRig rig;
  ASSERT_TRUE(rig.build());
  auto arm = [&] {
    rig->capture = Capture{};
    rig->target = TargetWindow{"Notepad", "C:/x/notepad.exe", 7, 9};
    rig->label_anchor = {50, 60};
    show_label_text(*rig, "↑", "#FFFFFF", 600ms);
    rig->edge_dwell = EdgeDwell{};
    rig.log->clear();
  };

  arm();
  reset(*rig);
  EXPECT_THAT(rig.log->calls(), ElementsAre("overlay1.clear_trail()", "overlay1.hide_label()"));
  EXPECT_FALSE(rig->capture);
  EXPECT_FALSE(rig->label_text);
  EXPECT_FALSE(rig->target);

  arm();
  cancel_capture(*rig);
  EXPECT_THAT(rig.log->calls(),
              ElementsAre("overlay1.clear_trail()", "overlay1.show_label(↑,50,60,#FFFFFFE6)"));
  EXPECT_FALSE(rig->capture);
  EXPECT_FALSE(rig->target);
  EXPECT_EQ(rig->label_text, "↑");
  EXPECT_TRUE(rig->edge_latch);
  EXPECT_FALSE(rig->edge_dwell);

  arm();
  show_label_text(*rig, "held", "#FFFFFF", std::nullopt);  // no deadline: not shown again
  rig.log->clear();
  cancel_capture(*rig);
  EXPECT_THAT(rig.log->calls(), ElementsAre("overlay1.clear_trail()"));
}

}  // namespace
}  // namespace tw::engine
