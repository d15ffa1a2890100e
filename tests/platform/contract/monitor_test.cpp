// Monitors, their work areas and DPI, on the simulation and on the system.
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/monitor/monitor.h"
#include "platform/window/window.h"

namespace tw::platform {
namespace {

bool inside(const RectI& inner, const RectI& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST(MonitorContract, OnePrimaryMonitorHoldsItsWorkAreaAndTheVirtualScreenHoldsThemAll) {
  contract::Desktop desktop;
  const auto list = monitors();
  ASSERT_FALSE(list.empty());
  std::optional<Monitor> primary;
  RectI bounds{};
  for (const Monitor m : list) {
    const auto info = monitor_info(m);
    ASSERT_TRUE(info.has_value());
    EXPECT_GT(info->rect.width(), 0);
    EXPECT_GT(info->rect.height(), 0);
    EXPECT_TRUE(inside(info->work, info->rect));
    EXPECT_GE(info->dpi, 96u);
    EXPECT_TRUE(info->device.starts_with("\\\\.\\")) << info->device;
    if (info->primary) {
      EXPECT_FALSE(primary.has_value()) << "two primary monitors";
      primary = m;
      // The primary monitor's top-left is the origin of the screen.
      EXPECT_EQ(info->rect.left, 0);
      EXPECT_EQ(info->rect.top, 0);
    }
    bounds = bounds.width() == 0 ? info->rect
                                 : RectI{std::min(bounds.left, info->rect.left),
                                         std::min(bounds.top, info->rect.top),
                                         std::max(bounds.right, info->rect.right),
                                         std::max(bounds.bottom, info->rect.bottom)};
  }
  ASSERT_TRUE(primary.has_value());
  EXPECT_EQ(virtual_screen(), bounds);

  EXPECT_EQ(monitor_from_point({10, 10}), *primary);
  // Far outside every monitor: the nearest one, never none.
  const Monitor far = monitor_from_point({bounds.right + 100000, bounds.bottom + 100000});
  EXPECT_TRUE(std::ranges::find(list, far) != list.end());

  auto w = create_window({.class_name = "TwContractMonitor",
                          .style = kWsPopup,
                          .ex_style = kWsExToolWindow,
                          .rect = {20, 20, 220, 120},
                          .proc = default_window_proc});
  ASSERT_TRUE(w.has_value());
  EXPECT_EQ(monitor_from_window(*w), *primary);
  destroy_window(*w);
}

TEST(MonitorContract, TheEnumerationListsTheMonitorsAndAThreadSwitchesItsDpiContextAndBack) {
  contract::Desktop desktop;
  const auto listed = enumerate_monitors();
  ASSERT_TRUE(listed.has_value());
  EXPECT_EQ(*listed, monitors());
  // Per-monitor aware, version 1: both backends have it.
  const auto previous = set_thread_dpi_context(DpiContext{-3});
  ASSERT_TRUE(previous.has_value());
  EXPECT_TRUE(set_thread_dpi_context(DpiContext{-1}).has_value());
  // Version 2 is the system's since Windows 10 1703 (Wine 8 refuses it);
  // refused, it changes nothing.
  if (set_thread_dpi_context(kDpiPerMonitorV2)) {
    EXPECT_TRUE(set_thread_dpi_context(DpiContext{-1}).has_value());
  }
  EXPECT_TRUE(set_thread_dpi_context(*previous).has_value());
}

TEST(MonitorContract, AHandleThatIsNoMonitorHasNoInformation) {
  contract::Desktop desktop;
  // Neither backend hands out these; a removed monitor's handle is the same.
  EXPECT_FALSE(monitor_info(Monitor{}).has_value());
  EXPECT_FALSE(monitor_info(Monitor{0xDEAD0000}).has_value());
}

}  // namespace
}  // namespace tw::platform
