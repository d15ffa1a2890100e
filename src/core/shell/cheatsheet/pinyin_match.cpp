#include "core/shell/cheatsheet/pinyin_match.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/shell/cheatsheet/pinyin_table.h"
#include "core/base/text/unicode.h"

namespace tw {
namespace {

// The search is a tree of alternatives in which any success answers the whole
// question, so it runs on an explicit stack of frames (a long binding name
// would otherwise recurse once per character). A frame is one pending
// "can the query from `query` on be matched from text index `text`"; its
// cursor names the alternative to try next, in the order: the same character,
// a passed-over space, then each reading's pieces.
enum class Stage : std::uint8_t { kSameChar, kSpace, kReadings };

struct Frame {
  std::size_t text;
  std::size_t query;
  Stage stage = Stage::kSameChar;
  std::size_t reading = 0;  // index into the character's readings
  std::size_t prefix = 0;   // query letters last tried against that reading
};

// ch, sh and zh may be typed as one or two letters before more query follows.
std::size_t initial_length(std::u32string_view reading) {
  if (reading.size() >= 2 && reading[1] == U'h' &&
      (reading[0] == U'c' || reading[0] == U's' || reading[0] == U'z')) {
    return 2;
  }
  return 1;
}

class Search {
 public:
  Search(std::u32string text, std::u32string query, const PinyinReadings& readings)
      : text_(std::move(text)),
        query_(std::move(query)),
        readings_(readings),
        failed_((text_.size() + 1) * (query_.size() + 1), false) {
    // Every push moves the text index or the query position forward.
    stack_.reserve(text_.size() + query_.size() + 1);
  }

  std::size_t text_size() const { return text_.size(); }

  // Whether the whole query can be matched starting at text index `start`.
  bool matches_from(std::size_t start) {
    stack_.clear();
    if (enter(start, 0) == Entry::kMatched) return true;
    while (!stack_.empty()) {
      Step step = next_child(stack_.back());
      if (step.kind == Step::kMatched) return true;
      if (step.kind == Step::kExhausted) {
        failed_[flag_index(stack_.back().text, stack_.back().query)] = true;
        stack_.pop_back();
        continue;
      }
      if (enter(step.text, step.query) == Entry::kMatched) return true;
    }
    return false;
  }

 private:
  enum class Entry : std::uint8_t { kMatched, kFailed, kPushed };

  struct Step {
    enum Kind : std::uint8_t { kChild, kMatched, kExhausted } kind;
    std::size_t text = 0;
    std::size_t query = 0;
  };

  std::size_t flag_index(std::size_t t, std::size_t q) const { return t * (query_.size() + 1) + q; }

  // The checks a step makes before it compares any character.
  Entry enter(std::size_t t, std::size_t q) {
    if (q == query_.size()) return Entry::kMatched;
    if (t == text_.size()) return Entry::kFailed;
    if (failed_[flag_index(t, q)]) return Entry::kFailed;
    stack_.push_back(Frame{.text = t, .query = q});
    return Entry::kPushed;
  }

  bool query_starts_with(std::size_t q, std::u32string_view piece) const {
    return std::u32string_view(query_).substr(q, piece.size()) == piece;
  }

  // Advances the frame's cursor to its next alternative and names it.
  Step next_child(Frame& f) {
    const std::size_t t = f.text;
    const std::size_t q = f.query;
    switch (f.stage) {
      case Stage::kSameChar:
        f.stage = Stage::kSpace;
        if (query_[q] == text_[t]) return {Step::kChild, t + 1, q + 1};
        [[fallthrough]];
      case Stage::kSpace:
        f.stage = Stage::kReadings;
        if (query_[q] == U' ') return {Step::kChild, t, q + 1};
        [[fallthrough]];
      case Stage::kReadings:
        break;
    }
    const std::span<const std::u32string_view> readings = readings_.readings(text_[t]);
    const std::size_t remaining = query_.size() - q;
    while (f.reading < readings.size()) {
      const std::u32string_view reading = readings[f.reading];
      const std::size_t n = std::min(reading.size(), remaining);
      const std::size_t i = ++f.prefix;
      if (n == 0) {
        f.reading++;
        f.prefix = 0;
        continue;
      }
      if (i < n) {
        // Only the initial may be followed by more query text.
        if (i <= initial_length(reading) && query_starts_with(q, reading.substr(0, i))) {
          return {Step::kChild, t + 1, q + i};
        }
        if (i >= initial_length(reading)) f.prefix = n - 1;
        continue;
      }
      f.reading++;
      f.prefix = 0;
      if (!query_starts_with(q, reading.substr(0, n))) continue;
      // The query ends inside or at the end of this reading.
      if (q + n == query_.size()) return {Step::kMatched};
      return {Step::kChild, t + 1, q + n};  // n is the whole reading here
    }
    return {Step::kExhausted};
  }

  std::u32string text_;
  std::u32string query_;
  const PinyinReadings& readings_;
  // Pairs (text index, query position) from which the rest of the query is
  // known not to match; shared by every start index of one call.
  std::vector<bool> failed_;
  std::vector<Frame> stack_;
};

}  // namespace

std::optional<bool> pinyin_match(std::string_view text, std::string_view query,
                                 const PinyinReadings& readings) {
  Search search(text::lower_case_scalars(text), text::lower_case_scalars(query), readings);
  // Start 0 is tried even for an empty text, so an empty query matches it.
  std::size_t start = 0;
  do {
    if (search.matches_from(start)) return start > 0;
  } while (++start < search.text_size());
  return std::nullopt;
}

std::optional<bool> pinyin_match(std::string_view text, std::string_view query) {
  return pinyin_match(text, query, pinyin_table());
}

}  // namespace tw
