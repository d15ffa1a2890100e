#include "core/shell/snip/text_edit.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "core/base/text/utf8.h"

namespace tw::snip {

namespace {

// Controls that typing and pasting leave out: C0 and DEL through C1.
bool is_dropped_control(char32_t c) {
  return c < 32 || (c >= 127 && c <= 159);
}

std::size_t previous_boundary(std::string_view text, std::size_t caret) {
  if (caret == 0) return 0;
  return caret_boundary(text, caret - 1);
}

std::size_t next_boundary(std::string_view text, std::size_t caret) {
  if (caret >= text.size()) return text.size();
  return std::min(text.size(), caret + text::decode_utf8(text, caret).length);
}

// The stop of `line` whose x is nearest `x`, the earlier on a tie.
std::uint64_t nearest_stop(const std::vector<CaretStop>& line, std::int64_t x) {
  std::uint64_t best = line.front().offset;
  std::int64_t best_distance = std::numeric_limits<std::int64_t>::max();
  for (const CaretStop& stop : line) {
    const std::int64_t distance = std::abs(std::int64_t{stop.x} - x);
    if (distance < best_distance) {
      best_distance = distance;
      best = stop.offset;
    }
  }
  return best;
}

}  // namespace

std::size_t caret_boundary(std::string_view text, std::uint64_t offset) {
  const auto clamped = static_cast<std::size_t>(std::min<std::uint64_t>(offset, text.size()));
  return text::utf8_prefix(text, clamped).size();
}

bool move_caret(std::size_t& caret, std::string_view text, CaretMove move) {
  const std::size_t from = caret_boundary(text, caret);
  std::size_t to = from;
  switch (move) {
    case CaretMove::kLeft:
      to = previous_boundary(text, from);
      break;
    case CaretMove::kRight:
      to = next_boundary(text, from);
      break;
    case CaretMove::kLineStart: {
      const std::size_t brk = from == 0 ? std::string_view::npos : text.rfind('\n', from - 1);
      to = brk == std::string_view::npos ? 0 : brk + 1;
      break;
    }
    case CaretMove::kLineEnd: {
      const std::size_t brk = text.find('\n', from);
      to = brk == std::string_view::npos ? text.size() : brk;
      break;
    }
  }
  const bool moved = to != caret;
  caret = to;
  return moved;
}

bool type_char(std::size_t& caret, std::string& text, char32_t c) {
  if (c == 8) return delete_backward(caret, text);
  caret = caret_boundary(text, caret);
  if (c == 10 || c == 13) {
    text.insert(caret, 1, '\n');
    ++caret;
    return true;
  }
  if (is_dropped_control(c) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  std::string encoded;
  text::append_utf8(encoded, c);
  text.insert(caret, encoded);
  caret += encoded.size();
  return true;
}

bool delete_forward(std::size_t& caret, std::string& text) {
  caret = caret_boundary(text, caret);
  const std::size_t end = next_boundary(text, caret);
  if (end == caret) return false;
  text.erase(caret, end - caret);
  return true;
}

bool delete_backward(std::size_t& caret, std::string& text) {
  const std::size_t end = caret_boundary(text, caret);
  const std::size_t start = previous_boundary(text, end);
  caret = end;
  if (start == end) return false;
  text.erase(start, end - start);
  caret = start;
  return true;
}

bool paste_text(std::size_t& caret, std::string& text, std::string_view pasted) {
  std::string cleaned;
  for (std::size_t at = 0; at < pasted.size();) {
    const text::Utf8Char ch = text::decode_utf8(pasted, at);
    const std::string_view bytes = pasted.substr(at, ch.length);
    at += ch.length;
    if (ch.status != text::Utf8Status::kWellFormed) {
      cleaned += bytes;
      continue;
    }
    if (ch.code_point == '\r') {
      cleaned += '\n';
      if (at < pasted.size() && pasted[at] == '\n') ++at;
    } else if (ch.code_point == '\t') {
      cleaned += "    ";
    } else if (ch.code_point == '\n' || !is_dropped_control(ch.code_point)) {
      cleaned += bytes;
    }
  }
  if (cleaned.empty()) return false;
  caret = caret_boundary(text, caret);
  text.insert(caret, cleaned);
  caret += cleaned.size();
  return true;
}

std::optional<char32_t> SurrogateJoin::take(char16_t unit) {
  const std::optional<char16_t> high = std::exchange(pending_, std::nullopt);
  const bool is_high = unit >= 0xD800 && unit <= 0xDBFF;
  const bool is_low = unit >= 0xDC00 && unit <= 0xDFFF;
  if (is_high && !high) {
    pending_ = unit;
    return std::nullopt;
  }
  if (is_low && high) {
    return 0x10000 + ((static_cast<char32_t>(*high) - 0xD800) << 10) + (unit - 0xDC00);
  }
  if (is_high || is_low) return std::nullopt;
  return unit;
}

CaretPlace caret_place(const TextLayout& layout, std::size_t caret) {
  for (std::size_t line = 0; line < layout.lines.size(); ++line) {
    for (const CaretStop& stop : layout.lines[line]) {
      if (stop.offset == caret) return {line, stop.x};
    }
  }
  if (layout.lines.empty()) return {};
  const std::size_t last = layout.lines.size() - 1;
  const auto& stops = layout.lines[last];
  return {last, stops.empty() ? 0 : stops.back().x};
}

std::size_t caret_line_move(const TextLayout& layout, std::string_view text, std::size_t caret,
                            int delta) {
  const CaretPlace place = caret_place(layout, caret);
  const auto target = static_cast<std::int64_t>(place.line) + delta;
  if (target < 0 || target >= static_cast<std::int64_t>(layout.lines.size())) return caret;
  const auto& line = layout.lines[static_cast<std::size_t>(target)];
  if (line.empty()) return caret;
  return caret_boundary(text, nearest_stop(line, place.x));
}

std::size_t caret_at_point(const TextLayout& layout, std::string_view text, Point anchor, Point p) {
  if (layout.lines.empty()) return caret_boundary(text, 0);
  std::int64_t line = 0;
  if (p.y > anchor.y && layout.line_height > 0) {
    line = (std::int64_t{p.y} - anchor.y) / layout.line_height;
  }
  line = std::min<std::int64_t>(line, static_cast<std::int64_t>(layout.lines.size()) - 1);
  const auto& stops = layout.lines[static_cast<std::size_t>(line)];
  if (stops.empty()) return caret_boundary(text, 0);
  return caret_boundary(text, nearest_stop(stops, std::int64_t{p.x} - anchor.x));
}

}  // namespace tw::snip
