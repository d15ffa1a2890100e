#include "engine/notice/display_change.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/support/engine_rig.h"
#include "support/log_capture.h"

namespace tw::engine {
namespace {

using ::testing::ElementsAre;
using testing::EngineRig;

TEST(DisplayChange, RebuildsTheOverlayAndRereadsTheMonitors) {
  EngineRig rig;
  ASSERT_TRUE(rig.build());
  rig->capture = Capture{};
  rig->label_text = "x";
  rig->edge_dwell = EdgeDwell{};
  rig->edge_latch = true;
  rig.host->monitors = {{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};
  rig.log->clear();

  tw::testing::LogCapture cap;
  handle_display_change(*rig);
  EXPECT_EQ(cap.take(), "[tracewhirl] 显示器布局变化，重建覆盖层\n");
  EXPECT_THAT(
      rig.log->calls(),
      ElementsAre("overlay1.clear_trail()", "overlay1.hide_label()", "create_overlay(#00C2FFE0,2)",
                  "overlay2.set_label_font_size(24)", "overlay1.destroyed()", "monitor_rects()"));
  EXPECT_FALSE(rig->capture);
  EXPECT_FALSE(rig->label_text);
  EXPECT_EQ(rig->monitors, rig.host->monitors);
  EXPECT_FALSE(rig->edge_dwell);
  EXPECT_FALSE(rig->edge_latch);
}

TEST(DisplayChange, KeepsTheOldOverlayWhenNoNewOneCanBeMade) {
  EngineRig rig;
  ASSERT_TRUE(rig.build());
  rig.host->overlay_fails = true;
  rig.host->monitors.clear();
  rig.host->overlay_bounds = {0, 0, 800, 600};  // only a new overlay would have these
  rig.log->clear();
  tw::testing::LogCapture cap;
  handle_display_change(*rig);
  cap.take();
  EXPECT_EQ(rig.log->count("overlay1.destroyed"), 0u);
  // No monitors: the one rectangle is the (old) overlay's bounds.
  EXPECT_THAT(rig->monitors, ElementsAre(zones::Rect{0, 0, 1920, 1080}));
}

TEST(DisplayChange, HidesThePanelOnlyWhenOneWasOpen) {
  EngineRig rig;
  ASSERT_TRUE(rig.build());
  tw::testing::LogCapture cap;
  handle_display_change(*rig);
  EXPECT_EQ(rig.log->count("hide_panel()"), 0u);
  rig->panel = OpenPanel{};
  handle_display_change(*rig);
  cap.take();
  EXPECT_EQ(rig.log->count("hide_panel()"), 1u);
  EXPECT_FALSE(rig->panel);
}

}  // namespace
}  // namespace tw::engine
