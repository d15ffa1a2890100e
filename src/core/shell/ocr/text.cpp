/*
 * Turns recognised pieces into the text to show. assemble_text drops blank pieces, sorts the rest
 * by top edge, gathers them into rows with same_row and then sorts each row by left edge.
 * join_words and union_box make one line's text and box from its words, and preview_text shortens
 * a finished text in a single pass.
 */
#include "core/shell/ocr/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/base/text/unicode.h"
#include "core/base/text/utf8.h"

namespace tw::ocr {

namespace {

// Orders as IEEE 754's totalOrder: -NaN < -inf < … < -0 < +0 < … < +inf < NaN.
std::uint32_t total_order_key(float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  // Flipping every bit of a negative reverses the order among negatives and clears the top bit,
  // which positives get set: -0 becomes 0x7FFFFFFF and +0 0x80000000. NaN gets a fixed place too,
  // so sorting by this key is well defined for any input.
  return (bits & 0x80000000U) != 0 ? ~bits : bits | 0x80000000U;
}

float height_of(const TextSegment& s) {
  return s.bottom - s.top;
}

// fmin and fmax take the other operand when one is NaN.
bool same_row(const TextSegment& a, const TextSegment& b) {
  const float overlap = std::fmin(a.bottom, b.bottom) - std::fmax(a.top, b.top);
  // The overlap must be more than half the lower piece's height: 0 to 10 and 4 to 14 overlap by 6
  // and share a row, 0 to 10 and 5 to 15 overlap by exactly 5 and do not.
  return overlap > 0.5F * std::fmin(height_of(a), height_of(b));
}

struct CjkRange {
  char32_t first;
  char32_t last;
};
constexpr std::array<CjkRange, 7> kCjkRanges = {{
    {0x2E80, 0x2FDF},
    {0x3000, 0x30FF},
    {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},
    {0xF900, 0xFAFF},
    {0xFF00, 0xFFEF},
    {0x20000, 0x2FA1F},
}};

bool is_cjk(char32_t cp) {
  return std::ranges::any_of(kCjkRanges,
                             [cp](const CjkRange& r) { return cp >= r.first && cp <= r.last; });
}

}  // namespace

std::string assemble_text(std::span<const TextSegment> segments) {
  std::vector<const TextSegment*> kept;
  for (const TextSegment& s : segments) {
    if (!text::trim_white_space(s.text).empty()) kept.push_back(&s);
  }
  std::ranges::stable_sort(kept, {}, [](const TextSegment* s) { return total_order_key(s->top); });

  std::vector<std::vector<const TextSegment*>> rows;
  for (const TextSegment* s : kept) {
    // The newest row is tried first, and touching any one member is enough, so a slanted line can
    // join piece by piece although its two ends do not overlap.
    auto joined = std::find_if(rows.rbegin(), rows.rend(), [&](const auto& row) {
      return std::ranges::any_of(row, [&](const TextSegment* m) { return same_row(*s, *m); });
    });
    if (joined == rows.rend()) {
      rows.push_back({s});
    } else {
      joined->push_back(s);
    }
  }

  std::string out;
  for (auto& row : rows) {
    std::ranges::stable_sort(row, {},
                             [](const TextSegment* s) { return total_order_key(s->left); });
    if (!out.empty()) out += '\n';
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out += ' ';
      out += text::trim_white_space(row[i]->text);
    }
  }
  return out;
}

std::string preview_text(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t chars = 0;
  bool gap = false;
  for (std::size_t at = 0; at < text.size();) {
    const text::Utf8Char c = text::decode_utf8(text, at);
    const std::string_view bytes = text.substr(at, c.length);
    at += c.length;
    if (c.status == text::Utf8Status::kWellFormed && text::is_white_space(c.code_point)) {
      // White space is only noted here and written before the next character, so a trailing run
      // adds nothing; a leading run is dropped because out is still empty.
      gap = !out.empty();
      continue;
    }
    if (gap) {
      // The gap's space uses up one of the limit: "abc de" cut to 4 gives "abc …".
      if (chars == limit) return out + "…";
      out += ' ';
      ++chars;
      gap = false;
    }
    // Tested only when another character is waiting, so a text of exactly limit characters stays
    // whole: at 3, "abc" is unchanged and "abcd" becomes "abc…".
    if (chars == limit) return out + "…";
    out += bytes;
    ++chars;
  }
  return out;
}

std::string join_words(std::span<const OcrWord> words) {
  std::string out;
  for (const OcrWord& w : words) {
    const std::string_view t = text::trim_white_space(w.text);
    if (t.empty()) continue;
    if (!out.empty()) {
      // Only the two characters at the seam decide: "Hello", "世界", "OK" join as "Hello世界OK".
      const text::Utf8Char last = text::decode_utf8_before(out, out.size());
      const text::Utf8Char first = text::decode_utf8(t, 0);
      if (!is_cjk(last.code_point) && !is_cjk(first.code_point)) out += ' ';
    }
    out += t;
  }
  return out;
}

std::optional<TextSegment> union_box(std::span<const OcrWord> words) {
  if (words.empty()) return std::nullopt;
  // Starts from the first word, since a box of zeros would pull left and top to 0.
  TextSegment box{.text = {},
                  .left = words[0].x,
                  .top = words[0].y,
                  .right = words[0].x + words[0].width,
                  .bottom = words[0].y + words[0].height};
  for (const OcrWord& w : words.subspan(1)) {
    box.left = std::fmin(box.left, w.x);
    box.top = std::fmin(box.top, w.y);
    box.right = std::fmax(box.right, w.x + w.width);
    box.bottom = std::fmax(box.bottom, w.y + w.height);
  }
  return box;
}

}  // namespace tw::ocr
