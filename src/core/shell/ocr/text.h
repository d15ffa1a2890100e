// Recognised text pieces and how they become the text a user gets: rows by
// vertical overlap, pieces by position, the notice's short form, and the
// words of one engine line. No recognition happens here.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw::ocr {

// One recognised line or text block; the box in pixels of the input image.
struct TextSegment {
  std::string text;  // UTF-8
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  friend bool operator==(const TextSegment&, const TextSegment&) = default;
};

// The segments' rows joined with "\n" (none after the last), each row's
// trimmed pieces ordered by `left` and joined with one space. Blank pieces
// are dropped; empty when nothing is left.
std::string assemble_text(std::span<const TextSegment> segments);

// `text` with every white-space run made one space and the ends dropped,
// cut to `limit` characters and "…" when longer.
std::string preview_text(std::string_view text, std::size_t limit);

// One word as an engine reports it: the text and its rectangle.
struct OcrWord {
  std::string text;  // UTF-8
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

// The words' trimmed texts in order, blank ones skipped, one space between
// two neighbours unless either side of the gap is a CJK character.
std::string join_words(std::span<const OcrWord> words);
// The box around all the words (a NaN edge yields to the other words');
// none without words.
std::optional<TextSegment> union_box(std::span<const OcrWord> words);

}  // namespace tw::ocr
