#include "platform/ddc/ddc.h"

#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/monitor/monitor.h"
#include "platform/wmi/wmi.h"

namespace tw::platform {
namespace {

// Virtual displays (Wine's, the simulation's by default) answer neither
// DDC/CI nor WMI; where a monitor does, its readings hold together.
TEST(ContractMonitorSettings, ReadingsHoldTogetherWhereTheMonitorAnswersAtAll) {
  contract::Desktop desktop;
  const auto all = monitors();
  ASSERT_FALSE(all.empty());
  if (auto physical = physical_monitors(all.front())) {
    EXPECT_FALSE(physical->empty());
    for (const PhysicalMonitor pm : *physical) {
      for (const DdcSetting setting : {DdcSetting::kBrightness, DdcSetting::kContrast}) {
        if (const auto reading = read_ddc_setting(pm, setting)) {
          EXPECT_LE(reading->minimum, reading->maximum);
        }
      }
    }
    destroy_physical_monitors(*physical);
  }
  if (const auto percent = wmi_brightness(all.front())) {
    EXPECT_LE(*percent, 100u);
  }
  EXPECT_FALSE(physical_monitors(Monitor{0xDEAD0000}).has_value());
  EXPECT_FALSE(wmi_brightness(Monitor{0xDEAD0000}).has_value());
}

}  // namespace
}  // namespace tw::platform
