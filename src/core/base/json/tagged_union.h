// Reading and writing the alternatives of a tagged union (steps, actions,
// the legacy importer's unions) through one record descriptor per
// alternative, kept in a tuple in the order of the std::variant. Picking the
// alternative by its tag is the caller's job.
#pragma once

#include <cstddef>
#include <tuple>
#include <utility>
#include <variant>

#include "core/base/json/error.h"
#include "core/base/json/source.h"
#include "core/base/json/writer.h"

namespace tw::json {

// Reads alternative `index` of V through the record at that position: the
// object form from `in` positioned on the object (its tag is skipped as an
// unknown member), or, with `elements`, the elements after an array's tag.
template <typename V, typename... R>
[[nodiscard]] Status read_alternative(const std::tuple<R...>& records, std::size_t index,
                                      Source& in, V& out, bool elements) {
  static_assert(sizeof...(R) <= std::variant_size_v<V>);
  Status status;
  auto read_one = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
    std::variant_alternative_t<I, V> alternative{};
    const auto& rec = std::get<I>(records);
    status = elements ? rec.read_elements(in, alternative) : rec.read(in, alternative);
    if (status) out = std::move(alternative);
  };
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((index == I ? (read_one(std::integral_constant<std::size_t, I>{}), true) : false) || ...);
  }
  (std::index_sequence_for<R...>{});
  return status;
}

// Writes the members of `value`'s alternative, which must have a record.
template <typename V, typename... R>
void write_alternative_members(const std::tuple<R...>& records, Writer& out, const V& value) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((value.index() == I ? (std::get<I>(records).write_members(out, std::get<I>(value)), true)
                         : false) ||
     ...);
  }
  (std::index_sequence_for<R...>{});
}

}  // namespace tw::json
