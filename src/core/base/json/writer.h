// Writer: appends JSON to a text buffer in the pretty layout (two-space
// indentation, one member or element per line, ": " after keys) or the
// compact one (no white space at all); no final line break. Writing cannot
// fail. Also the writers of the standard types, found through write_json().
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/json/value.h"

namespace tw::json {

enum class Layout : std::uint8_t { kPretty, kCompact };

// What writers of secrets (the WebDAV password) put out: the sealed form that
// files hold, or the clear text that the settings window's local exchange
// carries.
enum class Secrets : std::uint8_t { kSealed, kClear };

class Writer {
 public:
  // Appends to `out`, which must outlive the writer.
  Writer(std::string& out, Layout layout, Secrets secrets = Secrets::kSealed);

  Layout layout() const { return layout_; }
  Secrets secrets() const { return secrets_; }

  // Scalars; inside an array each starts a new element.
  void null();
  void boolean(bool b);
  void u64(std::uint64_t v);
  void i64(std::int64_t v);
  // Shortest round-trip digits with a fraction part ("3.0", "1000.0",
  // "1e16", "1e-6", see format_double); NaN and infinities as null.
  void f64(double v);
  void number(const Number& n);  // a big literal is written as its text
  // Escapes " and \, and control characters as \b \t \n \f \r or \u00xx;
  // everything else, non-ASCII included, is copied as UTF-8.
  void string(std::string_view s);

  // Containers. Inside an object, key() comes before each member's value.
  void begin_object();
  void key(std::string_view k);
  void end_object();
  void begin_array();
  void end_array();

  // A held value, members in their stored order.
  void value(const Value& v);

 private:
  void before_value();
  void newline_indent();
  void close(char bracket);

  std::string& out_;
  Layout layout_;
  Secrets secrets_;
  // One entry per open container: true while it has no member or element yet.
  std::vector<bool> empty_;
  bool after_key_ = false;
};

// Appends `v` in the float form the writers use: digits of the shortest
// round trip, decimal while the point position is in (-5, 16] (whole values
// get ".0"), else d[.ddd]e[-]x: 1e3 → "1000.0", 1e16 → "1e16", 1e-6 → "1e-6".
void format_double(std::string& out, double v);

// ---------------------------------------------------------------------------
// Writers of the standard types. A record or enumeration type T of ours gets
// its writer by declaring, beside T (found by argument-dependent lookup):
//   void write_json(json::Writer& out, const T& value);

inline void write_json(Writer& out, bool v) {
  out.boolean(v);
}
inline void write_json(Writer& out, double v) {
  out.f64(v);
}
inline void write_json(Writer& out, std::string_view v) {
  out.string(v);
}
inline void write_json(Writer& out, const std::string& v) {
  out.string(v);
}
inline void write_json(Writer& out, const char* v) {
  out.string(v);
}
inline void write_json(Writer& out, const Number& v) {
  out.number(v);
}
inline void write_json(Writer& out, const Value& v) {
  out.value(v);
}

template <typename T>
requires std::integral<T> &&(!std::same_as<T, bool>)void write_json(Writer& out, T v) {
  if constexpr (std::is_signed_v<T>) {
    out.i64(v);
  } else {
    out.u64(v);
  }
}

// Types that have a write_json(), ours found by argument-dependent lookup.
template <typename T>
concept Writable = requires(Writer& out, const T& v) {
  write_json(out, v);
};

// Absent is written as null (records leave such members out with a skip rule).
template <Writable T>
void write_json(Writer& out, const std::optional<T>& v) {
  if (v) {
    write_json(out, *v);
  } else {
    out.null();
  }
}

template <Writable T>
void write_json(Writer& out, const std::vector<T>& v) {
  out.begin_array();
  for (const auto& e : v) write_json(out, e);
  out.end_array();
}

template <Writable A, Writable B>
void write_json(Writer& out, const std::pair<A, B>& v) {
  out.begin_array();
  write_json(out, v.first);
  write_json(out, v.second);
  out.end_array();
}

// Members in the map's order (ascending byte order for std::map<std::string, …>).
template <Writable T, typename Compare>
void write_json(Writer& out, const std::map<std::string, T, Compare>& v) {
  out.begin_object();
  for (const auto& [k, e] : v) {
    out.key(k);
    write_json(out, e);
  }
  out.end_object();
}

// Whole texts.
template <typename T>
void write_pretty(std::string& out, const T& value) {
  Writer w(out, Layout::kPretty);
  write_json(w, value);
}
template <typename T>
std::string to_pretty(const T& value) {
  std::string out;
  write_pretty(out, value);
  return out;
}
template <typename T>
std::string to_compact(const T& value) {
  std::string out;
  Writer w(out, Layout::kCompact);
  write_json(w, value);
  return out;
}

}  // namespace tw::json
