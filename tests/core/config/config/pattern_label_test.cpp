#include "core/config/config/pattern_label.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/i18n/active.h"

namespace tw::config {
namespace {

class PatternLabel : public ::testing::Test {
 protected:
  void SetUp() override { i18n::set_active_language(i18n::Language::kEnUs); }
  void TearDown() override { i18n::set_active_language_index(saved_); }

 private:
  std::uint8_t saved_ = i18n::active_language_index();
};

const std::vector<Step> kPattern = {PressStep{MouseKey{MouseButton::kRight}},
                                    TraceStep{{0, 0, 0, 50}}};

TEST_F(PatternLabel, PrefersTheNameThenTheDescriberThenTheShapeText) {
  int calls = 0;
  StepDescriber describes = [&](std::span<const Step> steps) -> std::optional<std::string> {
    ++calls;
    EXPECT_EQ(steps.size(), kPattern.size());
    return "Right + Down";
  };
  StepDescriber declines = [](std::span<const Step>) -> std::optional<std::string> {
    return std::nullopt;
  };

  EXPECT_EQ(pattern_label("Close tab", kPattern, describes), "Close tab");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(pattern_label("", kPattern, describes), "Right + Down");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(pattern_label("", kPattern, declines), "Draw a shape");
  EXPECT_EQ(pattern_label("", {}, StepDescriber{}), "Draw a shape");
}

}  // namespace
}  // namespace tw::config
