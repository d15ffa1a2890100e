// One log line built on the caller's side in a fixed 2048-byte buffer, piece
// by piece (text, decimal, hexadecimal, formatted), with no heap use. Each
// piece is cut back to a character boundary, so a line is always valid UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <fmt/format.h>

namespace tw::log {

inline constexpr std::size_t kLineLimit = 2048;

class LineBuilder {
 public:
  LineBuilder() = default;
  explicit LineBuilder(std::string_view text) { this->text(text); }
  // Copies only the bytes in use.
  LineBuilder(const LineBuilder& other);
  LineBuilder& operator=(const LineBuilder& other);

  // Appends as much of `piece` as fits, cut back to a character boundary;
  // what does not fit is dropped, and later pieces still go in where they fit.
  LineBuilder& text(std::string_view piece);
  // Appends `value` in decimal, with a minus sign when negative.
  LineBuilder& decimal(std::int64_t value);
  LineBuilder& decimal(std::uint64_t value);
  // Appends `value` in upper-case hexadecimal, zero-padded to `min_digits`.
  LineBuilder& hex(std::uint64_t value, int min_digits = 1);
  // Appends a fmt template: every literal stretch and every replacement field
  // is one piece, cut as `text` cuts.
  template <typename... Args>
  LineBuilder& format(fmt::format_string<Args...> templ, Args&&... args) {
    return vformat(fmt::string_view(templ), fmt::make_format_args(args...));
  }
  LineBuilder& vformat(fmt::string_view templ, fmt::format_args args);

  std::string_view view() const { return {buf_.data(), len_}; }
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  void clear() { len_ = 0; }

 private:
  class PieceSink;

  std::size_t len_ = 0;
  std::array<char, kLineLimit> buf_;
};

}  // namespace tw::log
