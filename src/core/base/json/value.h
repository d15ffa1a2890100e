// A JSON value held whole in memory: numbers keep u64, i64, f64 and integer
// literals beyond 64 bits apart; objects keep their members in order with
// repeats. Reading it from text is in reader.h, writing in writer.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tw::json {

// The kind of a JSON value, as a reader sees it before reading it.
enum class Kind : std::uint8_t { kNull, kBool, kNumber, kString, kArray, kObject };

// A JSON number as it was written: a non-negative integer (u64), a negative
// integer (i64), a number with a fraction or exponent, or -0 (f64), or an
// integer literal that fits neither 64-bit type, kept as its text so it is
// written back unchanged (a double would alter it).
class Number {
 public:
  enum class Type : std::uint8_t { kU64, kI64, kF64, kBig };

  constexpr Number() : data_(std::uint64_t{0}) {}
  static Number u64(std::uint64_t v) { return Number(Data(std::in_place_index<0>, v)); }
  static Number i64(std::int64_t v) { return Number(Data(std::in_place_index<1>, v)); }
  static Number f64(double v) { return Number(Data(std::in_place_index<2>, v)); }
  // `digits` is an integer literal ("-" and decimal digits) beyond 64 bits.
  static Number big(std::string digits) {
    return Number(Data(std::in_place_index<3>, std::move(digits)));
  }

  Type type() const { return static_cast<Type>(data_.index()); }
  // Each requires the matching type().
  std::uint64_t as_u64() const { return std::get<0>(data_); }
  std::int64_t as_i64() const { return std::get<1>(data_); }
  double as_f64() const { return std::get<2>(data_); }
  const std::string& big_text() const { return std::get<3>(data_); }

  // The value as a double: integers converted, a big literal parsed (±inf when
  // it is beyond the double range).
  double to_double() const;

  friend bool operator==(const Number&, const Number&) = default;

 private:
  using Data = std::variant<std::uint64_t, std::int64_t, double, std::string>;
  explicit Number(Data d) : data_(std::move(d)) {}
  Data data_;
};

struct Member;

class Value {
 public:
  using Array = std::vector<Value>;
  using Object = std::vector<Member>;  // in text order, repeated keys kept

  Value() = default;  // null
  Value(std::nullptr_t) {}
  Value(bool b) : data_(b) {}
  Value(Number n) : data_(std::move(n)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(Array a) : data_(std::move(a)) {}
  Value(Object o) : data_(std::move(o)) {}

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool is_null() const { return kind() == Kind::kNull; }
  bool is_object() const { return kind() == Kind::kObject; }
  bool is_array() const { return kind() == Kind::kArray; }
  bool is_string() const { return kind() == Kind::kString; }

  // Each requires the matching kind().
  bool as_bool() const { return std::get<1>(data_); }
  const Number& as_number() const { return std::get<2>(data_); }
  const std::string& as_string() const { return std::get<3>(data_); }
  const Array& as_array() const { return std::get<4>(data_); }
  Array& as_array() { return std::get<4>(data_); }
  const Object& as_object() const { return std::get<5>(data_); }
  Object& as_object() { return std::get<5>(data_); }

  // The value of the last member named `key` of an object (last wins, as in
  // canonical()); nullptr when there is none or this is not an object.
  const Value* find(std::string_view key) const;

  // A copy where every object, at any depth, keeps one member per key (the
  // last one given) and orders its members by key in ascending byte order.
  Value canonical() const;

  // Structural equality; objects compare member by member in order.
  friend bool operator==(const Value& a, const Value& b);

 private:
  std::variant<std::monostate, bool, Number, std::string, Array, Object> data_;
};

struct Member {
  std::string key;
  Value value;

  friend bool operator==(const Member&, const Member&) = default;
};

}  // namespace tw::json
