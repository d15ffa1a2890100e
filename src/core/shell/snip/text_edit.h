// Editing the text of a text mark without a window: a byte caret that
// always stands on a character boundary, typing, deleting and pasting,
// joining the UTF-16 halves that character messages bring, and moving the
// caret between the lines of a laid-out text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/shell/snip/geometry.h"
#include "core/shell/snip/text_layout.h"

namespace tw::snip {

// `offset` clamped to the text and moved back to the start of its character.
std::size_t caret_boundary(std::string_view text, std::uint64_t offset);

enum class CaretMove : std::uint8_t { kLeft, kRight, kLineStart, kLineEnd };
// True when the caret moved.
bool move_caret(std::size_t& caret, std::string_view text, CaretMove move);

// One typed character: 8 deletes backward, 10 and 13 break the line, other
// controls (below 32, 127-159) are ignored; true when the text changed.
bool type_char(std::size_t& caret, std::string& text, char32_t c);
bool delete_forward(std::size_t& caret, std::string& text);
bool delete_backward(std::size_t& caret, std::string& text);
// Clipboard text with its line breaks made "\n", tabs four spaces and other
// controls dropped, inserted at the caret; true when anything was.
bool paste_text(std::size_t& caret, std::string& text, std::string_view pasted);

// Joins the UTF-16 units of character messages: a high half waits for its
// low half; a lone half of either kind is dropped.
class SurrogateJoin {
 public:
  // The character `unit` completes, if any.
  std::optional<char32_t> take(char16_t unit);
  void reset() { pending_.reset(); }

 private:
  std::optional<char16_t> pending_;
};

// Where a caret stands in a layout: its line and the x of its stop (the
// last line's last stop when no stop has that offset).
struct CaretPlace {
  std::size_t line = 0;
  std::int32_t x = 0;
  friend bool operator==(const CaretPlace&, const CaretPlace&) = default;
};
CaretPlace caret_place(const TextLayout& layout, std::size_t caret);
// The caret on the line `delta` above (−1) or below (+1), at the stop
// nearest its x (the earlier on a tie); unchanged past the first or last line.
std::size_t caret_line_move(const TextLayout& layout, std::string_view text, std::size_t caret,
                            int delta);
// The caret nearest to `p` in a layout whose top-left lies at `anchor`.
std::size_t caret_at_point(const TextLayout& layout, std::string_view text, Point anchor, Point p);

}  // namespace tw::snip
