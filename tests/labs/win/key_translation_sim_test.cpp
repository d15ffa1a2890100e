#include "labs/win/key_translation.h"

#include <gtest/gtest.h>

#include "platform/sim/desktop.h"

namespace tw::labs::win {
namespace {

namespace p = platform;

TEST(SystemLegends, FollowTheThreadsLayoutWithItsDeadKeys) {
  p::sim::Desktop sim;
  struct Case {
    p::KeyboardLayout layout;
    const char* code;
    const char* legend;
  };
  const Case cases[] = {
      {p::kLayoutUs, "KeyA", "A"},
      {p::kLayoutUs, "KeyZ", "Z"},
      {p::kLayoutUs, "Minus", "-"},
      {p::kLayoutUs, "IntlBackslash", "\\"},
      {p::kLayoutGerman, "KeyY", "Z"},
      {p::kLayoutGerman, "KeyZ", "Y"},
      {p::kLayoutGerman, "Minus", "ß"},
      {p::kLayoutGerman, "Equal", "´"},
      {p::kLayoutGerman, "Backquote", "^"},
      {p::kLayoutGerman, "Semicolon", "ö"},
      {p::kLayoutFrench, "KeyQ", "A"},
      {p::kLayoutFrench, "KeyA", "Q"},
      {p::kLayoutFrench, "Digit1", "&"},
      {p::kLayoutFrench, "Digit2", "é"},
      {p::kLayoutFrench, "BracketLeft", "^"},
      {p::kLayoutFrench, "Semicolon", "M"},
      {p::kLayoutFrench, "Slash", "!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    sim.set_keyboard_layout(7, c.layout);
    const Legends legends = legends_for_layout(p::thread_keyboard_layout(7));
    const auto it = legends.find(c.code);
    ASSERT_NE(it, legends.end());
    EXPECT_EQ(it->second, c.legend);
  }
  // A layout the system does not have types nothing.
  const Legends none = legends_for_layout(p::KeyboardLayout{0x04110411});
  ASSERT_FALSE(none.empty());
  for (const auto& [code, legend] : none) EXPECT_EQ(legend, "") << code;
}

}  // namespace
}  // namespace tw::labs::win
