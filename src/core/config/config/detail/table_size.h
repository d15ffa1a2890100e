// Compile-time sizes of descriptor tables, so each table can be checked
// against its record's field count or its enumeration's value count.
#pragma once

#include <cstddef>
#include <type_traits>

#include "core/base/json/record.h"

namespace tw::config::detail {

template <typename T>
struct TableSize;
template <typename R, std::size_t N>
struct TableSize<json::Record<R, N>> : std::integral_constant<std::size_t, N> {};
template <typename E, std::size_t N>
struct TableSize<json::EnumTable<E, N>> : std::integral_constant<std::size_t, N> {};

// The number of entries of the table `table`: kTableSize<decltype(table)>.
template <typename T>
inline constexpr std::size_t kTableSize = TableSize<std::remove_cvref_t<T>>::value;

}  // namespace tw::config::detail
