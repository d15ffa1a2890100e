#include "core/shell/tray/text_limits.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

namespace tw::tray {
namespace {

TEST(TrayText, CutsToTheFieldLessTheTerminator) {
  struct Case {
    std::size_t field;
    std::size_t text_units;
    std::size_t want;
  };
  const Case cases[] = {
      {kTipUnits, 300, 127},
      {kBalloonTextUnits, 300, 255},
      {kBalloonTitleUnits, 300, 63},
      {kTipUnits, 127, 127},
      {kTipUnits, 5, 5},
      {1, 5, 0},
      {kBalloonTitleUnits, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "field " << c.field << ", text " << c.text_units);
    const std::u16string text(c.text_units, u'x');
    EXPECT_EQ(fit_field(text, c.field).size(), c.want);
  }
  EXPECT_TRUE(fit_field(u"abc", 0).empty());
}

TEST(TrayText, NeverSplitsASurrogatePair) {
  // 126 units then U+1F600 as a pair: the pair would end at unit 128.
  std::u16string text(126, u'a');
  text += u"\U0001F600";
  EXPECT_EQ(fit_field(text, kTipUnits).size(), 126u);
  // A pair that ends exactly at the limit stays whole.
  text = std::u16string(125, u'a') + u"\U0001F600" + u"z";
  EXPECT_EQ(fit_field(text, kTipUnits), std::u16string_view(text).substr(0, 127));
}

TEST(TrayText, CopyZeroTerminatesTheField) {
  std::array<char16_t, kBalloonTitleUnits> field;
  field.fill(u'#');
  const std::u16string long_text(100, u'y');
  EXPECT_EQ(copy_to_field(long_text, field), 63u);
  EXPECT_EQ(field[62], u'y');
  EXPECT_EQ(field[63], u'\0');

  EXPECT_EQ(copy_to_field(u"hi", field), 2u);
  EXPECT_EQ(std::u16string_view(field.data()), u"hi");

  EXPECT_EQ(copy_to_field(u"hi", std::span<char16_t>{}), 0u);
}

}  // namespace
}  // namespace tw::tray
