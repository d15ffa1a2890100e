#include "core/base/json/value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <span>
#include <vector>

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
      // Ordered through indices, so that no member is copied before its own
      // canonical form is made.
      const Object& members = as_object();
      auto by_key = [&](std::uint32_t a, std::uint32_t b) {
        return members[a].key < members[b].key;
      };
      // Records are small: their order fits on the stack.
      constexpr std::size_t kSmall = 32;
      std::array<std::uint32_t, kSmall> small;
      std::vector<std::uint32_t> large;
      std::span<std::uint32_t> order;
      if (members.size() <= kSmall) {
        order = std::span(small).first(members.size());
      } else {
        large.resize(members.size());
        order = large;
      }
      std::iota(order.begin(), order.end(), std::uint32_t{0});
      if (!std::is_sorted(order.begin(), order.end(), by_key)) {
        std::stable_sort(order.begin(), order.end(), by_key);
      }
      Object out;
      out.reserve(members.size());
      for (std::size_t i = 0; i < order.size(); ++i) {
        // Equal keys are adjacent in text order after the stable sort: the last one wins.
        if (i + 1 < order.size() && members[order[i + 1]].key == members[order[i]].key) continue;
        const Member& m = members[order[i]];
        out.push_back(Member{m.key, m.value.canonical()});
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
