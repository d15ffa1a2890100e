// Reading a binding variable as a number, for handlers that take the
// gesture's bounding box.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/action/vars/expand.h"

namespace tw::vars {

// The variable `name` (exact name) as a signed 32-bit decimal: an optional
// '+' or '-', then digits and nothing else. None for a missing variable, an
// empty text, a lone sign, any other character or a value out of range.
std::optional<std::int32_t> variable_as_i32(const Variables& variables, std::string_view name);

}  // namespace tw::vars
