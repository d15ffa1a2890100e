// How the exchange reads a record from an argument value tree: within the
// nesting limit, in the form of arguments (json::TreeForm::kArguments).
#pragma once

#include "core/base/json/held.h"
#include "core/base/json/value.h"

namespace tw::settings::detail {

template <typename T>
[[nodiscard]] json::Parsed<T> read_value_tree(const json::Value& value) {
  if (auto st = json::check_nesting(value); !st) return std::unexpected(std::move(st.error()));
  return json::read_held<T>(value, json::TreeForm::kArguments);
}

}  // namespace tw::settings::detail
