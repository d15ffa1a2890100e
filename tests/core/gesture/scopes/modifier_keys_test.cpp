#include "core/gesture/scopes/modifier_keys.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(ModifierKeys, GenericLeftAndRightCodesShareAClass) {
  struct Case {
    std::uint16_t vk;
    std::optional<ModifierClass> cls;
  };
  const Case cases[] = {
      {16, ModifierClass::kShift},
      {160, ModifierClass::kShift},
      {161, ModifierClass::kShift},
      {17, ModifierClass::kControl},
      {162, ModifierClass::kControl},
      {163, ModifierClass::kControl},
      {18, ModifierClass::kAlt},
      {164, ModifierClass::kAlt},
      {165, ModifierClass::kAlt},
      {91, ModifierClass::kWin},
      {92, ModifierClass::kWin},
      {0, std::nullopt},
      {15, std::nullopt},
      {19, std::nullopt},
      {93, std::nullopt},
      {166, std::nullopt},
      {65, std::nullopt},
      {65535, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    EXPECT_EQ(modifier_class(c.vk), c.cls);
    EXPECT_EQ(is_modifier_key(c.vk), c.cls.has_value());
  }
}

}  // namespace
}  // namespace tw
