#include "core/os/log/line_builder.h"

#include <cstring>
#include <iterator>
#include <type_traits>

#include "core/base/text/utf8.h"

namespace tw::log {

namespace {

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Appends the common argument kinds (integers, texts) without a format spec
// directly; `done` stays false for every other kind, which then takes fmt's
// general path.
struct DirectPiece {
  LineBuilder& line;
  bool done = false;

  template <typename T>
  void operator()(T value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, char>) {
      return;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
      line.decimal(static_cast<std::int64_t>(value));
      done = true;
    } else if constexpr (std::is_integral_v<T>) {
      line.decimal(static_cast<std::uint64_t>(value));
      done = true;
    } else if constexpr (std::is_same_v<T, const char*>) {
      if (value == nullptr) return;
      line.text(value);
      done = true;
    } else if constexpr (std::is_same_v<T, fmt::string_view>) {
      line.text({value.data(), value.size()});
      done = true;
    }
  }
};

}  // namespace

// Receives one piece byte by byte from fmt and applies the cut of `text` to it.
class LineBuilder::PieceSink {
 public:
  explicit PieceSink(LineBuilder& line) : line_(line), start_(line.len_) {}

  void put(char c) {
    if (line_.len_ < kLineLimit) {
      line_.buf_[line_.len_++] = c;
    } else if (!overflowed_) {
      overflowed_ = true;
      dropped_ = c;
    }
  }

  // Moves the cut back while the byte at it continues a character.
  void finish() {
    if (!overflowed_) return;
    std::size_t cut = line_.len_;
    auto byte_at = [&](std::size_t i) { return i == line_.len_ ? dropped_ : line_.buf_[i]; };
    while (cut > start_ && is_continuation(byte_at(cut))) --cut;
    line_.len_ = cut;
  }

  struct Iterator {
    using iterator_category = std::output_iterator_tag;
    using value_type = void;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = void;

    PieceSink* sink;
    Iterator& operator*() { return *this; }
    Iterator& operator++() { return *this; }
    Iterator operator++(int) { return *this; }
    Iterator& operator=(char c) {
      sink->put(c);
      return *this;
    }
  };

 private:
  LineBuilder& line_;
  std::size_t start_;
  bool overflowed_ = false;
  char dropped_ = 0;
};

LineBuilder::LineBuilder(const LineBuilder& other) : len_(other.len_) {
  std::memcpy(buf_.data(), other.buf_.data(), len_);
}

LineBuilder& LineBuilder::operator=(const LineBuilder& other) {
  if (this != &other) {
    len_ = other.len_;
    std::memcpy(buf_.data(), other.buf_.data(), len_);
  }
  return *this;
}

LineBuilder& LineBuilder::text(std::string_view piece) {
  const std::string_view kept = text::utf8_prefix(piece, kLineLimit - len_);
  if (kept.empty()) return *this;  // an empty view may carry no pointer at all
  std::memcpy(buf_.data() + len_, kept.data(), kept.size());
  len_ += kept.size();
  return *this;
}

LineBuilder& LineBuilder::decimal(std::int64_t value) {
  const fmt::format_int digits(value);
  return text({digits.data(), digits.size()});
}

LineBuilder& LineBuilder::decimal(std::uint64_t value) {
  const fmt::format_int digits(value);
  return text({digits.data(), digits.size()});
}

LineBuilder& LineBuilder::hex(std::uint64_t value, int min_digits) {
  char digits[24];
  const auto end = fmt::format_to_n(digits, sizeof digits, "{:0{}X}", value, min_digits);
  return text({digits, end.out});
}

LineBuilder& LineBuilder::vformat(fmt::string_view templ, fmt::format_args args) {
  const std::string_view t(templ.data(), templ.size());
  std::size_t next_arg = 0;
  std::size_t i = 0;
  while (i < t.size()) {
    // A plain loop: find_first_of calls memchr once per byte.
    std::size_t open = i;
    while (open < t.size() && t[open] != '{' && t[open] != '}') ++open;
    if (open == t.size()) {
      text(t.substr(i));
      break;
    }
    if (open > i) text(t.substr(i, open - i));
    // A checked template has "{{" and "}}" only as escapes outside fields.
    if (open + 1 < t.size() && t[open + 1] == t[open]) {
      text(t.substr(open, 1));
      i = open + 2;
      continue;
    }
    // A field: "{", an optional index, an optional ":spec", "}"; nested
    // braces belong to dynamic widths.
    std::size_t close = open + 1;
    for (int depth = 1; close < t.size(); ++close) {
      if (t[close] == '{') ++depth;
      if (t[close] == '}' && --depth == 0) break;
    }
    const std::string_view field = t.substr(open + 1, close - open - 1);
    const std::size_t colon = field.find(':');
    const std::string_view index = field.substr(0, colon);
    const std::string_view spec = colon == std::string_view::npos ? "" : field.substr(colon);
    if (field.empty()) {
      DirectPiece direct{*this};
      fmt::visit_format_arg(direct, args.get(static_cast<int>(next_arg)));
      if (direct.done) {
        ++next_arg;
        i = close + 1;
        continue;
      }
    }
    char one[64];
    const auto made = index.empty()
                          ? fmt::format_to_n(one, sizeof one, "{{{}{}}}", next_arg++, spec)
                          : fmt::format_to_n(one, sizeof one, "{{{}}}", field);
    PieceSink sink(*this);
    try {
      if (made.size <= sizeof one) {
        fmt::vformat_to(PieceSink::Iterator{&sink}, fmt::string_view(one, made.size), args);
      }
    } catch (const fmt::format_error&) {
      // Only a dynamic width mixed with automatic indexes gets here; logging
      // never fails, so the field is left out.
    }
    sink.finish();
    i = close + 1;
  }
  return *this;
}

}  // namespace tw::log
