#include "core/gesture/scopes/triggers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/config_builders.h"

namespace tw {
namespace {

using config::MouseButton;
using testing::app_scope;
using testing::binding;
using testing::edge;
using testing::global_scope;
using testing::press;
using testing::press_key;
using testing::press_wheel;
using testing::trace;

TEST(Triggers, CollectFirstStepsOfEnabledPatternsOnceInOrder) {
  config::Config config;
  config.scopes.push_back(
      global_scope({binding("middle", {press(MouseButton::kMiddle), trace({0, 0, 50, 0})}),
                    binding("left", {press(MouseButton::kLeft), press(MouseButton::kRight)}),
                    binding("corner", {edge(9)}),
                    binding("off", {press(MouseButton::kX2), trace({0, 0, 50, 0})}, true),
                    binding("empty", {})}));
  config.scopes.push_back(
      app_scope("code", "code.exe",
                {binding("middle again", {press(MouseButton::kMiddle)}),
                 binding("x1", {press(MouseButton::kX1), trace({0, 0, 0, 50})}),
                 binding("top", {edge(1), trace({0, 0, 50, 0})}),
                 binding("corner again", {edge(9)}), binding("key first", {press_key(65)})}));
  config.scopes.back().disabled = true;  // disabled scopes still hook their buttons
  EXPECT_EQ(trigger_buttons(config),
            (std::vector<MouseButton>{MouseButton::kMiddle, MouseButton::kX1}));
  EXPECT_EQ(trigger_edges(config), (std::vector<std::uint8_t>{9, 1}));
  EXPECT_TRUE(trigger_buttons(config::Config{}).empty());
}

TEST(Triggers, LeftChordPatterns) {
  struct Case {
    std::string name;
    std::vector<config::Step> pattern;
    bool chord;
  };
  const std::vector<Case> cases = {
      {"left, right", {press(MouseButton::kLeft), press(MouseButton::kRight)}, true},
      {"left, key A", {press(MouseButton::kLeft), press_key(65)}, true},
      {"left, wheel", {press(MouseButton::kLeft), press_wheel(-1)}, true},
      {"left, x1, key A",
       {press(MouseButton::kLeft), press(MouseButton::kX1), press_key(65)},
       true},
      {"left, Ctrl", {press(MouseButton::kLeft), press_key(17)}, false},
      {"left, right Alt", {press(MouseButton::kLeft), press_key(165)}, false},
      {"left, Win", {press(MouseButton::kLeft), press_key(92)}, false},
      {"left alone", {press(MouseButton::kLeft)}, false},
      {"left, left", {press(MouseButton::kLeft), press(MouseButton::kLeft)}, false},
      {"left, wheel, wheel", {press(MouseButton::kLeft), press_wheel(-1), press_wheel(1)}, false},
      {"left, trace", {press(MouseButton::kLeft), trace({0, 0, 50, 0})}, false},
      {"right, key A", {press(MouseButton::kRight), press_key(65)}, false},
      {"edge, key A", {edge(1), press_key(65)}, false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_left_chord_pattern(c.pattern), c.chord);
  }
}

}  // namespace
}  // namespace tw
