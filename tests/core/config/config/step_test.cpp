#include "core/config/config/step.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::config {
namespace {

using ::tw::testing::ErrText;
using ::tw::testing::IsOkAnd;

TEST(StepKey, ReadsAndWritesTheCanonicalText) {
  struct Case {
    std::string_view text;
    StepKey key;
    std::string_view written;
  };
  const Case cases[] = {
      {"mouse:left", MouseKey{MouseButton::kLeft}, "mouse:left"},
      {"mouse:right", MouseKey{MouseButton::kRight}, "mouse:right"},
      {"mouse:middle", MouseKey{MouseButton::kMiddle}, "mouse:middle"},
      {"mouse:x1", MouseKey{MouseButton::kX1}, "mouse:x1"},
      {"mouse:x2", MouseKey{MouseButton::kX2}, "mouse:x2"},
      {"kb:17", KeyboardKey{17}, "kb:17"},
      {"kb:+017", KeyboardKey{17}, "kb:17"},
      {"kb:0", KeyboardKey{0}, "kb:0"},
      {"kb:65535", KeyboardKey{65535}, "kb:65535"},
      {"kb:0000065535", KeyboardKey{65535}, "kb:65535"},
      {"wheel:-1", WheelKey{-1}, "wheel:-1"},
      {"wheel:+2", WheelKey{2}, "wheel:2"},
      {"wheel:0", WheelKey{0}, "wheel:0"},
      {"wheel:-0", WheelKey{0}, "wheel:0"},
      {"wheel:2147483647", WheelKey{2147483647}, "wheel:2147483647"},
      {"wheel:-2147483648", WheelKey{-2147483647 - 1}, "wheel:-2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(step_key_from_text(c.text), IsOkAnd(c.key));
    EXPECT_EQ(step_key_text(c.key), c.written);
  }
}

TEST(StepKey, RejectsMalformedTextWithItsOwnMessage) {
  struct Case {
    std::string_view text;
    std::string_view message;
  };
  const Case cases[] = {
      {"mouse", "非法键标签: mouse"},
      {"", "非法键标签: "},
      {"pen:1", "非法键类别: pen"},
      {"Mouse:left", "非法键类别: Mouse"},
      {":left", "非法键类别: "},
      {"kb:65536", "非法 VK 码: 65536"},
      {"kb:", "非法 VK 码: "},
      {"kb:+", "非法 VK 码: +"},
      {"kb:-1", "非法 VK 码: -1"},
      {"kb:-0", "非法 VK 码: -0"},
      {"kb:1a", "非法 VK 码: 1a"},
      {"kb: 1", "非法 VK 码:  1"},
      {"kb:99999999999999999999999", "非法 VK 码: 99999999999999999999999"},
      {"mouse:x3", "非法鼠标键: x3"},
      {"mouse:Left", "非法鼠标键: Left"},
      // The text splits at the first colon only.
      {"mouse:left:x", "非法鼠标键: left:x"},
      {"wheel:", "非法滚轮格数: "},
      {"wheel:-", "非法滚轮格数: -"},
      {"wheel:+-1", "非法滚轮格数: +-1"},
      {"wheel:2147483648", "非法滚轮格数: 2147483648"},
      {"wheel:-2147483649", "非法滚轮格数: -2147483649"},
      {"wheel:1.0", "非法滚轮格数: 1.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(step_key_from_text(c.text), ErrText(std::string(c.message)));
  }
}

}  // namespace
}  // namespace tw::config
