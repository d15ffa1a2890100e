// Source: what every JSON record reader pulls values from. Two drivers
// implement it with one rule set: the stream reader over text (reader.h,
// errors carry positions) and the held reader over a Value (held.h, errors
// are bare until the stream reader that holds the value places them).
// Also the readers of the standard types, found through read_json().
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/json/error.h"
#include "core/base/json/messages.h"
#include "core/base/json/value.h"

namespace tw::json {

// How many arrays and objects may nest in one value.
inline constexpr std::size_t kMaxDepth = 127;

class Source {
 public:
  virtual ~Source() = default;

  // The kind of the next value, not consumed. The stream reader fails at the
  // end of input ("EOF while parsing a value") or on a byte that starts no
  // value ("expected value").
  [[nodiscard]] virtual Parsed<Kind> peek() = 0;

  // Each consumes the next value. Another kind fails with
  // "invalid type: {found}, expected {expected}" after consuming it.
  [[nodiscard]] virtual Status read_null(std::string_view expected) = 0;
  [[nodiscard]] virtual Parsed<bool> read_bool(std::string_view expected) = 0;
  [[nodiscard]] virtual Parsed<Number> read_number(std::string_view expected) = 0;
  [[nodiscard]] virtual Parsed<std::string> read_string(std::string_view expected) = 0;

  // Arrays: begin_array(), then next_element() before each element; false
  // means the array has closed. A reader that wants no more elements while
  // next_element() has not said false calls finish_array(consumed): extra
  // elements fail with "trailing characters" / "trailing comma" (stream) or
  // "invalid length {all}, expected {consumed} elements in sequence" (held).
  // Nesting past 127 arrays and objects fails with "recursion limit exceeded".
  [[nodiscard]] virtual Status begin_array(std::string_view expected) = 0;
  [[nodiscard]] virtual Parsed<bool> next_element() = 0;
  [[nodiscard]] virtual Status finish_array(std::size_t consumed) = 0;

  // Objects: begin_object(), then next_key() before each member's value;
  // nullopt means the object has closed. The key stays valid until the next
  // call on this source. Repeated keys are returned each time.
  [[nodiscard]] virtual Status begin_object(std::string_view expected) = 0;
  [[nodiscard]] virtual Parsed<std::optional<std::string_view>> next_key() = 0;

  // Consumes the next value whatever it is, within the nesting limit where
  // the stream reader counts skipped levels. Iterative, so a crafted deep
  // value cannot overflow the stack.
  [[nodiscard]] virtual Status skip() = 0;
  // Consumes the next value into a Value (within the nesting limit).
  [[nodiscard]] virtual Parsed<Value> read_value() = 0;
  // The next value, not consumed, when this source holds it whole already (a
  // held reader), so that it need not be copied; nullptr otherwise.
  virtual const Value* held_next() const { return nullptr; }

  // Returns "invalid type: {next value}, expected {expected}", consuming the
  // value (the stream reader leaves an array or object where it stands).
  [[nodiscard]] virtual JsonError invalid_type(std::string_view expected) = 0;

  // An error made here: the stream reader gives it the position of the last
  // consumed byte; a held source leaves it bare.
  [[nodiscard]] virtual JsonError error(std::string message) const = 0;
  // Places a bare error (one from a held reader) here; a placed one is kept.
  [[nodiscard]] virtual JsonError locate(JsonError e) const = 0;

  // The form of the values this source reads; readers of values taken whole
  // (steps, actions) read them in the same form.
  virtual TreeForm tree_form() const { return TreeForm::kFile; }
};

// ---------------------------------------------------------------------------
// Readers of the standard types. A record or enumeration type T of ours gets
// its reader by declaring, beside T (found by argument-dependent lookup):
//   [[nodiscard]] json::Status read_json(json::Source& in, T& out);
// Each reader replaces `out` whole.

[[nodiscard]] Status read_json(Source& in, bool& out);         // "a boolean"
[[nodiscard]] Status read_json(Source& in, double& out);       // "f64"; integers accepted
[[nodiscard]] Status read_json(Source& in, float& out);        // "f32"; integers accepted
[[nodiscard]] Status read_json(Source& in, std::string& out);  // "a string"
[[nodiscard]] Status read_json(Source& in, Value& out);        // any value
[[nodiscard]] Status read_json(Source& in, Number& out);       // any number

namespace detail {
// Range-checks an integer value; `expected` is "u8", "i32", ….
[[nodiscard]] Parsed<std::uint64_t> read_unsigned(Source& in, std::uint64_t max,
                                                  std::string_view expected);
[[nodiscard]] Parsed<std::int64_t> read_signed(Source& in, std::int64_t min, std::int64_t max,
                                               std::string_view expected);
template <typename T>
constexpr std::string_view integer_name() {
  constexpr int bits = std::numeric_limits<T>::digits + (std::is_signed_v<T> ? 1 : 0);
  if constexpr (std::is_signed_v<T>) {
    return bits == 8 ? "i8" : bits == 16 ? "i16" : bits == 32 ? "i32" : "i64";
  } else {
    return bits == 8 ? "u8" : bits == 16 ? "u16" : bits == 32 ? "u32" : "u64";
  }
}
}  // namespace detail

// Reads the next value whole through `read` (a function of a const Value&
// giving Parsed<T>), consuming it: a held source lends its own value, any
// other reads a copy first.
template <typename T, typename Read>
[[nodiscard]] Parsed<T> read_whole(Source& in, Read read) {
  if (const Value* held = in.held_next()) {
    Parsed<T> out = read(*held);
    if (auto st = in.skip(); !st) return std::unexpected(std::move(st.error()));
    return out;
  }
  auto value = in.read_value();
  if (!value) return std::unexpected(std::move(value.error()));
  return read(*value);
}

// Types that have a read_json(), ours found by argument-dependent lookup.
template <typename T>
concept Readable = requires(Source& in, T& out) {
  read_json(in, out);
};

// Integers accept only numbers written without fraction or exponent:
// "invalid type: floating point `1.0`, expected u32"; out of range:
// "invalid value: integer `-1`, expected u32".
template <typename T>
requires std::integral<T> &&(!std::same_as<T, bool>)&&(sizeof(T) <= 8) [[nodiscard]] Status
    read_json(Source& in, T& out) {
  if constexpr (std::is_signed_v<T>) {
    auto v = detail::read_signed(in, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                 detail::integer_name<T>());
    if (!v) return std::unexpected(std::move(v.error()));
    out = static_cast<T>(*v);
  } else {
    auto v = detail::read_unsigned(in, std::numeric_limits<T>::max(), detail::integer_name<T>());
    if (!v) return std::unexpected(std::move(v.error()));
    out = static_cast<T>(*v);
  }
  return {};
}

// null reads as absent; anything else as T.
template <Readable T>
[[nodiscard]] Status read_json(Source& in, std::optional<T>& out) {
  auto kind = in.peek();
  if (!kind) return std::unexpected(std::move(kind.error()));
  if (*kind == Kind::kNull) {
    out.reset();
    return in.read_null("");
  }
  T value{};
  if (auto st = read_json(in, value); !st) return st;
  out = std::move(value);
  return {};
}

// "a sequence" whose elements `read(in, element)` reads, for element types
// read by another rule than their read_json().
template <typename T, typename Read>
[[nodiscard]] Status read_sequence(Source& in, std::vector<T>& out, Read read) {
  out.clear();
  if (auto st = in.begin_array("a sequence"); !st) return st;
  for (;;) {
    auto more = in.next_element();
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) return {};
    T value{};
    if (auto st = read(in, value); !st) return st;
    out.push_back(std::move(value));
  }
}

// "a sequence".
template <Readable T>
[[nodiscard]] Status read_json(Source& in, std::vector<T>& out) {
  return read_sequence(in, out, [](Source& s, T& value) { return read_json(s, value); });
}

// "a tuple of size 2"; a missing element fails with "invalid length {i}, …".
template <Readable A, Readable B>
[[nodiscard]] Status read_json(Source& in, std::pair<A, B>& out) {
  constexpr std::string_view kExpected = "a tuple of size 2";
  if (auto st = in.begin_array(kExpected); !st) return st;
  for (std::size_t i = 0; i < 2; ++i) {
    auto more = in.next_element();
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) return std::unexpected(in.error(invalid_length(i, kExpected)));
    auto st = i == 0 ? read_json(in, out.first) : read_json(in, out.second);
    if (!st) return st;
  }
  return in.finish_array(2);
}

// "an array of length N"; a missing element fails with "invalid length {i}, …",
// an extra one as finish_array() says.
template <Readable T, std::size_t N>
[[nodiscard]] Status read_json(Source& in, std::array<T, N>& out) {
  const std::string expected = "an array of length " + std::to_string(N);
  if (auto st = in.begin_array(expected); !st) return st;
  for (std::size_t i = 0; i < N; ++i) {
    auto more = in.next_element();
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) return std::unexpected(in.error(invalid_length(i, expected)));
    if (auto st = read_json(in, out[i]); !st) return st;
  }
  return in.finish_array(N);
}

// "a map" with text keys; a repeated key keeps its last value.
template <Readable T, typename Compare>
[[nodiscard]] Status read_json(Source& in, std::map<std::string, T, Compare>& out) {
  out.clear();
  if (auto st = in.begin_object("a map"); !st) return st;
  for (;;) {
    auto key = in.next_key();
    if (!key) return std::unexpected(std::move(key.error()));
    if (!*key) return {};
    std::string name(**key);
    T value{};
    if (auto st = read_json(in, value); !st) return st;
    out.insert_or_assign(std::move(name), std::move(value));
  }
}

}  // namespace tw::json
