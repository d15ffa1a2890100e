/*
 * Reads scalars and whole values from a Source into standard types, and range-checks integers for
 * the integer template in the header. Each reader pulls one value, passes a failure on unchanged,
 * and assigns the result. The integer helpers work in 64 bits with bounds given by the caller, who
 * then narrows the result to the target type.
 */
#include "core/base/json/source.h"

#include <cmath>
#include <string>

namespace tw::json {

Status read_json(Source& in, bool& out) {
  auto v = in.read_bool("a boolean");
  if (!v) return std::unexpected(std::move(v.error()));
  out = *v;
  return {};
}

Status read_json(Source& in, double& out) {
  auto n = in.read_number("f64");
  if (!n) return std::unexpected(std::move(n.error()));
  // Assigned before the range check, so out holds an infinity when that check fails.
  out = n->to_double();
  // Only an integer literal beyond 64 bits can be beyond the double range here.
  if (std::isinf(out)) return std::unexpected(in.error("number out of range"));
  return {};
}

Status read_json(Source& in, float& out) {
  auto n = in.read_number("f32");
  if (!n) return std::unexpected(std::move(n.error()));
  const double v = n->to_double();
  // Tests the double, before narrowing: 1e39 fits a double and passes, although it exceeds the
  // float range.
  if (std::isinf(v)) return std::unexpected(in.error("number out of range"));
  // Beyond the float range the value becomes infinite, as a cast makes it.
  out = static_cast<float>(v);
  return {};
}

Status read_json(Source& in, std::string& out) {
  auto v = in.read_string("a string");
  if (!v) return std::unexpected(std::move(v.error()));
  out = std::move(*v);
  return {};
}

Status read_json(Source& in, Value& out) {
  auto v = in.read_value();
  if (!v) return std::unexpected(std::move(v.error()));
  out = std::move(*v);
  return {};
}

Status read_json(Source& in, Number& out) {
  auto v = in.read_number("a number");
  if (!v) return std::unexpected(std::move(v.error()));
  out = std::move(*v);
  return {};
}

namespace detail {

// The bound max is inclusive. For u8, 255 is returned, while 300 leaves the switch and fails as an
// invalid value. A kI64 number is refused whatever it holds, so an acceptable integer has to
// arrive as kU64.
Parsed<std::uint64_t> read_unsigned(Source& in, std::uint64_t max, std::string_view expected) {
  auto n = in.read_number(expected);
  if (!n) return std::unexpected(std::move(n.error()));
  switch (n->type()) {
    case Number::Type::kU64:
      if (n->as_u64() <= max) return n->as_u64();
      break;
    case Number::Type::kF64:
      // A wrong type rather than a wrong value: even 1.0 is refused, without looking at whether it
      // is whole.
      return std::unexpected(in.error(invalid_type(describe(*n), expected)));
    case Number::Type::kI64:
    case Number::Type::kBig:
      break;
  }
  return std::unexpected(in.error(invalid_value(describe(*n), expected)));
}

Parsed<std::int64_t> read_signed(Source& in, std::int64_t min, std::int64_t max,
                                 std::string_view expected) {
  auto n = in.read_number(expected);
  if (!n) return std::unexpected(std::move(n.error()));
  switch (n->type()) {
    case Number::Type::kU64:
      // Compared as unsigned, so a number above the int64 range cannot wrap to a negative and slip
      // through. This needs max to be non-negative. For i8, 127 passes and 128 does not.
      if (n->as_u64() <= static_cast<std::uint64_t>(max)) {
        return static_cast<std::int64_t>(n->as_u64());
      }
      break;
    case Number::Type::kI64:
      // Both bounds are inclusive: for i8, -128 is returned and -129 falls through to the invalid
      // value error.
      if (n->as_i64() >= min && n->as_i64() <= max) return n->as_i64();
      break;
    case Number::Type::kF64:
      return std::unexpected(in.error(invalid_type(describe(*n), expected)));
    case Number::Type::kBig:
      break;
  }
  return std::unexpected(in.error(invalid_value(describe(*n), expected)));
}

}  // namespace detail

}  // namespace tw::json
