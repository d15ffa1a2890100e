#include "core/shell/cheatsheet/pinyin_match.h"

#include <cstddef>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/text/unicode.h"

namespace tw {
namespace {

class FixtureReadings : public PinyinReadings {
 public:
  explicit FixtureReadings(std::map<char32_t, std::vector<std::u32string_view>> table)
      : table_(std::move(table)) {}

  std::span<const std::u32string_view> readings(char32_t c) const override {
    const auto it = table_.find(c);
    if (it == table_.end()) return {};
    return it->second;
  }

 private:
  std::map<char32_t, std::vector<std::u32string_view>> table_;
};

const FixtureReadings& standard() {
  static const FixtureReadings readings({
      {U'中', {U"zhong"}},
      {U'文', {U"wen"}},
      {U'窗', {U"chuang", U"cong"}},
      {U'口', {U"kou"}},
      {U'长', {U"zhang", U"chang"}},
      {U'略', {U"lüe"}},
  });
  return readings;
}

// The same characters with readings listed more than once.
const FixtureReadings& repeated() {
  static const FixtureReadings readings({
      {U'中', {U"zhong", U"zhong"}},
      {U'文', {U"wen", U"wen"}},
      {U'窗', {U"chuang", U"cong", U"chuang"}},
      {U'口', {U"kou"}},
      {U'长', {U"zhang", U"zhang", U"chang"}},
      {U'略', {U"lüe", U"lüe"}},
  });
  return readings;
}

constexpr std::optional<bool> kNoMatch = std::nullopt;
constexpr std::optional<bool> kAtStart = false;
constexpr std::optional<bool> kLater = true;

struct Case {
  std::string_view text;
  std::string_view query;
  std::optional<bool> expected;
};

std::string describe(const Case& c) {
  return "text \"" + std::string(c.text) + "\", query \"" + std::string(c.query) + "\"";
}

constexpr Case kCases[] = {
    // Full readings, initials and a final beginning of a reading.
    {"中文", "zw", kAtStart},
    {"中文", "zhw", kAtStart},
    {"中文", "zhongw", kAtStart},
    {"中文", "zhongwen", kAtStart},
    {"中文", "zhong wen", kAtStart},
    {"中文", "ZW", kAtStart},
    {"中文", "中w", kAtStart},
    {"中文", "zho", kAtStart},
    {"中文", "wen", kLater},
    {"中文", "zhonw", kNoMatch},  // zhon is neither initial nor whole reading
    {"中文", "zhowen", kNoMatch},
    {"中文", "zhongwenx", kNoMatch},
    // A space is passed over only while text characters remain.
    {"中文", "zhong ", kAtStart},
    {"中文", "wen ", kNoMatch},
    {"窗口", "chua", kAtStart},
    {"窗口", "chk", kAtStart},
    {"窗口", "ck", kAtStart},
    {"窗口", "congk", kAtStart},  // second reading
    {"窗口", "cok", kNoMatch},    // co is neither its initial nor the whole reading
    {"窗口", "chuak", kNoMatch},
    {"长", "c", kAtStart},
    {"长", "chang", kAtStart},
    // Letters are compared as typed: v does not stand for ü.
    {"略", "lüe", kAtStart},
    {"略", "lü", kAtStart},
    {"略", "l", kAtStart},
    {"略", "LÜE", kAtStart},
    {"略", "lve", kNoMatch},
    // Latin words are matched letter by letter, with no initials.
    {"Close Tab", "ct", kNoMatch},
    {"Close Tab", "tab", kLater},
    {"Close Tab", "se t", kLater},
    {"Close Tab", "close", kAtStart},
    {"Close Tab", "CLOSE", kAtStart},
    {"ct-menu", "c t", kAtStart},
    {"Close Tab", "closetab", kNoMatch},
    // Empty inputs.
    {"中文", "", kAtStart},
    {"", "", kAtStart},
    {"", "z", kNoMatch},
    {"", " ", kNoMatch},
    // Mixed text: pinyin pieces and letters in one query.
    {"打开中文Tab", "zwt", kLater},
    {"中文Tab", "zhongwta", kAtStart},
};

TEST(PinyinMatch, MatchesReadingsInitialsAndLetters) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(describe(c));
    EXPECT_EQ(pinyin_match(c.text, c.query, standard()), c.expected);
  }
}

TEST(PinyinMatch, ReadingListedTwiceChangesNothing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(describe(c));
    EXPECT_EQ(pinyin_match(c.text, c.query, repeated()), c.expected);
  }
}

TEST(PinyinMatch, LowerCasesOneCharacterAtATimeWithFullMappings) {
  const Case cases[] = {
      {"İx", "i\u0307x", kAtStart},                          // U+0130 becomes i + U+0307
      {"İx", "ix", kNoMatch},       {"ΟΣ", "οσ", kAtStart},  // no final-sigma rule
      {"ΟΣ", "ος", kNoMatch},       {"STRASSE", "strasse", kAtStart},
      {"\xFF中", "z", kLater},  // an ill-formed byte is one character of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c));
    EXPECT_EQ(pinyin_match(c.text, c.query, standard()), c.expected);
  }
}

// ---------------------------------------------------------------------------
// The search as its rules are written: one recursive call per matched piece.

class RecursiveReference {
 public:
  RecursiveReference(std::string_view text, std::string_view query, const PinyinReadings& readings)
      : text_(text::lower_case_scalars(text)),
        query_(text::lower_case_scalars(query)),
        readings_(readings),
        failed_((text_.size() + 1) * (query_.size() + 1), false) {}

  std::optional<bool> match() {
    for (std::size_t s = 0; s == 0 || s < text_.size(); ++s) {
      if (from(s, 0)) return s > 0;
    }
    return std::nullopt;
  }

 private:
  bool from(std::size_t t, std::size_t q) {
    if (q == query_.size()) return true;
    if (t == text_.size()) return false;
    const std::size_t flag = t * (query_.size() + 1) + q;
    if (failed_[flag]) return false;
    if (query_[q] == text_[t] && from(t + 1, q + 1)) return true;
    if (query_[q] == U' ' && from(t, q + 1)) return true;
    for (std::u32string_view reading : readings_.readings(text_[t])) {
      if (syllable(t, q, reading)) return true;
    }
    failed_[flag] = true;
    return false;
  }

  bool syllable(std::size_t t, std::size_t q, std::u32string_view s) {
    const std::size_t initial =
        s.size() >= 2 && s[1] == U'h' && (s[0] == U'c' || s[0] == U's' || s[0] == U'z') ? 2 : 1;
    const std::size_t n = std::min(s.size(), query_.size() - q);
    if (n == 0) return false;
    const auto typed = [&](std::size_t i) {
      return std::u32string_view(query_).substr(q, i) == s.substr(0, i);
    };
    for (std::size_t i = 1; i < n; ++i) {
      if (typed(i) && i <= initial && from(t + 1, q + i)) return true;
    }
    if (!typed(n)) return false;
    if (q + n == query_.size()) return true;
    return from(t + 1, q + s.size());
  }

  std::u32string text_;
  std::u32string query_;
  const PinyinReadings& readings_;
  std::vector<bool> failed_;
};

TEST(PinyinMatch, EqualsRecursiveReferenceOnRandomInputs) {
  // Characters with readings, letters of those readings, and a space.
  const std::string_view alphabet[] = {"中", "文", "窗", "口", "长", "略", "z", "h", "o", "n",
                                       "g",  "c",  "u",  "a",  "w",  "e",  "k", "l", "ü", " "};
  std::mt19937 random(20260101);
  std::uniform_int_distribution<std::size_t> letter(0, std::size(alphabet) - 1);
  std::uniform_int_distribution<std::size_t> text_length(0, 6);
  std::uniform_int_distribution<std::size_t> query_length(0, 9);
  const auto make = [&](std::size_t length, std::size_t from_letter) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
      out += alphabet[std::max(letter(random), from_letter)];
    }
    return out;
  };
  int matched = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::string text = make(text_length(random), 0);
    // Queries lean towards Latin letters so that many of them match.
    const std::string query = make(query_length(random), round % 2 == 0 ? 6 : 0);
    SCOPED_TRACE("text \"" + text + "\", query \"" + query + "\"");
    const std::optional<bool> expected = RecursiveReference(text, query, standard()).match();
    ASSERT_EQ(pinyin_match(text, query, standard()), expected);
    ASSERT_EQ(pinyin_match(text, query, repeated()), expected);
    if (expected.has_value()) ++matched;
  }
  // The comparison means little unless both outcomes occur often.
  EXPECT_GT(matched, 2000);
  EXPECT_LT(matched, 18000);
}

TEST(PinyinMatch, LongInputsRunInBoundedStack) {
  // Every start index explores a thousand pairs before it fails.
  const std::string many_a(20000, 'a');
  std::string almost = std::string(999, 'a') + "b";
  EXPECT_EQ(pinyin_match(many_a, almost, standard()), kNoMatch);

  // A thousand initials matched in a row, after 19,000 letters.
  std::string text(19000, 'x');
  for (int i = 0; i < 1000; ++i) text += "中";
  EXPECT_EQ(pinyin_match(text, std::string(1000, 'z'), standard()), kLater);
}

}  // namespace
}  // namespace tw
