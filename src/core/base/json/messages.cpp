#include "core/base/json/messages.h"

#include <fmt/format.h>

#include "core/base/json/writer.h"

namespace tw::json {

std::string describe(const Number& found) {
  switch (found.type()) {
    case Number::Type::kU64:
      return fmt::format("integer `{}`", found.as_u64());
    case Number::Type::kI64:
      return fmt::format("integer `{}`", found.as_i64());
    case Number::Type::kBig:
      return fmt::format("integer `{}`", found.big_text());
    case Number::Type::kF64:
      break;
  }
  std::string out = "floating point `";
  format_double(out, found.as_f64());
  out += '`';
  return out;
}

std::string describe(const Value& found, TreeForm form) {
  switch (found.kind()) {
    case Kind::kNull:
      return form == TreeForm::kFile ? "null" : "unit value";
    case Kind::kBool:
      return found.as_bool() ? "boolean `true`" : "boolean `false`";
    case Kind::kNumber:
      return describe(found.as_number());
    case Kind::kString: {
      std::string out = "string ";
      Writer w(out, Layout::kCompact);
      w.string(found.as_string());
      return out;
    }
    case Kind::kArray:
      return "sequence";
    case Kind::kObject:
      break;
  }
  return "map";
}

std::string count_elements(std::size_t n) {
  return fmt::format("{} {}", n, n == 1 ? "element" : "elements");
}

std::string one_of(std::span<const std::string_view> names) {
  switch (names.size()) {
    case 0:
      return {};
    case 1:
      return fmt::format("`{}`", names[0]);
    case 2:
      return fmt::format("`{}` or `{}`", names[0], names[1]);
    default:
      break;
  }
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += fmt::format("`{}`", names[i]);
  }
  return out;
}

std::string describe_record(std::string_view name, bool variant) {
  return fmt::format("{} {}", variant ? "struct variant" : "struct", name);
}

std::string invalid_type(std::string_view found, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", found, expected);
}

std::string invalid_value(std::string_view found, std::string_view expected) {
  return fmt::format("invalid value: {}, expected {}", found, expected);
}

std::string invalid_length(std::size_t n, std::string_view expected) {
  return fmt::format("invalid length {}, expected {}", n, expected);
}

std::string missing_field(std::string_view key) {
  return fmt::format("missing field `{}`", key);
}

std::string duplicate_field(std::string_view key) {
  return fmt::format("duplicate field `{}`", key);
}

std::string unknown_field(std::string_view key, std::span<const std::string_view> known) {
  if (known.empty()) return fmt::format("unknown field `{}`, there are no fields", key);
  return fmt::format("unknown field `{}`, expected {}", key, one_of(known));
}

std::string unknown_variant(std::string_view name, std::span<const std::string_view> known) {
  if (known.empty()) return fmt::format("unknown variant `{}`, there are no variants", name);
  return fmt::format("unknown variant `{}`, expected {}", name, one_of(known));
}

}  // namespace tw::json
