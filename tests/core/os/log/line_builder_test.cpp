#include "core/os/log/line_builder.h"

#include <string>

#include <gtest/gtest.h>

namespace tw::log {
namespace {

const std::string kZhong = "\xE4\xB8\xAD";  // 中, three bytes

TEST(LineBuilder, PlainTextIsCutToTheLimitOnACharacterBoundary) {
  EXPECT_EQ(LineBuilder(std::string(3000, 'a')).view(), std::string(2048, 'a'));
  EXPECT_EQ(LineBuilder(std::string(2047, 'a') + kZhong).size(), 2047u);
  EXPECT_EQ(LineBuilder(std::string(2045, 'a') + kZhong).size(), 2048u);
  EXPECT_TRUE(LineBuilder("").empty());
}

TEST(LineBuilder, LaterPiecesStillGoWhereTheyFit) {
  LineBuilder line;
  line.text(std::string(2046, 'a')).text(kZhong).text("b").text("cd");
  EXPECT_EQ(line.view(), std::string(2046, 'a') + "bc");
}

TEST(LineBuilder, NumbersArePieces) {
  LineBuilder line;
  line.decimal(std::int64_t{-1280}).text(" ").decimal(std::uint64_t{18446744073709551615u});
  line.text(" 0x").hex(0x1A).text(" 0x").hex(0xC0000005, 8).text(" ").hex(0x5, 8);
  EXPECT_EQ(line.view(), "-1280 18446744073709551615 0x1A 0xC0000005 00000005");
}

TEST(LineBuilder, FormatsTemplatesPieceByPiece) {
  struct Case {
    std::string made;
    std::string_view expected;
  };
  const Case cases[] = {
      {std::string(
           LineBuilder().format("{} 按下 ({},{})，开始捕获：{}", "右键", -5, 7, "a.exe").view()),
       "右键 按下 (-5,7)，开始捕获：a.exe"},
      {std::string(LineBuilder().format("{:.1f}s {{x}}", 3.14159).view()), "3.1s {x}"},
      {std::string(LineBuilder().format("{1}{0}", 2, "b").view()), "b2"},
      {std::string(LineBuilder().format("0x{:X}/{:08X}", 255u, 0xC0000005u).view()),
       "0xFF/C0000005"},
      {std::string(LineBuilder().format("{}", std::string_view()).view()), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.made, c.expected);
  }
}

TEST(LineBuilder, FormattedPiecesAreCutLikeText) {
  // The second field is cut back before its last character; the literal
  // after it still fits in the byte left, the last field no longer does.
  LineBuilder line;
  line.format("{}{}!{}", std::string(2043, 'a'), "b" + kZhong + kZhong, "d");
  EXPECT_EQ(line.view(), std::string(2043, 'a') + "b" + kZhong + "!");

  LineBuilder full;
  full.format("{}{}", std::string(2047, 'a'), kZhong);
  EXPECT_EQ(full.size(), 2047u);
}

TEST(LineBuilder, CopiesKeepTheText) {
  LineBuilder a("hello");
  LineBuilder b = a;
  a.text(" world");
  b = a;
  EXPECT_EQ(b.view(), "hello world");
}

}  // namespace
}  // namespace tw::log
