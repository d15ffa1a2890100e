#include "core/base/json/value.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tw::json {

double Number::to_double() const {
  switch (type()) {
    case Type::kU64:
      return static_cast<double>(as_u64());
    case Type::kI64:
      return static_cast<double>(as_i64());
    case Type::kF64:
      return as_f64();
    case Type::kBig:
      break;
  }
  const std::string& t = big_text();
  double v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // An integer literal can only overflow, never underflow.
  if (ec == std::errc::result_out_of_range) {
    return t.starts_with('-') ? -std::numeric_limits<double>::infinity()
                              : std::numeric_limits<double>::infinity();
  }
  return v;
}

const Value* Value::find(std::string_view key) const {
  if (!is_object()) return nullptr;
  const auto& members = as_object();
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    if (it->key == key) return &it->value;
  }
  return nullptr;
}

Value Value::canonical() const {
  switch (kind()) {
    case Kind::kArray: {
      Array out;
      out.reserve(as_array().size());
      for (const auto& e : as_array()) out.push_back(e.canonical());
      return out;
    }
    case Kind::kObject: {
      Object sorted = as_object();
      std::stable_sort(sorted.begin(), sorted.end(),
                       [](const Member& a, const Member& b) { return a.key < b.key; });
      Object out;
      out.reserve(sorted.size());
      for (auto& m : sorted) {
        // Equal keys are adjacent in text order after the stable sort: the last one wins.
        if (!out.empty() && out.back().key == m.key) {
          out.back().value = m.value.canonical();
        } else {
          out.push_back(Member{std::move(m.key), m.value.canonical()});
        }
      }
      return out;
    }
    default:
      return *this;
  }
}

bool operator==(const Value& a, const Value& b) {
  return a.data_ == b.data_;
}

}  // namespace tw::json
