#include "core/shell/update/release_notes.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::update {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drops everything between "<" and ">", as the real stripper does.
std::string strip_tags(std::string_view line) {
  std::string out;
  bool in_tag = false;
  for (char c : line) {
    if (c == '<') in_tag = true;
    if (!in_tag) out.push_back(c);
    if (c == '>') in_tag = false;
  }
  return out;
}

TEST(ReleaseNotes, KeepsTheFirstNonEmptyStrippedLines) {
  std::vector<std::string> lines{"<h1>", "", "<br/>"};
  for (int i = 4; i <= 20; ++i) lines.push_back("<li>line " + std::to_string(i) + "</li>");
  const auto kept = release_note_lines(lines, 12, strip_tags);
  ASSERT_EQ(kept.size(), 12u);
  EXPECT_EQ(kept.front(), "line 4");
  EXPECT_EQ(kept.back(), "line 15");

  EXPECT_THAT(release_note_lines(lines, 0, strip_tags), IsEmpty());
  EXPECT_THAT(release_note_lines(std::vector<std::string>{"a", "<b>", "c"}, 5, strip_tags),
              ElementsAre("a", "c"));
}

TEST(ReleaseNotes, StopsCallingTheStripperOnceFull) {
  int calls = 0;
  const MarkupStripper counting = [&](std::string_view line) {
    ++calls;
    return std::string(line);
  };
  const std::vector<std::string> lines(10, "x");
  EXPECT_EQ(release_note_lines(lines, 3, counting).size(), 3u);
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace tw::update
