// The stream reader: reads JSON text straight into records through Source,
// with positions on every error, and the entry points that read a whole text
// (parse, read<T>). The held reader over a Value is in held.h.
//
// Syntax rules: white space is space, tab, line feed and carriage return; no
// comments, no trailing commas; at most 127 nested arrays and objects, in
// skipped values too unless the reader is made with SkipDepth::kAny (skipping
// is iterative either way). Messages:
// "EOF while parsing a list|an object|a string|a value", "expected `:`",
// "expected `,` or `]`", "expected `,` or `}`", "expected ident",
// "expected value", "invalid escape", "invalid number", "number out of range",
// "invalid unicode code point", "control character (\u0000-\u001F) found while
// parsing a string", "key must be a string", "lone leading surrogate in hex
// escape", "trailing comma", "trailing characters", "unexpected end of hex
// escape", "recursion limit exceeded". Positions: the column of the offending
// byte (a peeked one included); at the end of input, that of the last byte;
// for an error found at a key (a repeat, an unknown name), its closing quote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json/error.h"
#include "core/base/json/source.h"
#include "core/base/json/value.h"

namespace tw::json {

// Whether values skipped as unknown members count towards the nesting limit.
// The configuration's records count them; the statistics and the older
// gesture and preference files skip a value however deep it nests.
enum class SkipDepth : std::uint8_t { kCounted, kAny };

class Reader final : public Source {
 public:
  // Reads `text`, which must outlive the reader. Bytes are taken as UTF-8;
  // a string holding ill-formed UTF-8 fails with "invalid unicode code point".
  explicit Reader(std::string_view text, SkipDepth skip_depth = SkipDepth::kCounted);

  // After the root value: only white space may follow ("trailing characters").
  [[nodiscard]] Status finish();

  // The position of the last consumed byte.
  Position position() const;

  [[nodiscard]] Parsed<Kind> peek() override;
  [[nodiscard]] Status read_null(std::string_view expected) override;
  [[nodiscard]] Parsed<bool> read_bool(std::string_view expected) override;
  [[nodiscard]] Parsed<Number> read_number(std::string_view expected) override;
  [[nodiscard]] Parsed<std::string> read_string(std::string_view expected) override;
  [[nodiscard]] Status begin_array(std::string_view expected) override;
  [[nodiscard]] Parsed<bool> next_element() override;
  [[nodiscard]] Status finish_array(std::size_t consumed) override;
  [[nodiscard]] Status begin_object(std::string_view expected) override;
  [[nodiscard]] Parsed<std::optional<std::string_view>> next_key() override;
  [[nodiscard]] Status skip() override;
  [[nodiscard]] Parsed<Value> read_value() override;
  [[nodiscard]] JsonError invalid_type(std::string_view expected) override;
  [[nodiscard]] JsonError error(std::string message) const override;
  [[nodiscard]] JsonError locate(JsonError e) const override;

 private:
  enum class Container : std::uint8_t { kArray, kObject };
  struct Open {
    Container container;
    bool first;  // no element or member read yet
  };

  struct NumberScan;

  JsonError peek_error(std::string message) const;  // at the peeked byte
  Position position_of(std::size_t index) const;
  bool skip_white_space();                  // false at the end of input
  [[nodiscard]] Status enter(Container c);  // consumes the bracket
  void leave();                             // consumes the closing bracket
  [[nodiscard]] Status parse_colon();
  // Consumes the colon after the last key, if not yet done: next_key leaves it
  // so that errors found at the key are placed right after it.
  [[nodiscard]] Status take_colon();
  [[nodiscard]] Status skip_key();
  [[nodiscard]] Status parse_ident(std::string_view rest);
  [[nodiscard]] Status scan_number(NumberScan& scan);
  [[nodiscard]] Parsed<Number> parse_number();
  // Scans a string whose opening quote is consumed. When decoding, the
  // result views text_ (no escape) or scratch_; otherwise only the syntax
  // is checked.
  [[nodiscard]] Parsed<std::string_view> parse_string(bool decode);
  [[nodiscard]] Parsed<std::uint16_t> parse_hex4();
  [[nodiscard]] Parsed<std::uint32_t> parse_unicode_escape(bool validate);
  [[nodiscard]] Parsed<Value> parse_value();

  std::string_view text_;
  std::size_t index_ = 0;
  std::size_t depth_ = 0;
  SkipDepth skip_depth_;
  bool colon_pending_ = false;
  std::vector<Open> open_;
  std::string scratch_;
};

// Reads a whole text as one value: the text must be UTF-8 (otherwise the
// UTF-8 validation message, without position), then the root value, then
// only white space. Leading U+FEFF is not stripped here (core/base/text does it).
[[nodiscard]] Parsed<Value> parse(std::string_view text);

// Reads a whole text as T through its read_json(); rules as parse().
template <typename T>
[[nodiscard]] Parsed<T> read(std::string_view text, SkipDepth skip_depth = SkipDepth::kCounted);

namespace detail {
[[nodiscard]] Status check_utf8(std::string_view text);
}  // namespace detail

template <typename T>
Parsed<T> read(std::string_view text, SkipDepth skip_depth) {
  if (auto st = detail::check_utf8(text); !st) return std::unexpected(std::move(st.error()));
  Reader in(text, skip_depth);
  T value{};
  if (auto st = read_json(in, value); !st) return std::unexpected(in.locate(std::move(st.error())));
  if (auto st = in.finish(); !st) return std::unexpected(std::move(st.error()));
  return value;
}

}  // namespace tw::json
