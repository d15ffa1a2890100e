#include "core/shell/cheatsheet/pinyin_table.h"

#include <cstddef>
#include <span>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/shell/cheatsheet/pinyin_match.h"

namespace tw {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PinyinTable, ListsPrimaryReadingFirstWithoutTones) {
  const PinyinReadings& table = pinyin_table();
  EXPECT_EQ(table.readings(U'中').front(), U"zhong");
  EXPECT_THAT(table.readings(U'略'), ElementsAre(U"lüe"));
  // kMandarin zhǎng first, then kXHC1983's cháng.
  EXPECT_THAT(table.readings(U'长'), ElementsAre(U"zhang", U"chang"));
  // kHanyuPinyin's second reading follows.
  EXPECT_THAT(table.readings(U'窗'), ElementsAre(U"chuang", U"cong"));
  EXPECT_THAT(table.readings(U'重'), ElementsAre(U"zhong", U"chong", U"tong"));
}

TEST(PinyinTable, KeepsCircumflexEAndDropsCombiningTones) {
  // 欸 has ê with several tones, some as combining marks; 呣 is read m.
  EXPECT_THAT(pinyin_table().readings(U'欸'), Contains(U"ê"));
  EXPECT_THAT(pinyin_table().readings(U'呣'), Contains(U"m"));
}

TEST(PinyinTable, CharactersOutsideTheIdeographBlocksHaveNoReadings) {
  for (char32_t c : {U'A', U'a', U'1', U'あ', U'\u33FF', U'\uFB00', U'\U00020000'}) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    EXPECT_THAT(pinyin_table().readings(c), IsEmpty());
  }
}

TEST(PinyinTable, CoversTheCommonIdeographs) {
  std::size_t with_readings = 0;
  for (const CodePointRange& range : kPinyinRanges) {
    for (char32_t c = range.first; c <= range.last; ++c) {
      const std::span<const std::u32string_view> readings = pinyin_table().readings(c);
      if (readings.empty()) continue;
      ++with_readings;
      for (std::u32string_view reading : readings) {
        ASSERT_FALSE(reading.empty());
        for (char32_t letter : reading) {
          ASSERT_TRUE((letter >= U'a' && letter <= U'z') || letter == U'ü' || letter == U'ê')
              << "U+" << std::hex << static_cast<unsigned>(c);
        }
      }
    }
  }
  EXPECT_GE(with_readings, 20000u);
}

TEST(PinyinTable, ServesAsTheDefaultForMatching) {
  EXPECT_EQ(pinyin_match("中文设置", "zwsz"), false);
  EXPECT_EQ(pinyin_match("中文设置", "zhwshzh"), false);
  EXPECT_EQ(pinyin_match("打开中文", "zhongwen"), true);
  EXPECT_EQ(pinyin_match("中文设置", "zhowen"), std::nullopt);
}

}  // namespace
}  // namespace tw
