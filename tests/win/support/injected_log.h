// The simulated desktop's injected-input log as short texts, for win tests:
// "11↓"/"54↑" for keys, "u0061↓" for a typed UTF-16 unit, "RIGHTDOWN", "RIGHTUP", "WHEEL(-120)" and
// "MOUSE(flags,mouseData)" for the mouse. Every record must carry the
// program's marker and no pointer move.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"
#include "win/hooks/hook_event.h"

namespace tw::win::testing {

inline std::vector<std::string> sent(const platform::sim::Desktop& sim) {
  namespace p = platform;
  std::vector<std::string> out;
  for (const auto& r : sim.logs().injected) {
    if (const auto* k = std::get_if<p::KeyInput>(&r.input)) {
      EXPECT_EQ(k->extra_info, kInjectedMarker);
      const char* dir = (k->flags & p::kKeyEventKeyUp) ? "↑" : "↓";
      if (k->flags & p::kKeyEventUnicode) {
        EXPECT_EQ(k->vk, 0);
        out.push_back(fmt::format("u{:04X}{}", k->scan, dir));
      } else {
        out.push_back(fmt::format("{:X}{}", k->vk, dir));
      }
    } else {
      const auto& m = std::get<p::MouseInput>(r.input);
      EXPECT_EQ(m.extra_info, kInjectedMarker);
      EXPECT_EQ(m.dx, 0);
      EXPECT_EQ(m.dy, 0);
      if (m.flags == p::kMouseEventRightDown)
        out.push_back("RIGHTDOWN");
      else if (m.flags == p::kMouseEventRightUp)
        out.push_back("RIGHTUP");
      else if (m.flags == p::kMouseEventWheel)
        out.push_back(fmt::format("WHEEL({})", m.mouse_data));
      else
        out.push_back(fmt::format("MOUSE({:X},{})", m.flags, m.mouse_data));
    }
  }
  return out;
}

}  // namespace tw::win::testing
