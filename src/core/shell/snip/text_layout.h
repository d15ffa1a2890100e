// A text mark laid out at one font size: its coverage mask and the caret
// stops of each line. Building one needs the system's fonts (the capture
// editor does it); drawing and caret movement only read it.
#pragma once

#include <cstdint>
#include <vector>

namespace tw::snip {

// A place the caret can stand: a byte offset into the whole text and its x
// from the mask's left edge.
struct CaretStop {
  std::uint64_t offset = 0;
  std::int32_t x = 0;
  friend bool operator==(const CaretStop&, const CaretStop&) = default;
};

struct TextLayout {
  std::vector<std::uint8_t> mask;  // width × height coverage, top row first
  std::vector<std::vector<CaretStop>> lines;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::int32_t line_height = 0;
};

}  // namespace tw::snip
