#include "core/shell/cheatsheet/search.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tw::cheatsheet {
namespace {

class SmallReadings : public PinyinReadings {
 public:
  std::span<const std::u32string_view> readings(char32_t c) const override {
    const auto it = table_.find(c);
    if (it == table_.end()) return {};
    return it->second;
  }

 private:
  std::map<char32_t, std::vector<std::u32string_view>> table_ = {
      {U'中', {U"zhong"}},           {U'文', {U"wen"}}, {U'设', {U"she"}}, {U'置', {U"zhi"}},
      {U'长', {U"zhang", U"chang"}},
  };
};

TEST(SearchMatch, ScoresByWhereTheMatchStarts) {
  const SmallReadings readings;
  struct Case {
    std::string_view name;
    std::string_view query;
    int score;
  };
  const Case cases[] = {
      {"Close Tab", "tab", 1},
      {"Close Tab", "close", 0},
      {"Close Tab", "CLOSE", 0},
      {"ct-menu", "c t", 0},
      {"中文设置", "zwsz", 0},
      {"中文设置", "zhwshzh", 0},
      {"中文设置", "zhongwen", 0},
      {"中文设置", "zho", 0},
      {"中文设置", "zhowen", 2},
      {"中文设置", "wensz", 1},
      {"长", "zhang", 0},
      {"长", "chang", 0},
      {"", "a", 2},
      {"ab", "abc", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(search_match(c.name, c.query, readings), c.score) << c.name << " / " << c.query;
  }
}

}  // namespace
}  // namespace tw::cheatsheet
