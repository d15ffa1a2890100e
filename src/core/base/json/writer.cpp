#include "core/base/json/writer.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tw::json {

namespace {

// The escape of each byte below 0x80 that needs one ('u' for \u00xx), else 0.
constexpr std::array<char, 128> kEscapes = [] {
  std::array<char, 128> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = 'u';
  t['\b'] = 'b';
  t['\t'] = 't';
  t['\n'] = 'n';
  t['\f'] = 'f';
  t['\r'] = 'r';
  t['"'] = '"';
  t['\\'] = '\\';
  return t;
}();

void append_escaped(std::string& out, std::string_view s) {
  constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80 || kEscapes[c] == 0) continue;
    out.append(s.data() + run, i - run);
    run = i + 1;
    char e = kEscapes[c];
    if (e == 'u') {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += '\\';
      out += e;
    }
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

template <typename T>
void append_integer(std::string& out, T v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

}  // namespace

void format_double(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  if (v == 0) {
    out += std::signbit(v) ? "-0.0" : "0.0";
    return;
  }
  // Shortest round-trip digits in scientific form ("-1.2345e+02"), laid out again.
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const char* p = buf;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  char digits[20];
  int n = 0;
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (*p != '.') digits[n++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exponent);
  const int point = exponent + 1;  // digits before the decimal point
  if (point > 0 && point <= 16) {
    if (n <= point) {
      out.append(digits, n);
      out.append(point - n, '0');
      out += ".0";
    } else {
      out.append(digits, point);
      out += '.';
      out.append(digits + point, n - point);
    }
  } else if (point > -5 && point <= 0) {
    out += "0.";
    out.append(-point, '0');
    out.append(digits, n);
  } else {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits + 1, n - 1);
    }
    out += 'e';
    append_integer(out, exponent);
  }
}

Writer::Writer(std::string& out, Layout layout, Secrets secrets)
    : out_(out), layout_(layout), secrets_(secrets) {}

void Writer::newline_indent() {
  out_ += '\n';
  out_.append(2 * empty_.size(), ' ');
}

void Writer::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (empty_.empty()) return;
  if (empty_.back()) {
    empty_.back() = false;
  } else {
    out_ += ',';
  }
  if (layout_ == Layout::kPretty) newline_indent();
}

void Writer::null() {
  before_value();
  out_ += "null";
}

void Writer::boolean(bool b) {
  before_value();
  out_ += b ? "true" : "false";
}

void Writer::u64(std::uint64_t v) {
  before_value();
  append_integer(out_, v);
}

void Writer::i64(std::int64_t v) {
  before_value();
  append_integer(out_, v);
}

void Writer::f64(double v) {
  before_value();
  format_double(out_, v);
}

void Writer::number(const Number& n) {
  switch (n.type()) {
    case Number::Type::kU64:
      return u64(n.as_u64());
    case Number::Type::kI64:
      return i64(n.as_i64());
    case Number::Type::kF64:
      return f64(n.as_f64());
    case Number::Type::kBig:
      before_value();
      out_ += n.big_text();
      return;
  }
}

void Writer::string(std::string_view s) {
  before_value();
  append_escaped(out_, s);
}

void Writer::begin_object() {
  before_value();
  out_ += '{';
  empty_.push_back(true);
}

void Writer::key(std::string_view k) {
  if (empty_.back()) {
    empty_.back() = false;
  } else {
    out_ += ',';
  }
  if (layout_ == Layout::kPretty) newline_indent();
  append_escaped(out_, k);
  out_ += layout_ == Layout::kPretty ? ": " : ":";
  after_key_ = true;
}

void Writer::close(char bracket) {
  bool was_empty = empty_.back();
  empty_.pop_back();
  if (!was_empty && layout_ == Layout::kPretty) newline_indent();
  out_ += bracket;
}

void Writer::end_object() {
  close('}');
}

void Writer::begin_array() {
  before_value();
  out_ += '[';
  empty_.push_back(true);
}

void Writer::end_array() {
  close(']');
}

void Writer::value(const Value& v) {
  switch (v.kind()) {
    case Kind::kNull:
      return null();
    case Kind::kBool:
      return boolean(v.as_bool());
    case Kind::kNumber:
      return number(v.as_number());
    case Kind::kString:
      return string(v.as_string());
    case Kind::kArray:
      begin_array();
      for (const auto& e : v.as_array()) value(e);
      return end_array();
    case Kind::kObject:
      begin_object();
      for (const auto& m : v.as_object()) {
        key(m.key);
        value(m.value);
      }
      return end_object();
  }
}

}  // namespace tw::json
