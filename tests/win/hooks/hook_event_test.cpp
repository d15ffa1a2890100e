/*
 * Checks how raw hook messages become engine events, and how events and verdicts are written as
 * text. A message that maps to no event is written as pass by the helper.
 */
#include "win/hooks/hook_event.h"

#include <gtest/gtest.h>

namespace tw::win {
namespace {

namespace p = platform;

std::string mapped(std::uint32_t message, std::uint32_t high) {
  // The wheel turn and the X button number travel in the high 16 bits of mouse_data, as Windows
  // delivers them.
  const p::MouseHookData data{.pt = {640, 360}, .mouse_data = high << 16};
  const auto event = mouse_event(message, data);
  return event ? event_text(*event) : "pass";
}

TEST(HookEvent, MouseMessagesMapToEngineEvents) {
  struct Case {
    std::uint32_t message;
    std::uint32_t high;
    std::string expected;
  };
  // The wheel value is read as a signed 16 bit number, reduced to its sign and turned round: 240
  // gives -1, and 0x10000 - 120 = 0xFF88, which is -120, gives 1.
  const Case cases[] = {
      {p::kWmMouseMove, 0, "MouseMove { x: 640, y: 360 }"},
      {p::kWmRButtonDown, 0, "MouseDown { btn: Right, x: 640, y: 360 }"},
      {p::kWmLButtonUp, 0, "MouseUp { btn: Left, x: 640, y: 360 }"},
      {p::kWmMButtonDown, 0, "MouseDown { btn: Middle, x: 640, y: 360 }"},
      {p::kWmXButtonDown, 1, "MouseDown { btn: X1, x: 640, y: 360 }"},
      {p::kWmXButtonDown, 2, "MouseDown { btn: X2, x: 640, y: 360 }"},
      {p::kWmXButtonUp, 3, "MouseUp { btn: X2, x: 640, y: 360 }"},
      {p::kWmMouseWheel, 240, "Wheel(-1)"},
      {p::kWmMouseWheel, 0x10000 - 120, "Wheel(1)"},
      {p::kWmMouseWheel, 0, "pass"},  // a zero turn is no step
      {p::kWmLButtonDblClk, 0, "pass"},
      {p::kWmRButtonDblClk, 0, "pass"},
      {p::kWmMButtonDblClk, 0, "pass"},
      {p::kWmMouseHWheel, 120, "pass"},
      {0x02A3, 0, "pass"},  // an unknown message
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(mapped(c.message, c.high), c.expected);
  }
}

TEST(HookEvent, KeyMessagesAndTexts) {
  const p::KeyHookData data{.vk = 0x10041};
  const auto down = key_event(p::kWmSysKeyDown, data);
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(std::get<engine::KeyDown>(*down).code, 0x41);  // the low 16 bits
  // The text leaves the key code out, so a line built from it does not tell which key was pressed.
  EXPECT_EQ(event_text(*down), "KeyDown");
  EXPECT_EQ(event_text(*key_event(p::kWmKeyUp, data)), "KeyUp");
  EXPECT_FALSE(key_event(0x0102, data).has_value());  // WM_CHAR
  EXPECT_EQ(verdict_text(engine::Verdict::kPass), "Some(true)");
  EXPECT_EQ(verdict_text(engine::Verdict::kSwallow), "Some(false)");
  EXPECT_EQ(verdict_text(std::nullopt), "None");
}

}  // namespace
}  // namespace tw::win
